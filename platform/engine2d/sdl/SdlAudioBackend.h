// The audio backend on SDL2_mixer: effects on 32 mixer channels and one music
// track, on the machine's audio device or, when it has none, on SDL's dummy
// driver (which still decodes and mixes in real time).
//
// One at a time (SDL_mixer is process-global); owned by the audio engine.
// Main thread only.
#pragma once

#include <memory>

#include "engine2d/audio/AudioBackend.h"

namespace e2d {

class SdlAudioBackend final : public AudioBackend {
  public:
    // Opens the mixer on the default driver, else on the dummy driver; null
    // (logged) when neither opens.
    static std::unique_ptr<SdlAudioBackend> open();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool isSilent() const override { return false; }
    std::string driverName() const override;
    std::string lastError() const override;

    Sound loadEffect(const std::string& fullPath) override;
    void freeEffect(Sound sound) override;
    int playEffect(Sound sound, bool loop, float pan, float gain) override;
    void haltChannel(int channel) override;
    void pauseChannels() override;
    void resumeChannels() override;

    bool loadMusic(const std::string& fullPath) override;
    void freeMusic() override;
    bool playMusic(bool loop, float volume) override;
    void haltMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;

  private:
    SdlAudioBackend() = default;
    struct Music;
    std::unique_ptr<Music> music_;  // the loaded track, or null
};

}  // namespace e2d
