/*
 * Plays sound effects and one music track through SDL_mixer behind the engine's audio interface.
 * open() starts SDL audio and the mixer, falling back to a driver with no device, and the
 * destructor undoes both in reverse. Effects travel as opaque handles from loadEffect to
 * playEffect, which picks a free channel and returns its number for a later haltChannel. Music
 * lives in music_, and loadMusic has to succeed before playMusic can start anything. Gains from
 * the engine pass through one conversion to the mixer's volume scale.
 */
#include "engine2d/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "base/Log.h"

namespace e2d {
namespace {

// The sound assets' own rate: preloaded effects are kept converted to the
// mixer's format, so a higher rate would only double their memory.
constexpr int kFrequency = 22050;
// About 23 ms of sound a buffer at that rate, as 1024 frames were at 44.1 kHz.
constexpr int kChunkSize = 512;

// Opens SDL audio and the mixer on the current driver; false leaves both closed.
bool openMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kChunkSize) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// Maps a gain of 0 to 1 onto the mixer's 0 to 128, clamping first: 0.5 gives 64, and 1.7 gives
// 128.
int toMixVolume(float gain) {
    const float clamped = std::clamp(gain, 0.0f, 1.0f);
    return static_cast<int>(std::lround(clamped * MIX_MAX_VOLUME));
}

// A Sound is the chunk's address held as an integer, so 0 stands for no chunk.
Mix_Chunk* chunkOf(AudioBackend::Sound sound) { return reinterpret_cast<Mix_Chunk*>(sound); }

}  // namespace

// Holds the track without owning it: destroying a Music frees nothing in the mixer, so freeMusic()
// must run before music_ is dropped.
struct SdlAudioBackend::Music {
    Mix_Music* track = nullptr;
};

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open() {
    bool opened = openMixer();
    if (!opened) {
        JLOG_INFO("audio", "no audio device (%s); using the silent driver", SDL_GetError());
        // SDL reads this hint when the audio subsystem starts, which works here because the failed
        // openMixer() left it shut down.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        opened = openMixer();
    }
    if (!opened) {
        JLOG_WARN("audio", "audio unavailable: %s", SDL_GetError());
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend());
}

// Music is freed while the mixer is still open. Loaded effects are not tracked here, so whoever
// loaded them frees them.
SdlAudioBackend::~SdlAudioBackend() {
    Mix_HaltChannel(-1);
    freeMusic();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioBackend::driverName() const {
    const char* name = SDL_GetCurrentAudioDriver();
    return name != nullptr ? name : "";
}

std::string SdlAudioBackend::lastError() const { return Mix_GetError(); }

// [SECTION] Effects

AudioBackend::Sound SdlAudioBackend::loadEffect(const std::string& fullPath) {
    // An empty path and a failed load both give 0, the value freeEffect ignores.
    if (fullPath.empty()) return 0;
    return reinterpret_cast<Sound>(Mix_LoadWAV(fullPath.c_str()));
}

void SdlAudioBackend::freeEffect(Sound sound) {
    if (sound != 0) Mix_FreeChunk(chunkOf(sound));
}

int SdlAudioBackend::playEffect(Sound sound, bool loop, float pan, float gain) {
    // The first -1 asks for any free channel; the loop argument counts repeats, so 0 plays once
    // and -1 repeats until halted. With every channel busy the call returns -1.
    const int channel = Mix_PlayChannel(-1, chunkOf(sound), loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return -1;
    // A channel keeps its volume from one sound to the next, so it is set on each play, once the
    // channel is known.
    Mix_Volume(channel, toMixVolume(gain));
    // Pan -1 to 1 becomes a right share of 0 to 1: pan 0 gives 127 on both sides, pan -1 gives 254
    // left and 0 right.
    const float right = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) / 2.0f;
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround((1.0f - right) * 254.0f)),
                   static_cast<Uint8>(std::lround(right * 254.0f)));
    return channel;
}

void SdlAudioBackend::haltChannel(int channel) { Mix_HaltChannel(channel); }

void SdlAudioBackend::pauseChannels() { Mix_Pause(-1); }

void SdlAudioBackend::resumeChannels() { Mix_Resume(-1); }

// [SECTION] Music

bool SdlAudioBackend::loadMusic(const std::string& fullPath) {
    // The old track goes first, so after a failed load there is no music at all rather than the
    // previous piece.
    freeMusic();
    Mix_Music* track = fullPath.empty() ? nullptr : Mix_LoadMUS(fullPath.c_str());
    if (track == nullptr) return false;
    music_ = std::make_unique<Music>(Music{track});
    return true;
}

void SdlAudioBackend::freeMusic() {
    // Nothing loaded is a normal case: loadMusic and the destructor call this without checking.
    if (music_ == nullptr) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_->track);
    music_.reset();
}

bool SdlAudioBackend::playMusic(bool loop, float volume) {
    if (music_ == nullptr) return false;
    Mix_VolumeMusic(toMixVolume(volume));
    // Music counts plays rather than repeats, so once is 1 here where playEffect passes 0.
    return Mix_PlayMusic(music_->track, loop ? -1 : 1) == 0;
}

void SdlAudioBackend::haltMusic() { Mix_HaltMusic(); }

void SdlAudioBackend::pauseMusic() { Mix_PauseMusic(); }

void SdlAudioBackend::resumeMusic() { Mix_ResumeMusic(); }

// Paused music still counts as playing.
bool SdlAudioBackend::isMusicPlaying() const { return Mix_PlayingMusic() != 0; }

void SdlAudioBackend::setMusicVolume(float volume) { Mix_VolumeMusic(toMixVolume(volume)); }

}  // namespace e2d
