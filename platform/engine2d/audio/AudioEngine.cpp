/*
 * Turns play requests by path into loaded sounds, ids and mixer channels, and leaves the playing
 * to the backend chosen in the constructor. An effect request goes through a cache keyed by path,
 * then takes an id and a channel; two per-channel vectors record the result so that stopping and
 * unloading can find it. Music has flags of its own, checked before the backend is asked to pause
 * or resume. A factory must be set before the engine is made, because the constructor alone reads
 * it.
 */
#include "engine2d/audio/AudioEngine.h"

#include <algorithm>
#include <utility>

#include "base/Log.h"
#include "engine2d/audio/SilentAudioBackend.h"

namespace e2d {
namespace {

constexpr auto kChannels = static_cast<std::size_t>(AudioBackend::kChannels);

std::unique_ptr<AudioEngine>& instance() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}

AudioEngine::BackendFactory& backendFactory() {
    static AudioEngine::BackendFactory factory;
    return factory;
}

}  // namespace

AudioEngine& AudioEngine::getInstance() {
    if (!instance()) instance() = std::make_unique<AudioEngine>();
    return *instance();
}

// References from getInstance dangle after this. The next call there builds a new engine, without
// a path resolver and at full music volume.
void AudioEngine::end() { instance().reset(); }

void AudioEngine::setBackendFactory(BackendFactory factory) {
    backendFactory() = std::move(factory);
}

AudioEngine::AudioEngine(Device device) {
    // Calling an empty std::function throws, so it is tested first. A factory that returns null
    // leaves the choice to the next line, and backend_ is never null afterwards.
    if (device == Device::Any && backendFactory()) backend_ = backendFactory()();
    if (backend_ == nullptr) backend_ = std::make_unique<SilentAudioBackend>();
    driver_ = backend_->driverName();
    channelOwner_.assign(kChannels, 0);
    channelSound_.assign(kChannels, 0);
}

AudioEngine::~AudioEngine() {
    backend_->haltChannel(-1);
    backend_->haltMusic();
    for (const auto& [path, sound] : effects_) backend_->freeEffect(sound);
    effects_.clear();
    freeMusic();
}

void AudioEngine::setPathResolver(PathResolver resolver) { resolver_ = std::move(resolver); }

std::string AudioEngine::resolve(const std::string& path) const {
    return resolver_ ? resolver_(path) : path;
}

void AudioEngine::forgetChannel(std::size_t channel) {
    channelOwner_[channel] = 0;
    channelSound_[channel] = 0;
}

// [SECTION] Effects

const AudioEngine::Sound* AudioEngine::findOrLoadEffect(const std::string& path) {
    auto found = effects_.find(path);
    if (found != effects_.end()) return &found->second;
    const Sound sound = backend_->loadEffect(resolve(path));
    if (sound == 0) {
        JLOG_WARN("audio", "cannot load sound %s: %s", path.c_str(), backend_->lastError().c_str());
        return nullptr;
    }
    // The key is the path as given, so a resolver set later does not reload this entry. The
    // pointer holds until the entry is erased, since unordered_map does not move its elements.
    // Failures are not stored: the next request tries the file again.
    return &effects_.emplace(path, sound).first->second;
}

bool AudioEngine::preloadEffect(const std::string& path) {
    return findOrLoadEffect(path) != nullptr;
}

bool AudioEngine::isEffectLoaded(const std::string& path) const {
    return effects_.count(path) != 0;
}

unsigned int AudioEngine::playEffect(const std::string& path, bool loop, float /*pitch*/, float pan,
                                     float gain) {
    const Sound* sound = findOrLoadEffect(path);
    if (sound == nullptr) return 0;
    const unsigned int id = nextId_++;
    // Ids wrap round to 1, as 0 means nothing was played and marks a channel without an owner.
    if (nextId_ == 0) nextId_ = 1;
    // The silent backend answers -1 to each play, which would count as a failure below.
    if (backend_->isSilent()) return id;

    int channel = backend_->playEffect(*sound, loop, pan, gain);
    if (channel < 0) {
        // Every channel is busy (many short effects at once, or a game stepped
        // faster than the mixer plays): the oldest effect gives way to the new one.
        std::size_t oldest = 0;
        // Age is the distance from an owner's id to the new one: for id 40, owners 8 and 12 give
        // 32 and 28, so 8 goes. Unsigned subtraction still works across the wrap: id 2 is 3 past
        // 4294967295.
        for (std::size_t c = 1; c < kChannels; ++c) {
            if (id - channelOwner_[c] > id - channelOwner_[oldest]) oldest = c;
        }
        backend_->haltChannel(static_cast<int>(oldest));
        forgetChannel(oldest);
        channel = backend_->playEffect(*sound, loop, pan, gain);
    }
    if (channel < 0 || static_cast<std::size_t>(channel) >= kChannels) return 0;
    channelOwner_[static_cast<std::size_t>(channel)] = id;
    channelSound_[static_cast<std::size_t>(channel)] = *sound;
    return id;
}

void AudioEngine::stopEffect(unsigned int id) {
    // Channels without an effect have owner 0, so searching for 0 would match them.
    if (id == 0) return;
    for (std::size_t channel = 0; channel < channelOwner_.size(); ++channel) {
        if (channelOwner_[channel] == id) {
            backend_->haltChannel(static_cast<int>(channel));
            forgetChannel(channel);
        }
    }
}

void AudioEngine::stopAllEffects() {
    backend_->haltChannel(-1);
    std::fill(channelOwner_.begin(), channelOwner_.end(), 0u);
    std::fill(channelSound_.begin(), channelSound_.end(), Sound{0});
}

void AudioEngine::pauseAllEffects() {
    backend_->pauseChannels();
    effectsPaused_ = true;
}

void AudioEngine::resumeAllEffects() {
    backend_->resumeChannels();
    effectsPaused_ = false;
}

void AudioEngine::unloadEffect(const std::string& path) {
    auto found = effects_.find(path);
    if (found == effects_.end()) return;
    // A sound must not be freed while a channel still plays it.
    for (std::size_t channel = 0; channel < channelSound_.size(); ++channel) {
        // Several channels may hold the same sound, so the search goes on after a match.
        if (channelSound_[channel] == found->second) {
            backend_->haltChannel(static_cast<int>(channel));
            forgetChannel(channel);
        }
    }
    backend_->freeEffect(found->second);
    effects_.erase(found);
}

// [SECTION] Background music

void AudioEngine::freeMusic() {
    backend_->freeMusic();
    musicLoaded_ = false;
    musicPlaying_ = false;
    musicPaused_ = false;
    musicPath_.clear();
}

bool AudioEngine::preloadBackgroundMusic(const std::string& path) {
    // Asking for the loaded track again leaves it playing. Another path drops the current track
    // before loading, so a failed load leaves none.
    if (musicLoaded_ && musicPath_ == path) return true;
    freeMusic();
    if (!backend_->loadMusic(resolve(path))) {
        JLOG_WARN("audio", "cannot load music %s: %s", path.c_str(), backend_->lastError().c_str());
        return false;
    }
    musicPath_ = path;
    musicLoaded_ = true;
    return true;
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    if (!preloadBackgroundMusic(path)) return;
    musicPaused_ = false;
    musicPlaying_ = backend_->playMusic(loop, musicVolume_);
    if (!musicPlaying_) {
        JLOG_WARN("audio", "cannot play music %s: %s", path.c_str(), backend_->lastError().c_str());
    }
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    backend_->haltMusic();
    musicPlaying_ = false;
    musicPaused_ = false;
    if (releaseData) freeMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    if (!musicPlaying_) return;
    backend_->pauseMusic();
    musicPaused_ = true;
}

void AudioEngine::resumeBackgroundMusic() {
    if (!musicPlaying_ || !musicPaused_) return;
    backend_->resumeMusic();
    musicPaused_ = false;
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    // musicPlaying_ stays set when a track runs out by itself, so the backend has the last word.
    if (!musicPlaying_ || musicPaused_) return false;
    return backend_->isMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->setMusicVolume(musicVolume_);
}

}  // namespace e2d
