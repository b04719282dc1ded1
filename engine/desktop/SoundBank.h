// Sounds by catalogue name, read from WAV files with SDL and kept in the mixer's format.
#pragma once

#include "engine/core/SceneSource.h"
#include "engine/desktop/SoundMixer.h"
#include "platform/Log.h"
#include "platform/Resources.h"

#include <map>
#include <optional>
#include <string>

namespace engine::desktop {

/// Loads each sound the first time it is asked for: the name goes through the build's resource
/// catalogue, never straight to a file. A name the catalogue lacks, or a file SDL cannot read, is
/// reported once and gives nullptr (the source plays silence). `scenes`, `log` and `format`
/// outlive it; the clips it gives live as long as it does.
class SoundBank {
public:
    SoundBank(const core::SceneSource& scenes, platform::Log& log, const SDL_AudioSpec& format)
        : scenes_(scenes), log_(log), format_(format) {}

    /// The loaded sound of `sound`, or nullptr when it is empty or cannot be loaded. Owned here.
    const SoundClip* get(const platform::SoundRef& sound);

private:
    std::optional<SoundClip> load(const std::string& name);

    const core::SceneSource& scenes_;
    platform::Log& log_;
    SDL_AudioSpec format_;
    std::map<std::string, std::optional<SoundClip>, std::less<>> loaded_;
};

} // namespace engine::desktop
