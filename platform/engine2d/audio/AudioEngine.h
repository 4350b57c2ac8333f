// The audio engine: preloaded sound effects played on mixer channels, and one
// background music track. Effects and music are files, named by the same
// relative paths the game uses ("mfx/snd1.wav"); a path resolver turns them
// into full paths (the engine's search paths).
//
// When the machine has no audio device (CI, a server) the engine falls back to
// SDL's dummy driver, which still decodes and mixes in real time, and when even
// that cannot be opened, to a silent null mode that keeps the same bookkeeping
// (ids, loaded effects, music state) so callers never see a failure for lack of
// sound.
//
// One instance at a time (SDL_mixer is process-global); `getInstance()` makes it
// on first use and `end()` closes it. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace e2d {

class AudioEngine {
  public:
    enum class Device { Any, Null };
    using PathResolver = std::function<std::string(const std::string&)>;

    // The process's audio engine, opened on first use with any device.
    static AudioEngine& getInstance();
    // Closes the process's audio engine and frees every effect and track.
    static void end();

    explicit AudioEngine(Device device = Device::Any);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // True when nothing is heard or decoded (no device could be opened).
    bool isNullDevice() const { return null_; }
    // The SDL audio driver in use ("pulseaudio", "dummy", ...); empty in null mode.
    const std::string& driverName() const { return driver_; }

    void setPathResolver(PathResolver resolver);

    // Effects. `preloadEffect` decodes the file once; false when it cannot be read.
    bool preloadEffect(const std::string& path);
    bool isEffectLoaded(const std::string& path) const;
    // Plays an effect (preloading it if needed). pitch is accepted for the
    // callers' sake but not applied (the mixer has no resampling per channel).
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
    struct Effect {
        Mix_Chunk* chunk = nullptr;  // null in null mode
    };
    std::string resolve(const std::string& path) const;
    Effect* findOrLoadEffect(const std::string& path);
    void freeMusic();

    bool null_ = true;
    bool opened_ = false;
    std::string driver_;
    PathResolver resolver_;
    std::unordered_map<std::string, Effect> effects_;
    // For each mixer channel, the id of the effect started on it last; an id
    // whose channel was reused since is stale and stops nothing.
    std::vector<unsigned int> channelOwner_;
    std::vector<const Mix_Chunk*> channelChunk_;
    unsigned int nextId_ = 1;
    bool effectsPaused_ = false;

    std::string musicPath_;
    Mix_Music* music_ = nullptr;
    bool musicLoaded_ = false;  // also tracks the track in null mode
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1.0f;
};

}  // namespace e2d
