// What the audio engine plays through: decoded effects on numbered mixer
// channels and one music track. `AudioEngine` keeps the bookkeeping (effect
// ids, which channel plays what, the music state) and calls a backend for the
// sound itself: the one the program installs (the desktop game's is SDL2_mixer,
// sdl/SdlAudioBackend, on a real or dummy device), or the silent backend when
// none is installed or no device can be opened.
//
// Owned by the audio engine, which it outlives never; main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace e2d {

class AudioBackend {
  public:
    // A decoded effect; 0 is none.
    using Sound = std::uintptr_t;
    // Mixer channels, numbered 0 .. kChannels - 1.
    static constexpr int kChannels = 32;

    virtual ~AudioBackend() = default;

    // True when nothing is heard or decoded.
    virtual bool isSilent() const = 0;
    // The audio driver in use ("pulseaudio", "dummy", ...); empty when silent.
    virtual std::string driverName() const = 0;
    // Why the last load or play failed, for a log line.
    virtual std::string lastError() const = 0;

    // Decodes the effect file at fullPath; 0 when it cannot be read. A silent
    // backend only checks that the file is there.
    virtual Sound loadEffect(const std::string& fullPath) = 0;
    virtual void freeEffect(Sound sound) = 0;
    // Starts the effect on a free channel; the channel, or -1 when none took it.
    // gain is 0..1, pan -1 (left) .. 1 (right).
    virtual int playEffect(Sound sound, bool loop, float pan, float gain) = 0;
    // Stops one channel, or every channel for -1.
    virtual void haltChannel(int channel) = 0;
    virtual void pauseChannels() = 0;
    virtual void resumeChannels() = 0;

    // The music track: one at a time, loaded before it plays.
    virtual bool loadMusic(const std::string& fullPath) = 0;
    virtual void freeMusic() = 0;
    virtual bool playMusic(bool loop, float volume) = 0;
    virtual void haltMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // False once a track that does not loop has ended.
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;
};

}  // namespace e2d
