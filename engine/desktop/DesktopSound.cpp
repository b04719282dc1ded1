// The desktop's speakers: plays the clips of the scene's audio sources through the mixer.
#include "engine/desktop/DesktopSound.h"

#include <SDL.h>

#include <cmath>
#include <string>

namespace engine::desktop {

DesktopSound::DesktopSound(const core::SceneSource& scenes, platform::Log& log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.info(std::string("no audio device (") + SDL_GetError() + "); the game runs silent");
        return;
    }
    std::string error;
    mixer_ = SoundMixer::open(error);
    if (!mixer_) {
        log.info("no audio device (" + error + "); the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    log.info(std::string("sound on the \"") + SDL_GetCurrentAudioDriver() + "\" audio driver");
    bank_ = std::make_unique<SoundBank>(scenes, log, mixer_->format());
}

DesktopSound::~DesktopSound() {
    if (!bank_) return;
    mixer_->stopAll();
    // The clips must go before the mixer that plays them.
    bank_.reset();
    mixer_.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void DesktopSound::update(const core::Engine& engine) {
    if (!bank_) return;
    ++updates_;
    // Every channel at once, so that a change in the settings is heard in clips already playing.
    const float volume = engine.effectsVolume();
    if (volume != volume_) {
        mixer_->setVolume(volume);
        volume_ = volume;
    }
    // Channels whose clips ended are free for anyone; forget them before new clips take them,
    // so a later cut cannot silence another source's clip.
    for (auto& [source, heard] : heard_) {
        if (heard.channel >= 0 && !mixer_->playing(heard.channel)) heard.channel = -1;
    }
    std::vector<const audio::AudioSourceComponent*> sources;
    for (platform::Object* root : engine.roots()) collect(*root, sources);
    for (const audio::AudioSourceComponent* source : sources) {
        auto [it, added] = heard_.try_emplace(source);
        if (!added && it->second.owner.get() != &source->object()) {
            cut(it->second);
            it->second = Heard{};
        }
        if (!it->second.owner) it->second.owner = platform::ObjectRef(&source->object());
        it->second.seenAt = updates_;
        follow(*source, it->second);
    }
    for (auto it = heard_.begin(); it != heard_.end();) {
        if (it->second.seenAt == updates_) {
            ++it;
            continue;
        }
        cut(it->second);
        it = heard_.erase(it);
    }
}

void DesktopSound::collect(platform::Object& object, std::vector<const audio::AudioSourceComponent*>& sources) const {
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        if (const auto* source = dynamic_cast<const audio::AudioSourceComponent*>(object.component(i))) {
            sources.push_back(source);
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) collect(*object.child(i), sources);
}

void DesktopSound::follow(const audio::AudioSourceComponent& source, Heard& heard) {
    const bool playing = source.isPlaying();
    const bool started = source.plays() != heard.plays;
    heard.plays = source.plays();
    if (!playing) {
        cut(heard);
        return;
    }
    // While the window is away new clips are not started: they would be heard over the pause.
    if (!started || paused_) return;
    cut(heard);
    if (const SoundClip* clip = bank_->get(source.clip())) heard.channel = mixer_->play(*clip);
}

void DesktopSound::cut(Heard& heard) {
    if (heard.channel >= 0) mixer_->stop(heard.channel);
    heard.channel = -1;
}

void DesktopSound::pause() {
    paused_ = true;
    if (mixer_) mixer_->pause();
}

void DesktopSound::resume() {
    paused_ = false;
    if (mixer_) mixer_->resume();
}

} // namespace engine::desktop
