#include "AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "util/Log.h"

namespace e2d {
namespace {

constexpr int kChannels = 32;
constexpr int kFrequency = 44100;
constexpr int kChunkSize = 1024;

std::unique_ptr<AudioEngine>& instance() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}

// Opens SDL audio and the mixer on the current driver; false leaves both closed.
bool openMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kChunkSize) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

int toMixVolume(float gain) {
    const float clamped = std::clamp(gain, 0.0f, 1.0f);
    return static_cast<int>(std::lround(clamped * MIX_MAX_VOLUME));
}

}  // namespace

AudioEngine& AudioEngine::getInstance() {
    if (!instance()) instance() = std::make_unique<AudioEngine>();
    return *instance();
}

void AudioEngine::end() { instance().reset(); }

AudioEngine::AudioEngine(Device device) {
    if (device == Device::Any) {
        opened_ = openMixer();
        if (!opened_) {
            JLOG_INFO("audio", "no audio device (%s); using the silent driver", SDL_GetError());
            SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
            opened_ = openMixer();
        }
    }
    if (opened_) {
        null_ = false;
        const char* name = SDL_GetCurrentAudioDriver();
        driver_ = name != nullptr ? name : "";
        Mix_AllocateChannels(kChannels);
    } else {
        if (device == Device::Any) JLOG_WARN("audio", "audio unavailable: %s", SDL_GetError());
        null_ = true;
    }
    channelOwner_.assign(kChannels, 0);
    channelChunk_.assign(kChannels, nullptr);
}

AudioEngine::~AudioEngine() {
    if (opened_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (auto& [path, effect] : effects_) {
        if (effect.chunk != nullptr) Mix_FreeChunk(effect.chunk);
    }
    effects_.clear();
    freeMusic();
    if (opened_) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void AudioEngine::setPathResolver(PathResolver resolver) { resolver_ = std::move(resolver); }

std::string AudioEngine::resolve(const std::string& path) const {
    return resolver_ ? resolver_(path) : path;
}

// [SECTION] Effects

AudioEngine::Effect* AudioEngine::findOrLoadEffect(const std::string& path) {
    auto found = effects_.find(path);
    if (found != effects_.end()) return &found->second;
    const std::string full = resolve(path);
    Effect effect;
    if (null_) {
        // Nothing decodes in null mode, but a missing file is still a failure.
        SDL_RWops* file = full.empty() ? nullptr : SDL_RWFromFile(full.c_str(), "rb");
        if (file == nullptr) {
            JLOG_WARN("audio", "sound file %s not found", path.c_str());
            return nullptr;
        }
        SDL_RWclose(file);
    } else {
        effect.chunk = full.empty() ? nullptr : Mix_LoadWAV(full.c_str());
        if (effect.chunk == nullptr) {
            JLOG_WARN("audio", "cannot load sound %s: %s", path.c_str(), Mix_GetError());
            return nullptr;
        }
    }
    return &effects_.emplace(path, effect).first->second;
}

bool AudioEngine::preloadEffect(const std::string& path) {
    return findOrLoadEffect(path) != nullptr;
}

bool AudioEngine::isEffectLoaded(const std::string& path) const {
    return effects_.count(path) != 0;
}

unsigned int AudioEngine::playEffect(const std::string& path, bool loop, float /*pitch*/, float pan,
                                     float gain) {
    Effect* effect = findOrLoadEffect(path);
    if (effect == nullptr) return 0;
    const unsigned int id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    if (null_) return id;

    const int channel = Mix_PlayChannel(-1, effect->chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return 0;
    Mix_Volume(channel, toMixVolume(gain));
    const float right = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) / 2.0f;
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround((1.0f - right) * 254.0f)),
                   static_cast<Uint8>(std::lround(right * 254.0f)));
    channelOwner_[static_cast<std::size_t>(channel)] = id;
    channelChunk_[static_cast<std::size_t>(channel)] = effect->chunk;
    return id;
}

void AudioEngine::stopEffect(unsigned int id) {
    if (id == 0 || null_) return;
    for (std::size_t channel = 0; channel < channelOwner_.size(); ++channel) {
        if (channelOwner_[channel] == id) {
            Mix_HaltChannel(static_cast<int>(channel));
            channelOwner_[channel] = 0;
            channelChunk_[channel] = nullptr;
        }
    }
}

void AudioEngine::stopAllEffects() {
    if (!null_) Mix_HaltChannel(-1);
    std::fill(channelOwner_.begin(), channelOwner_.end(), 0u);
    std::fill(channelChunk_.begin(), channelChunk_.end(), nullptr);
}

void AudioEngine::pauseAllEffects() {
    if (!null_) Mix_Pause(-1);
    effectsPaused_ = true;
}

void AudioEngine::resumeAllEffects() {
    if (!null_) Mix_Resume(-1);
    effectsPaused_ = false;
}

void AudioEngine::unloadEffect(const std::string& path) {
    auto found = effects_.find(path);
    if (found == effects_.end()) return;
    if (found->second.chunk != nullptr) {
        // A chunk must not be freed while a channel still plays it.
        for (std::size_t channel = 0; channel < channelChunk_.size(); ++channel) {
            if (channelChunk_[channel] == found->second.chunk) {
                Mix_HaltChannel(static_cast<int>(channel));
                channelOwner_[channel] = 0;
                channelChunk_[channel] = nullptr;
            }
        }
        Mix_FreeChunk(found->second.chunk);
    }
    effects_.erase(found);
}

// [SECTION] Background music

void AudioEngine::freeMusic() {
    if (music_ != nullptr) {
        if (opened_) Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    musicLoaded_ = false;
    musicPlaying_ = false;
    musicPaused_ = false;
    musicPath_.clear();
}

bool AudioEngine::preloadBackgroundMusic(const std::string& path) {
    if (musicLoaded_ && musicPath_ == path) return true;
    freeMusic();
    const std::string full = resolve(path);
    if (null_) {
        SDL_RWops* file = full.empty() ? nullptr : SDL_RWFromFile(full.c_str(), "rb");
        if (file == nullptr) {
            JLOG_WARN("audio", "music file %s not found", path.c_str());
            return false;
        }
        SDL_RWclose(file);
    } else {
        music_ = full.empty() ? nullptr : Mix_LoadMUS(full.c_str());
        if (music_ == nullptr) {
            JLOG_WARN("audio", "cannot load music %s: %s", path.c_str(), Mix_GetError());
            return false;
        }
    }
    musicPath_ = path;
    musicLoaded_ = true;
    return true;
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    if (!preloadBackgroundMusic(path)) return;
    musicPaused_ = false;
    if (null_) {
        musicPlaying_ = true;
        return;
    }
    Mix_VolumeMusic(toMixVolume(musicVolume_));
    musicPlaying_ = Mix_PlayMusic(music_, loop ? -1 : 1) == 0;
    if (!musicPlaying_)
        JLOG_WARN("audio", "cannot play music %s: %s", path.c_str(), Mix_GetError());
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    if (!null_) Mix_HaltMusic();
    musicPlaying_ = false;
    musicPaused_ = false;
    if (releaseData) freeMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    if (!musicPlaying_) return;
    if (!null_) Mix_PauseMusic();
    musicPaused_ = true;
}

void AudioEngine::resumeBackgroundMusic() {
    if (!musicPlaying_ || !musicPaused_) return;
    if (!null_) Mix_ResumeMusic();
    musicPaused_ = false;
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    if (!musicPlaying_ || musicPaused_) return false;
    return null_ || Mix_PlayingMusic() != 0;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (!null_) Mix_VolumeMusic(toMixVolume(musicVolume_));
}

}  // namespace e2d
