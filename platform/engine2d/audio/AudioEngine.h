// The audio engine: preloaded sound effects played on mixer channels, and one
// background music track. Effects and music are files, named by the same
// relative paths the game uses ("mfx/snd1.wav"); a path resolver turns them
// into full paths (the engine's search paths).
//
// The engine keeps the bookkeeping (effect ids, loaded effects, which channel
// plays what, the music state) and plays through a backend (AudioBackend.h)
// made by the factory the program installs: the desktop game's is SDL2_mixer
// (sdl/SdlAudioBackend.h) on the machine's device, or on SDL's dummy driver
// when it has none (CI, a server), which still decodes and mixes in real time.
// With no factory, or when it opens nothing, the engine plays through the
// silent backend, with the same bookkeeping, so callers never see a failure
// for lack of sound.
//
// One instance at a time (the mixer is process-global); `getInstance()` makes it
// on first use and `end()` closes it. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine2d/audio/AudioBackend.h"

namespace e2d {

class AudioEngine {
  public:
    // Any: the installed backend (silent when none opens); Null: silent.
    enum class Device { Any, Null };
    using PathResolver = std::function<std::string(const std::string&)>;
    // Opens the backend an engine on Device::Any plays through; null when none opens.
    using BackendFactory = std::function<std::unique_ptr<AudioBackend>()>;

    // Installs the backend factory for engines made after (the program does,
    // before the first sound); empty: engines are silent.
    static void setBackendFactory(BackendFactory factory);

    // The process's audio engine, opened on first use with any device.
    static AudioEngine& getInstance();
    // Closes the process's audio engine and frees every effect and track.
    static void end();

    explicit AudioEngine(Device device = Device::Any);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // True when nothing is heard or decoded (no device could be opened).
    bool isNullDevice() const { return backend_->isSilent(); }
    // The audio driver in use ("pulseaudio", "dummy", ...); empty in null mode.
    const std::string& driverName() const { return driver_; }

    void setPathResolver(PathResolver resolver);

    // Effects. `preloadEffect` decodes the file once; false when it cannot be read.
    bool preloadEffect(const std::string& path);
    bool isEffectLoaded(const std::string& path) const;
    // Plays an effect (preloading it if needed). pitch is accepted for the
    // callers' sake but not applied (the mixer has no resampling per channel).
    // When every channel is busy the oldest effect is stopped to make room.
    // Returns the effect's id, or 0 when nothing was played.
    unsigned int playEffect(const std::string& path, bool loop = false, float pitch = 1.0f,
                            float pan = 0.0f, float gain = 1.0f);
    void stopEffect(unsigned int id);
    void stopAllEffects();
    // Pauses (resumes) every effect that is playing, for the app's trips to
    // the background; effects started meanwhile play normally.
    void pauseAllEffects();
    void resumeAllEffects();
    bool areEffectsPaused() const { return effectsPaused_; }
    // Stops the effect wherever it plays and frees its data.
    void unloadEffect(const std::string& path);

    // Background music, one track at a time.
    bool preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path, bool loop);
    // Stops the music; with releaseData the decoded track is freed too.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    void setBackgroundMusicVolume(float volume);  // 0..1
    float getBackgroundMusicVolume() const { return musicVolume_; }

  private:
    using Sound = AudioBackend::Sound;
    std::string resolve(const std::string& path) const;
    // The loaded effect, loading it first if needed; null when it cannot be.
    const Sound* findOrLoadEffect(const std::string& path);
    void freeMusic();
    void forgetChannel(std::size_t channel);

    std::unique_ptr<AudioBackend> backend_;
    std::string driver_;
    PathResolver resolver_;
    std::unordered_map<std::string, Sound> effects_;
    // For each mixer channel, the id of the effect started on it last; an id
    // whose channel was reused since is stale and stops nothing.
    std::vector<unsigned int> channelOwner_;
    std::vector<Sound> channelSound_;
    unsigned int nextId_ = 1;
    bool effectsPaused_ = false;

    std::string musicPath_;
    bool musicLoaded_ = false;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1.0f;
};

}  // namespace e2d
