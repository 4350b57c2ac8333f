#include "shell/AppResources.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/AtomicFile.h"
#include "base/Log.h"
#include "engine2d/audio/AudioEngine.h"
#include "engine2d/base/FileUtils.h"
#include "engine2d/renderer/TextureCache.h"
#include "engine2d/scene/SpriteFrameCache.h"
#include "engine2d/spine/SkeletonCache.h"
#include "janggi/ProductKeys.h"
#include "shell/AppManagerCore.h"

namespace {

// The order within a set is the load order, and loadedCount_ indexes into it. Sets 1 and 2 share
// game.plist and gameui.plist.
constexpr std::array<const char*, 3> kSet0 = {"common.plist", "nopolygon.plist", "lang.plist"};
constexpr std::array<const char*, 5> kSet1 = {"bg.plist", "menu.plist", "menuui.plist",
                                              "game.plist", "gameui.plist"};
constexpr std::array<const char*, 2> kSet2 = {"game.plist", "gameui.plist"};
// Sound paths are formed in a buffer of this size; longer names are refused.
constexpr std::size_t kSoundPathBuffer = 100;
// The download list holds file names only; a larger file is not ours.
constexpr std::size_t kDownloadListMaxBytes = 1u << 20;

// "bg.plist" -> "bg.etex": a set's textures are named after its frame files.
std::string textureFileFor(const std::string& plist) {
    // Cuts the last six characters without checking them, so the name must end in ".plist", as the
    // names in the tables above do.
    return plist.substr(0, plist.size() - std::string(".plist").size()) + ".etex";
}

// The comma is refused because it separates entries in the download list; a name holding one would
// be read back as two.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find(',') == std::string::npos &&
           name != "." && name != "..";
}

// Formats one "%d" (with an optional zero flag and width up to two digits);
// false when the format holds anything else after a '%'.
bool formatIndex(const std::string& format, int value, std::string& out) {
    out.clear();
    bool used = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        std::size_t j = i + 1;
        if (j < format.size() && format[j] == '%') {
            out += '%';
            i = j;
            continue;
        }
        // "%03d" with -5 gives zero padding, width 3 and length 2, so one pad character: "-05".
        // With "%3d" the pad is a space placed before the sign: " -5".
        const bool zero = j < format.size() && format[j] == '0';
        if (zero) ++j;
        int width = 0;
        for (int digits = 0;
             j < format.size() && digits < 2 && format[j] >= '0' && format[j] <= '9';
             ++digits, ++j) {
            width = width * 10 + (format[j] - '0');
        }
        // Refuses a second "%d", a '%' at the end and a width of three digits, whose last digit
        // stands where the 'd' must be. On false, out may hold part of the text.
        if (used || j >= format.size() || format[j] != 'd') return false;
        const bool negative = value < 0;
        std::string digits = std::to_string(value);
        // The sign is cut from the text instead of negating value, which would overflow for the
        // smallest int.
        if (negative) digits.erase(0, 1);
        const std::size_t length = digits.size() + (negative ? 1u : 0u);
        const std::size_t pad =
            static_cast<std::size_t>(width) > length ? static_cast<std::size_t>(width) - length : 0;
        if (!zero) out.append(pad, ' ');
        if (negative) out += '-';
        if (zero) out.append(pad, '0');
        out += digits;
        used = true;
        i = j;
    }
    // A format without any "%d" fails too, since every index would then give the same name.
    return used;
}

// XOR with a fixed mask undoes itself, so one function both scrambles and restores. The result
// does not depend on a byte's position, which lets new entries be appended to bytes that are
// already scrambled.
void scramble(std::string& bytes) {
    for (char& c : bytes) {
        c = static_cast<char>(static_cast<unsigned char>(c) ^ janggi::keys::kDownloadListMask);
    }
}

}  // namespace

// alive_ owns a pointer to this object, and texture callbacks hold only weak references to it.
// Once the object is destroyed, their lock fails and they return. A null audio is allowed: the
// shared engine is then fetched on first use.
AppResources::AppResources(e2d::AudioEngine* audio)
    : audio_(audio), alive_(std::make_shared<AppResources*>(this)) {
    if (audio_ != nullptr) attachAudio();
}

AppResources::~AppResources() = default;

void AppResources::attachAudio() {
    audio_->setBackgroundMusicVolume(kMusicVolume);
    // The resolver captures nothing, so the engine may keep it after this object is gone.
    audio_->setPathResolver([](const std::string& path) {
        return e2d::FileUtils::getInstance().fullPathForFilename(path);
    });
}

e2d::AudioEngine& AppResources::audio() {
    if (audio_ == nullptr) {
        audio_ = &e2d::AudioEngine::getInstance();
        attachAudio();
    }
    return *audio_;
}

// [SECTION] Sound

std::string AppResources::soundPath(const std::string& file) {
    std::string path = "mfx/" + file;
    // "mfx/" takes 4 characters, so a name of 95 gives 99 and passes, while 96 gives 100 and is
    // refused. Callers see the refusal as an empty path.
    if (path.size() >= kSoundPathBuffer) return {};
    return path;
}

bool AppResources::soundLoad() {
    if (soundLoaded_) return true;
    const e2d::ValueMap table = e2d::FileUtils::getInstance().getValueMapFromFile(kSoundTableFile);
    if (table.empty()) {
        JLOG_WARN("sound", "sound table %s is missing or empty", kSoundTableFile);
        // soundLoaded_ stays false here, so a later call tries the table again.
        return false;
    }
    soundFiles_.clear();
    soundLoadedByName_.clear();
    for (const auto& [name, value] : table) {
        const std::string path = soundPath(value.asString());
        if (value.type() != e2d::Value::Type::String || path.empty()) {
            JLOG_WARN("sound", "effect %s has no usable file name", name.c_str());
            continue;
        }
        soundFiles_[name] = value.asString();
        // An effect that fails to preload keeps its entry with false, and playSoundEffect then
        // returns 0 for it.
        soundLoadedByName_[name] = audio().preloadEffect(path);
    }
    soundLoaded_ = true;
    return true;
}

void AppResources::soundUnLoad() {
    for (auto& [name, loaded] : soundLoadedByName_) {
        loaded = false;
        audio().unloadEffect(soundPath(soundFiles_[name]));
    }
}

// Returns 0 when nothing plays: unknown name, effect not preloaded, sound switched off, or an
// engine that gives no id. The effectPlayed hook runs only for a non-zero id.
int AppResources::playSoundEffect(const std::string& name) {
    const auto file = soundFiles_.find(name);
    if (file == soundFiles_.end()) return 0;
    const auto loaded = soundLoadedByName_.find(name);
    if (loaded == soundLoadedByName_.end() || !loaded->second) return 0;
    if (!AppManagerCore::getSoundOn()) return 0;
    const int id =
        static_cast<int>(audio().playEffect(soundPath(file->second), false, 1.0f, 0.0f, 1.0f));
    if (id != 0 && hooks_.effectPlayed) hooks_.effectPlayed(name, id);
    return id;
}

void AppResources::stopSoundEffect(int id) {
    // The 0 from a failed play can be passed in as it is; a negative id would turn into a huge
    // unsigned one.
    if (id > 0) audio().stopEffect(static_cast<unsigned int>(id));
}

void AppResources::playBackgroundTrack(const std::string& name) {
    e2d::AudioEngine& engine = audio();
    // Stopping comes before the music setting is checked, so a call with music off still silences
    // the current track. A track that cannot be preloaded also leaves silence.
    if (engine.isBackgroundMusicPlaying()) engine.stopBackgroundMusic(false);
    if (!AppManagerCore::getMusicOn()) return;
    const std::string path = soundPath(name);
    if (path.empty() || !engine.preloadBackgroundMusic(path)) return;
    engine.playBackgroundMusic(path, true);
    if (hooks_.musicStarted) hooks_.musicStarted(name);
}

void AppResources::stopBackgroundTrack() { audio().stopBackgroundMusic(false); }

void AppResources::soundResume() { audio().resumeBackgroundMusic(); }

// [SECTION] Strings

bool AppResources::buildStringTable() {
    strings_.clear();
    // The game's own table first: a key in both keeps its text.
    for (const char* file : {kGameStringFile, kStringFile}) {
        const e2d::ValueMap table = e2d::FileUtils::getInstance().getValueMapFromFile(file);
        if (table.empty()) JLOG_WARN("strings", "string table %s is missing or empty", file);
        for (const auto& [key, value] : table) {
            if (value.type() == e2d::Value::Type::String)
                strings_.try_emplace(key, value.asString());
        }
    }
    // One missing table only logs a warning; the build fails when neither file yields a text.
    return !strings_.empty();
}

bool AppResources::stringLoad() {
    if (stringLoaded_) return true;
    stringLoaded_ = buildStringTable();
    return stringLoaded_;
}

// The old texts are cleared before the files are read, so a failed reload leaves the table empty
// and the next stringLoad tries again.
bool AppResources::stringReload() {
    stringLoaded_ = false;
    return stringLoad();
}

std::string AppResources::getstringDataStr(const std::string& key) const {
    const auto found = strings_.find(key);
    return found != strings_.end() ? found->second : std::string();
}

// The pointer refers to text inside strings_, so it must not be kept across stringReload;
// getstringDataStr returns a copy instead.
const char* AppResources::getstringData(const std::string& key) const {
    const auto found = strings_.find(key);
    return found != strings_.end() ? found->second.c_str() : "";
}

std::string AppResources::getstringData(const std::string& file, const std::string& key) {
    // Asks for the given file on each call and leaves strings_ alone, so this works without
    // stringLoad.
    const e2d::ValueMap table = e2d::FileUtils::getInstance().getValueMapFromFile(file);
    const auto found = table.find(key);
    if (found == table.end() || found->second.type() != e2d::Value::Type::String) return {};
    return found->second.asString();
}

// [SECTION] Sprite-sheet sets

std::vector<std::string> AppResources::frameFilesOf(int set) {
    switch (set) {
        case 0:
            return {kSet0.begin(), kSet0.end()};
        case 1:
            return {kSet1.begin(), kSet1.end()};
        case 2:
            return {kSet2.begin(), kSet2.end()};
        default:
            // An unknown set has no files, so loops over it do nothing.
            return {};
    }
}

void AppResources::loadResource(int set) {
    if (set == 0) {
        // generation_ is not raised here; callbacks still under way for set 1 or 2 are dropped by
        // the set_ check in onTextureLoaded.
        set_ = 0;
        loadedCount_ = 0;
        for (const char* file : kSet0) {
            if (e2d::SpriteFrameCache::getInstance().addSpriteFramesWithFile(file)) ++loadedCount_;
        }
        return;
    }
    if (set != 1 && set != 2) {
        JLOG_WARN("resources", "there is no sprite-sheet set %d", set);
        return;
    }
    set_ = set;
    loadedCount_ = 0;
    // Cuts off an earlier load: if set 1 started under generation 5 and set 2 now makes it 6, a
    // late texture carrying 5 is ignored and cannot advance the new count.
    ++generation_;
    loadNextTexture();
}

void AppResources::loadNextTexture() {
    const std::vector<std::string> files = frameFilesOf(set_);
    // loadedCount_ is the index of the file to load next. With set 1 and a count of 2 that is
    // menuui.plist, so menuui.etex is requested.
    if (loadedCount_ >= static_cast<int>(files.size())) return;
    const std::string texture = textureFileFor(files[static_cast<std::size_t>(loadedCount_)]);
    std::weak_ptr<AppResources*> alive = alive_;
    const int generation = generation_;
    e2d::TextureCache::getInstance().addImageAsync(
        texture, [alive, generation](e2d::Texture2D* loaded) {
            if (auto self = alive.lock()) (*self)->onTextureLoaded(generation, loaded);
        });
}

void AppResources::onTextureLoaded(int generation, e2d::Texture2D* texture) {
    if (generation != generation_ || (set_ != 1 && set_ != 2)) return;
    const std::vector<std::string> files = frameFilesOf(set_);
    if (loadedCount_ >= static_cast<int>(files.size())) return;
    const std::string& file = files[static_cast<std::size_t>(loadedCount_)];
    if (texture == nullptr) {
        // That sheet stays missing (the loading screen gives up in the end);
        // the others still load.
        JLOG_WARN("resources", "texture of %s could not be loaded", file.c_str());
    } else if (!e2d::SpriteFrameCache::getInstance().addSpriteFramesWithFile(file, texture)) {
        JLOG_WARN("resources", "frame file %s could not be registered", file.c_str());
    }
    // Failed sheets are counted as well, otherwise the chain would stop at the first one.
    ++loadedCount_;
    if (loadedCount_ < static_cast<int>(files.size())) {
        loadNextTexture();
    } else if (checkLoadResourceEnd() && hooks_.resourceSetLoaded) {
        hooks_.resourceSetLoaded(set_);
    }
}

// Loads in one go without touching set_, loadedCount_ or generation_, so an asynchronous load
// under way goes on undisturbed.
void AppResources::loadResourceOnce(int set) {
    for (const std::string& file : frameFilesOf(set)) {
        if (!e2d::SpriteFrameCache::getInstance().addSpriteFramesWithFile(file)) {
            JLOG_WARN("resources", "frame file %s could not be registered", file.c_str());
        }
    }
}

bool AppResources::checkLoadResourceEnd() const {
    const std::vector<std::string> files = frameFilesOf(set_);
    for (const std::string& file : files) {
        if (!e2d::SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded(file)) return false;
    }
    return true;
}

void AppResources::unLoadResource(int) {}

// Looks up the indexes first to first + count - 1: "a%02d.png" with count 3 and first 1 asks for
// a01.png, a02.png and a03.png. Names without a frame are skipped, so the result can be shorter
// than count; a bad format gives an empty one.
std::vector<e2d::SpriteFrame*> AppResources::getAnimation(const std::string& format, int count,
                                                          int first) {
    std::vector<e2d::SpriteFrame*> frames;
    std::string name;
    for (int i = first; i < first + count; ++i) {
        if (!formatIndex(format, i, name)) {
            JLOG_WARN("resources", "frame name format %s needs exactly one %%d", format.c_str());
            return frames;
        }
        if (auto* frame = e2d::SpriteFrameCache::getInstance().getSpriteFrameByName(name)) {
            frames.push_back(frame);
        }
    }
    return frames;
}

// [SECTION] Skeletal animations

e2d::SkeletonAnimation* AppResources::createWithFile(const std::string& skeletonFile,
                                                     const std::string& atlasFile, float scale) {
    return e2d::SkeletonCache::getInstance().createWithFile(skeletonFile, atlasFile, scale);
}

void AppResources::cleanupCache() { e2d::SkeletonCache::getInstance().cleanupCache(); }

// [SECTION] Download list

std::string AppResources::downloadListPath() {
    return e2d::FileUtils::getInstance().getWritablePath() + kDownloadListFile;
}

bool AppResources::addDownImgFiles(const std::string& name) {
    // The extra test refuses ".." anywhere in the name, so "a..b" fails although isPlainFileName
    // accepts it. checkDownImgFiles applies the same rule when reading.
    if (!isPlainFileName(name) || name.find("..") != std::string::npos) {
        JLOG_WARN("resources", "download list refuses the name %s", name.c_str());
        return false;
    }
    const std::string path = downloadListPath();
    std::vector<std::uint8_t> bytes;
    if (std::filesystem::exists(path) &&
        !e2d::FileUtils::readFile(path, bytes, kDownloadListMaxBytes)) {
        JLOG_WARN("resources", "download list cannot be read; starting a new one");
        bytes.clear();
    }
    std::string entry = name + ",";
    scramble(entry);
    // The existing bytes stay scrambled and only the new entry is added behind them; the whole
    // list is then written again.
    bytes.insert(bytes.end(), entry.begin(), entry.end());
    return vkutils::writeFileAtomic(path, bytes.data(), bytes.size());
}

// Deletes every listed file that passes the name check, then the list itself. The error_code
// overloads keep a file that is already gone or cannot be removed from throwing and ending the
// loop.
void AppResources::checkDownImgFiles() {
    const std::string path = downloadListPath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    std::vector<std::uint8_t> bytes;
    if (e2d::FileUtils::readFile(path, bytes, kDownloadListMaxBytes)) {
        std::string plain(bytes.begin(), bytes.end());
        scramble(plain);
        const std::string folder = e2d::FileUtils::getInstance().getWritablePath();
        std::size_t start = 0;
        while (start < plain.size()) {
            std::size_t comma = plain.find(',', start);
            // Text after the last comma still counts as an entry. For "a.png,b.png," the entries
            // start at 0 and 6, and start then reaches 12, the size, which ends the loop.
            if (comma == std::string::npos) comma = plain.size();
            const std::string name = plain.substr(start, comma - start);
            start = comma + 1;
            if (name.empty()) continue;
            // Only plain names in the writable folder: the list is outside input.
            if (!isPlainFileName(name) || name.find("..") != std::string::npos) {
                JLOG_WARN("resources", "download list entry refused");
                continue;
            }
            std::filesystem::remove(folder + name, ec);
        }
    } else {
        JLOG_WARN("resources", "download list cannot be read; removing it");
    }
    // Comes last, so a run cut short leaves the list for the next one. An unreadable list is
    // removed as well, and the files it named stay.
    std::filesystem::remove(path, ec);
}
