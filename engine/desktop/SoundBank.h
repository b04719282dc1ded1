// Sounds by catalogue name, read from WAV or OGG files with SDL_mixer and kept in memory.
#pragma once

#include "engine/core/SceneSource.h"
#include "platform/Log.h"
#include "platform/Resources.h"

#include <map>
#include <string>

struct Mix_Chunk;

namespace engine::desktop {

/// Loads each sound the first time it is asked for: the name goes through the build's resource
/// catalogue, never straight to a file. A name the catalogue lacks, or a file SDL_mixer cannot
/// read, is reported once and gives nullptr (the source plays silence). Make, use and destroy it
/// while the mixer is open; `scenes` and `log` outlive it.
class SoundBank {
public:
    SoundBank(const core::SceneSource& scenes, platform::Log& log) : scenes_(scenes), log_(log) {}
    ~SoundBank();
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    /// The loaded sound of `sound`, or nullptr when it is empty or cannot be loaded. Owned here.
    Mix_Chunk* get(const platform::SoundRef& sound);

private:
    Mix_Chunk* load(const std::string& name);

    const core::SceneSource& scenes_;
    platform::Log& log_;
    std::map<std::string, Mix_Chunk*, std::less<>> loaded_;
};

} // namespace engine::desktop
