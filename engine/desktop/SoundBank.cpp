// Sounds by catalogue name, read from WAV files with SDL and kept in the mixer's format.
#include "engine/desktop/SoundBank.h"

#include <cstring>

namespace engine::desktop {

namespace {

// A clip as it is stored, turned into the mixer's format; false when SDL cannot convert it.
bool convert(const SDL_AudioSpec& from, const Uint8* data, Uint32 bytes, const SDL_AudioSpec& to, SoundClip& clip) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, from.format, from.channels, from.freq, to.format, to.channels, to.freq) < 0) {
        return false;
    }
    // SDL converts in place, and `len_mult` is how many times the source length the data may need
    // on the way, so the buffer is sized for that and not for the source alone.
    std::vector<Uint8> buffer(static_cast<std::size_t>(bytes) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(buffer.data(), data, bytes);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return false;
    // Without a conversion SDL_ConvertAudio is not run, so the length is the source's own.
    const std::size_t length = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : bytes;
    // The division keeps whole 16-bit samples only: 7 bytes give 3 samples and the last byte is
    // dropped.
    clip.samples.resize(length / sizeof(std::int16_t));
    std::memcpy(clip.samples.data(), buffer.data(), clip.samples.size() * sizeof(std::int16_t));
    return true;
}

} // namespace

const SoundClip* SoundBank::get(const platform::SoundRef& sound) {
    if (sound.empty()) return nullptr;
    auto it = loaded_.find(sound.name);
    // A failed load is stored too, as an empty optional, so asking again neither reads the file
    // nor logs a second time. Later insertions into a std::map do not move its entries, which
    // keeps pointers already handed out valid.
    if (it == loaded_.end()) it = loaded_.emplace(sound.name, load(sound.name)).first;
    return it->second ? &*it->second : nullptr;
}

// Finds the file by name, reads it and converts it to `format_`; a failure at any of the three
// steps logs its own line and gives nullopt.
std::optional<SoundClip> SoundBank::load(const std::string& name) {
    const auto file = scenes_.resourceFile(platform::ResourceKind::Sound, name);
    if (!file) {
        log_.error("sound \"" + name + "\": not in the resource catalogue; playing silence");
        return std::nullopt;
    }
    SDL_AudioSpec loaded{};
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file->string().c_str(), &loaded, &data, &bytes)) {
        log_.error("sound \"" + name + "\": " + file->generic_string() + ": " + SDL_GetError() +
                   "; expected a WAV file; playing silence");
        return std::nullopt;
    }
    SoundClip clip;
    const bool converted = convert(loaded, data, bytes, format_, clip);
    // SDL allocated `data`, and convert() works on a copy, so it is freed here whether or not the
    // conversion succeeded.
    SDL_FreeWAV(data);
    if (!converted) {
        log_.error("sound \"" + name + "\": " + file->generic_string() + ": " + SDL_GetError() + "; playing silence");
        return std::nullopt;
    }
    return clip;
}

} // namespace engine::desktop
