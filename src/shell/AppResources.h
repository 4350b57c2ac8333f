// The application's sound, texts and graphics: the sound-effect table
// ("raw/SoundEffects.plist", effect name -> file in "mfx/") played by name
// under the "snd_on" switch, the background music under "music_on", the merged
// string tables ("raw/gm_string_k.xml" wins over "raw/string_k.xml"), the
// sprite-sheet sets (0 at launch; 1 towards the menu and 2 towards the play
// screen, loaded in the background one texture at a time), frame sequences,
// the shared skeletal-animation cache, and the scrambled list of downloaded
// images ("kdownlist.lst" in the writable folder).
//
// `AppManager` owns one from launch to teardown and forwards its calls of the
// same names. The audio playback, caches and file access are the engine's.
// Events the trace wants (an effect played, music started, a set finished)
// come out through `setHooks`.
//
// Main thread only; the engine's texture loader decodes set 1 and 2 textures
// and hands each one back on the main thread.
#pragma once

// [SECTION] Sound  [SECTION] Strings  [SECTION] Sprite-sheet sets
// [SECTION] Skeletal animations  [SECTION] Download list

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace e2d {
class AudioEngine;
class SkeletonAnimation;
class SpriteFrame;
class Texture2D;
}  // namespace e2d

class AppResources {
  public:
    struct Hooks {
        // An effect was played (name from the table, the engine's id).
        std::function<void(const std::string& name, int id)> effectPlayed;
        // The background music started (file name in "mfx/").
        std::function<void(const std::string& name)> musicStarted;
        // Every frame file of a background set is registered.
        std::function<void(int set)> resourceSetLoaded;
    };

    static constexpr const char* kSoundTableFile = "raw/SoundEffects.plist";
    static constexpr const char* kGameStringFile = "raw/gm_string_k.xml";
    static constexpr const char* kStringFile = "raw/string_k.xml";
    static constexpr const char* kDownloadListFile = "kdownlist.lst";
    static constexpr const char* kNoSound = "SND_NONE";
    static constexpr const char* kBackgroundMusic = "snd1.wav";
    static constexpr float kMusicVolume = 0.5f;

    // audio: the engine to play through; null means the process's audio
    // engine, opened on first use. Sets the music volume and resolves sound
    // files through the engine's search paths.
    explicit AppResources(e2d::AudioEngine* audio = nullptr);
    ~AppResources();
    AppResources(const AppResources&) = delete;
    AppResources& operator=(const AppResources&) = delete;

    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

    // [SECTION] Sound
    // Reads the sound table and preloads every effect, once (later calls
    // return true at once). False when the table cannot be read.
    bool soundLoad();
    void soundUnLoad();
    // The effect's id, or 0 when nothing was played (unknown or unloaded
    // name, or sound switched off).
    int playSoundEffect(const std::string& name);
    void stopSoundEffect(int id);
    // Stops the music playing; with "music_on" on, plays mfx/<name> looping.
    void playBackgroundTrack(const std::string& name);
    void stopBackgroundTrack();
    void soundResume();
    bool isSoundLoaded() const { return soundLoaded_; }

    // [SECTION] Strings
    // Builds the string table, once. False when neither file gave a text.
    bool stringLoad();
    // Builds it again (after the language folder joined the search path).
    bool stringReload();
    // The text, or empty when the key or the table is missing.
    std::string getstringDataStr(const std::string& key) const;
    // The same text, valid while the table lives; "" when missing.
    const char* getstringData(const std::string& key) const;
    // The text of key in one dictionary file, read now; empty when missing.
    static std::string getstringData(const std::string& file, const std::string& key);

    // [SECTION] Sprite-sheet sets
    // Set 0: registers "common.plist", "nopolygon.plist", "lang.plist" now.
    // Sets 1 and 2: starts loading their textures in the background, one at a
    // time; each texture's frame file is registered when it arrives.
    void loadResource(int set);
    // Registers every frame file of the set now (textures load on demand).
    void loadResourceOnce(int set);
    // True when every frame file of the set last loaded is registered (any
    // set other than 0, 1, 2 counts as done).
    bool checkLoadResourceEnd() const;
    // Sheets stay cached.
    void unLoadResource(int set);
    int getLoadingSet() const { return set_; }
    int getLoadedCount() const { return loadedCount_; }
    // The frame files of a set, in loading order (empty for an unknown set).
    static std::vector<std::string> frameFilesOf(int set);
    // For i = first .. first + count - 1, the frame named by format with i
    // (one %d, optionally with a zero flag and width); names not in the frame
    // cache are skipped, and so is every name of a format that is not of that form.
    static std::vector<e2d::SpriteFrame*> getAnimation(const std::string& format, int count,
                                                       int first);

    // [SECTION] Skeletal animations
    // A new node on the cached skeleton data (loaded on first use with the
    // scale); null when the files cannot be read.
    e2d::SkeletonAnimation* createWithFile(const std::string& skeletonFile,
                                           const std::string& atlasFile, float scale);
    void cleanupCache();

    // [SECTION] Download list
    // Appends a downloaded image's file name to the list. Names with a path
    // separator, "..", or a comma are refused (false).
    bool addDownImgFiles(const std::string& name);
    // Deletes every listed file from the writable folder, then the list.
    void checkDownImgFiles();
    static std::string downloadListPath();

  private:
    e2d::AudioEngine& audio();
    void attachAudio();
    static std::string soundPath(const std::string& file);
    bool buildStringTable();
    void loadNextTexture();
    void onTextureLoaded(int generation, e2d::Texture2D* texture);

    e2d::AudioEngine* audio_ = nullptr;
    Hooks hooks_;

    std::unordered_map<std::string, std::string> soundFiles_;
    std::unordered_map<std::string, bool> soundLoadedByName_;
    bool soundLoaded_ = false;

    std::unordered_map<std::string, std::string> strings_;
    bool stringLoaded_ = false;

    int set_ = -1;
    int loadedCount_ = 0;
    // Completions of an earlier loadResource call (or after teardown) are
    // ignored: each call starts a new generation, and the token dies with us.
    int generation_ = 0;
    std::shared_ptr<AppResources*> alive_;
};
