// The audio backend of a machine with no sound at all: nothing is decoded or
// heard, but a missing file is still a failure, so callers see the same
// answers as with sound. Main thread only.
#pragma once

#include "engine2d/audio/AudioBackend.h"

namespace e2d {

class SilentAudioBackend final : public AudioBackend {
  public:
    bool isSilent() const override { return true; }
    std::string driverName() const override { return {}; }
    std::string lastError() const override { return "file not found"; }

    Sound loadEffect(const std::string& fullPath) override;
    void freeEffect(Sound) override {}
    int playEffect(Sound, bool, float, float) override { return -1; }
    void haltChannel(int) override {}
    void pauseChannels() override {}
    void resumeChannels() override {}

    bool loadMusic(const std::string& fullPath) override;
    void freeMusic() override {}
    bool playMusic(bool, float) override { return true; }
    void haltMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    bool isMusicPlaying() const override { return true; }
    void setMusicVolume(float) override {}

  private:
    Sound nextSound_ = 1;
};

}  // namespace e2d
