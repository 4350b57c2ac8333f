/*
 * Turns a plist frame file and its texture into named SpriteFrame objects held in one process-wide
 * cache. The file-based entry points find the texture and the text, then meet in
 * addSpriteFramesWithFileContent, which checks each entry and passes the good ones to
 * addSpriteFrame. frames_ owns one reference for each name; framesByFile_ only remembers which
 * names a file brought in, so a sheet can be removed as a unit under the same plist name it was
 * added with.
 */
#include "engine2d/scene/SpriteFrameCache.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "base/Log.h"
#include "engine2d/base/FileUtils.h"
#include "engine2d/base/Plist.h"
#include "engine2d/renderer/Texture2D.h"
#include "engine2d/renderer/TextureCache.h"

namespace e2d {
namespace {

// Holds a pointer rather than the cache itself, so that destroyInstance can empty it and a later
// getInstance builds a fresh one.
std::unique_ptr<SpriteFrameCache>& instance() {
    static std::unique_ptr<SpriteFrameCache> cache;
    return cache;
}

// The numbers of a brace string such as "{{1,2},{3,4}}"; false unless there
// are exactly `count` of them and nothing else but braces, commas and spaces.
bool parseNumbers(const std::string& text, std::size_t count, float* out) {
    std::size_t found = 0;
    const char* p = text.c_str();
    while (*p != '\0') {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
            ++p;
            continue;
        }
        char* end = nullptr;
        const float v = std::strtof(p, &end);
        // strtof accepts words such as nan and inf, which isfinite turns away. end == p means no
        // number was read and the loop could not advance; found == count stops a surplus number
        // from being written past out.
        if (end == p || found == count || !std::isfinite(v)) return false;
        // Written before the count is known, so out may be partly filled when the result is false;
        // a caller with defaults has to restore them.
        out[found++] = v;
        p = end;
    }
    return found == count;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    if (!instance()) instance() = std::make_unique<SpriteFrameCache>();
    return *instance();
}

void SpriteFrameCache::destroyInstance() { instance().reset(); }

SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

std::string SpriteFrameCache::textureFileFor(const std::string& plist,
                                             const std::string& fullPlistPath,
                                             std::string_view text) const {
    std::string name;
    const ValueMap root = parsePlistDictionary(text, plist.c_str());
    auto meta = root.find("metadata");
    if (meta != root.end()) {
        const ValueMap& m = meta->second.asMap();
        auto it = m.find("textureFileName");
        if (it != m.end()) name = it->second.asString();
    }
    // Without a name in the metadata the plist's own path is taken with its extension swapped:
    // ui/menu.plist gives ui/menu.etex.
    if (name.empty()) {
        name = plist;
        const std::size_t dot = name.rfind('.');
        if (dot != std::string::npos) name.erase(dot);
        name += ".etex";
        return name;
    }
    // Next to the frame file first, then through the search paths.
    const std::string beside = folderOf(fullPlistPath) + name;
    if (!FileUtils::getInstance().fullPathForFilename(beside).empty()) return beside;
    // The caller's path can carry a folder relative to the search paths, which may lead to another
    // root than the one where the plist was found.
    const std::string besideByName = folderOf(plist) + name;
    if (!FileUtils::getInstance().fullPathForFilename(besideByName).empty()) return besideByName;
    return name;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    const std::string full = FileUtils::getInstance().fullPathForFilename(plist);
    if (full.empty()) {
        JLOG_WARN("engine2d", "frame file %s not found", plist.c_str());
        return false;
    }
    const std::string text = FileUtils::getInstance().getStringFromFile(full);
    Texture2D* texture = TextureCache::getInstance().addImage(textureFileFor(plist, full, text));
    if (texture == nullptr) {
        JLOG_WARN("engine2d", "frame file %s: its texture cannot be loaded", plist.c_str());
        return false;
    }
    // Registered under the caller's name, not the resolved path, because later lookups and removal
    // use that same string.
    return addSpriteFramesWithFileContent(text, plist, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist,
                                               const std::string& textureFile) {
    Texture2D* texture = TextureCache::getInstance().addImage(textureFile);
    if (texture == nullptr) return false;
    return addSpriteFramesWithFile(plist, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (texture == nullptr) return false;
    const std::string text = FileUtils::getInstance().getStringFromFile(plist);
    if (text.empty()) {
        JLOG_WARN("engine2d", "frame file %s not found", plist.c_str());
        return false;
    }
    return addSpriteFramesWithFileContent(text, plist, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFileContent(std::string_view text,
                                                      const std::string& plistName,
                                                      Texture2D* texture) {
    if (texture == nullptr) return false;
    const ValueMap root = parsePlistDictionary(text, plistName.c_str());
    auto framesIt = root.find("frames");
    if (framesIt == root.end() || framesIt->second.type() != Value::Type::Map) {
        JLOG_WARN("engine2d", "frame file %s has no frames", plistName.c_str());
        return false;
    }
    const float tw = static_cast<float>(texture->getPixelsWide());
    const float th = static_cast<float>(texture->getPixelsHigh());
    // Creates the entry even if all frames turn out bad, so the file then counts as loaded.
    // Loading the same name again adds to the existing set.
    std::set<std::string>& names = framesByFile_[plistName];
    for (const auto& [name, value] : framesIt->second.asMap()) {
        const ValueMap& f = value.asMap();
        auto get = [&f](const char* key) -> const Value* {
            auto it = f.find(key);
            return it == f.end() ? nullptr : &it->second;
        };
        float r[4];
        const Value* frame = get("frame");
        if (frame == nullptr || !parseNumbers(frame->asString(), 4, r) || r[2] <= 0 || r[3] <= 0) {
            JLOG_WARN("engine2d", "frame file %s: frame %s has no valid rectangle",
                      plistName.c_str(), name.c_str());
            continue;
        }
        const bool rotated = get("rotated") != nullptr && get("rotated")->asBool();
        // The file gives the upright size, but a turned image takes up height x width in the
        // texture: {{0,16},{40,20}} covers 20 x 40 and ends at row 56, so it fits a 64 x 64
        // texture.
        const float storedW = rotated ? r[3] : r[2];
        const float storedH = rotated ? r[2] : r[3];
        if (r[0] < 0 || r[1] < 0 || r[0] + storedW > tw || r[1] + storedH > th) {
            JLOG_WARN("engine2d", "frame file %s: frame %s lies outside its texture",
                      plistName.c_str(), name.c_str());
            continue;
        }
        float offset[2] = {0, 0};
        if (const Value* o = get("offset");
            o != nullptr && !parseNumbers(o->asString(), 2, offset)) {
            // A string such as {2,x} fails after 2 has been stored, so both values go back to zero
            // and the frame is kept.
            offset[0] = offset[1] = 0;
        }
        float source[2] = {r[2], r[3]};
        // A missing or unusable source size falls back to the rectangle's size, meaning untrimmed.
        if (const Value* s = get("sourceSize");
            s != nullptr &&
            (!parseNumbers(s->asString(), 2, source) || source[0] <= 0 || source[1] <= 0)) {
            source[0] = r[2];
            source[1] = r[3];
        }
        SpriteFrame* sf =
            SpriteFrame::createWithTexture(texture, Rect(r[0], r[1], r[2], r[3]), rotated,
                                           Vec2(offset[0], offset[1]), Size(source[0], source[1]));
        addSpriteFrame(sf, name);
        names.insert(name);
    }
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return framesByFile_.count(plist) != 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame == nullptr) return;
    // Retained before the old frame is released, so adding the same frame again under its name
    // cannot drop its last reference.
    frame->retain();
    auto [it, inserted] = frames_.emplace(name, frame);
    if (!inserted) {
        it->second->release();
        it->second = frame;
    }
}

// The pointer is borrowed: a caller that needs the frame after it is removed or replaced has to
// retain it.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it == frames_.end()) return;
    it->second->release();
    frames_.erase(it);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = framesByFile_.find(plist);
    if (it == framesByFile_.end()) return;
    // The loop walks the file's own set while frames_ shrinks, and names already removed one by
    // one are passed over.
    for (const std::string& name : it->second) removeSpriteFrameByName(name);
    framesByFile_.erase(it);
}

void SpriteFrameCache::removeSpriteFrames() {
    for (auto& [name, frame] : frames_) frame->release();
    frames_.clear();
    framesByFile_.clear();
}

}  // namespace e2d
