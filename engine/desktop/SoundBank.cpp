// Sounds by catalogue name, read from WAV or OGG files with SDL_mixer and kept in memory.
#include "engine/desktop/SoundBank.h"

#include <SDL_mixer.h>

namespace engine::desktop {

SoundBank::~SoundBank() {
    for (const auto& [name, chunk] : loaded_) {
        if (chunk) Mix_FreeChunk(chunk);
    }
}

Mix_Chunk* SoundBank::get(const platform::SoundRef& sound) {
    if (sound.empty()) return nullptr;
    const auto it = loaded_.find(sound.name);
    if (it != loaded_.end()) return it->second;
    Mix_Chunk* chunk = load(sound.name);
    loaded_.emplace(sound.name, chunk);
    return chunk;
}

Mix_Chunk* SoundBank::load(const std::string& name) {
    const auto file = scenes_.resourceFile(platform::ResourceKind::Sound, name);
    if (!file) {
        log_.error("sound \"" + name + "\": not in the resource catalogue; playing silence");
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file->string().c_str());
    if (!chunk) {
        log_.error("sound \"" + name + "\": " + file->generic_string() + ": " + Mix_GetError() +
                   "; expected a WAV or OGG file; playing silence");
    }
    return chunk;
}

} // namespace engine::desktop
