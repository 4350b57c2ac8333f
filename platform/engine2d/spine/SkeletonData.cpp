/*
 * Turns skeleton JSON and atlas text into SkeletonData and Atlas objects, returning null when a
 * document as a whole is refused. Each createWithFile finds and reads the file, then hands its
 * bytes to createWithJson or createWithText, which can also be called directly. SkeletonJsonReader
 * fills a SkeletonData in the order bones, slots, skins, animations, because later sections find
 * earlier bones and slots by name and refer to them by index. Atlas text is parsed line by line,
 * while page images wait until pageTexture asks for them. Both kinds of object come back
 * autoreleased, so a caller that keeps one must retain it.
 */
#include "engine2d/spine/SkeletonData.h"

// [SECTION] Atlas  [SECTION] Skeleton JSON

#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "base/JsonText.h"
#include "base/Log.h"
#include "engine2d/base/FileUtils.h"
#include "engine2d/renderer/Texture2D.h"
#include "engine2d/renderer/TextureCache.h"

namespace e2d {
namespace {

// Upper bound for an attachment's width and height after scaling: 10000 at scale 2 is stored as
// 16384, not 20000.
constexpr float kMaxCoord = 16384.0f;
// Skeleton files nest a handful of levels; far deeper is not a skeleton.

std::string_view trim(std::string_view s) {
    // Stripping '\r' lets files with CRLF line ends parse like the others. The result is a view
    // into the caller's text, so it lives no longer than that text.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// "a, b" into two integers within [lo, hi].
bool parsePair(std::string_view value, int lo, int hi, int& a, int& b) {
    // Only the first comma splits. In "1,2,3" the second half is "2,3", which is refused because
    // strtol stops at the comma. When only the second half is bad, a has already been written.
    const std::size_t comma = value.find(',');
    if (comma == std::string_view::npos) return false;
    auto one = [lo, hi](std::string_view t, int& out) {
        t = trim(t);
        // Nine characters hold at most 999999999, which fits even a 32-bit long, so strtol cannot
        // overflow.
        if (t.empty() || t.size() > 9) return false;
        // strtol needs a terminated string, which a view into the middle of a line is not.
        const std::string s(t);
        char* end = nullptr;
        const long v = std::strtol(s.c_str(), &end, 10);
        if (end == nullptr || *end != '\0' || v < lo || v > hi) return false;
        out = static_cast<int>(v);
        return true;
    };
    return one(value.substr(0, comma), a) && one(value.substr(comma + 1), b);
}

// Page names are appended to the atlas folder, so a leading '/' or a ".." is refused. The search
// is for the substring, so "a..b.png" is refused as well.
bool safeFileName(std::string_view name) {
    return !name.empty() && name.find("..") == std::string_view::npos && name.front() != '/';
}

}  // namespace

// [SECTION] Atlas

Atlas::~Atlas() {
    // Gives back the reference taken in pageTexture. The pointer is null for a page that was never
    // asked for or whose image failed to load.
    for (Page& page : pages_) {
        if (page.texture != nullptr) page.texture->release();
    }
}

Atlas* Atlas::createWithFile(const std::string& atlasFile) {
    const std::string full = FileUtils::getInstance().fullPathForFilename(atlasFile);
    std::vector<std::uint8_t> bytes;
    // Atlas files are read with a limit of 4 MiB.
    if (full.empty() || !FileUtils::readFile(full, bytes, 4u << 20)) {
        JLOG_WARN("spine", "atlas %s cannot be read", atlasFile.c_str());
        return nullptr;
    }
    // The slash stays on the folder because pageTexture joins folder and page name without adding
    // one.
    const std::size_t slash = full.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? std::string{} : full.substr(0, slash + 1);
    return createWithText(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), folder,
        atlasFile);
}

Atlas* Atlas::createWithText(std::string_view text, const std::string& folder,
                             const std::string& what) {
    // A non-blank line without a colon is a name; a line with one is a key and value. A name
    // starts a page after a blank line or while there is no page yet, and otherwise a region on
    // the latest page. So the lines "p.png", "size: 32,32", "r", "xy: 2, 2", "size: 10, 10" give
    // one page with region r.
    auto* atlas = new Atlas();
    atlas->folder_ = folder;
    bool afterBlank = true;
    AtlasRegion* region = nullptr;
    bool regionOk = false;
    std::string regionName;
    auto finishRegion = [&]() {
        // Stores a copy, since region points at current, which the next region name overwrites. A
        // later region with the same name replaces the earlier one. This must run before each new
        // name and once after the loop, or the last region would be lost.
        if (region != nullptr && regionOk) atlas->regions_[regionName] = *region;
        region = nullptr;
    };
    AtlasRegion current;
    int lineNo = 0;
    std::size_t pos = 0;
    bool ok = true;
    // With <=, empty text and text ending in a newline get one more pass, which sees an empty line
    // and leaves the loop.
    while (pos <= text.size() && ok) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trim(text.substr(pos, end - pos));
        pos = end + 1;
        ++lineNo;
        if (line.empty()) {
            afterBlank = true;
            if (end == text.size()) break;
            continue;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            finishRegion();
            if (afterBlank || atlas->pages_.empty()) {
                // A refused page name, or a 65th page, fails the whole load instead of being
                // skipped.
                if (!safeFileName(line) || atlas->pages_.size() >= 64) {
                    JLOG_WARN("spine", "atlas %s: bad page name on line %d", what.c_str(), lineNo);
                    ok = false;
                    break;
                }
                atlas->pages_.push_back(Page{std::string(line), {}, nullptr, false});
            } else {
                current = AtlasRegion{};
                current.name = std::string(line);
                // pages_ cannot be empty here, because a name seen with no page yet becomes a
                // page, so the index is at least 0.
                current.page = static_cast<int>(atlas->pages_.size()) - 1;
                regionName = current.name;
                region = &current;
                regionOk = false;
            }
            afterBlank = false;
            continue;
        }
        afterBlank = false;
        const std::string_view key = trim(line.substr(0, colon));
        const std::string_view value = trim(line.substr(colon + 1));
        if (region == nullptr) {
            if (key == "size" && !atlas->pages_.empty()) {
                int w = 0, h = 0;
                if (!parsePair(value, 1, 16384, w, h)) {
                    JLOG_WARN("spine", "atlas %s: bad page size on line %d", what.c_str(), lineNo);
                    ok = false;
                    break;
                }
                atlas->pages_.back().size = Size(static_cast<float>(w), static_cast<float>(h));
            }
            continue;
        }
        const Size page = atlas->pages_[static_cast<std::size_t>(region->page)].size;
        // Any value but "false" counts as turned, including an angle such as "90". Setting region
        // to null keeps finishRegion from storing it.
        if (key == "rotate" && value != "false") {
            JLOG_WARN("spine", "atlas %s: region %s is turned, which is not supported",
                      what.c_str(), region->name.c_str());
            region = nullptr;
        } else if (key == "xy") {
            int x = 0, y = 0;
            if (!parsePair(value, 0, 16384, x, y)) {
                region = nullptr;
                continue;
            }
            region->rect.origin = Vec2(static_cast<float>(x), static_cast<float>(y));
        } else if (key == "size") {
            int w = 0, h = 0;
            if (!parsePair(value, 0, 16384, w, h)) {
                region = nullptr;
                continue;
            }
            region->rect.size = Size(static_cast<float>(w), static_cast<float>(h));
            // On a 32 by 32 page, xy 30, 0 with size 10, 10 reaches x = 40 and is not accepted. A
            // page with no known size skips the check. regionOk becomes true only here, so a
            // region without a size line is never stored.
            const bool inside = page.width <= 0 || (region->rect.getMaxX() <= page.width &&
                                                    region->rect.getMaxY() <= page.height);
            regionOk = inside;
            if (!inside) {
                JLOG_WARN("spine", "atlas %s: region %s leaves its page", what.c_str(),
                          region->name.c_str());
            }
        }
    }
    finishRegion();
    // A bad line has already been logged where it was found, so only the case of no page is
    // reported here. The atlas has not been autoreleased yet, so it is deleted directly.
    if (!ok || atlas->pages_.empty()) {
        if (ok) JLOG_WARN("spine", "atlas %s has no page", what.c_str());
        delete atlas;
        return nullptr;
    }
    atlas->autorelease();
    return atlas;
}

// The pointer refers into the atlas's own map, which is not changed after loading, so it stays
// valid as long as the atlas lives.
const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    const auto it = regions_.find(name);
    return it == regions_.end() ? nullptr : &it->second;
}

Size Atlas::pageSize(int page) const {
    if (page < 0 || static_cast<std::size_t>(page) >= pages_.size()) return {};
    return pages_[static_cast<std::size_t>(page)].size;
}

Texture2D* Atlas::pageTexture(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= pages_.size()) return nullptr;
    Page& page = pages_[static_cast<std::size_t>(index)];
    // The image is loaded on the first request and retained for the life of the atlas. The failed
    // flag stops a missing image from being tried again on each later call.
    if (page.texture == nullptr && !page.failed) {
        page.texture = TextureCache::getInstance().addImage(folder_ + page.file);
        if (page.texture != nullptr) {
            page.texture->retain();
            // A page still without a size takes that of its image, so pageSize can change after
            // the first successful load.
            if (page.size.width <= 0) page.size = page.texture->getContentSize();
        } else {
            page.failed = true;
        }
    }
    return page.texture;
}

// [SECTION] Skeleton JSON

class SkeletonJsonReader {
  public:
    SkeletonJsonReader(SkeletonData& data, float scale, const std::string& what)
        : data_(data), scale_(scale), what_(what) {}

    bool read(const Json::Value& root) {
        if (!root.isObject()) return fail("the document is not an object");
        // Reading stops at the first section that fails and leaves data_ partly filled;
        // createWithJson then deletes it. A missing section reads as null, which is an error for
        // bones only.
        return readBones(root["bones"]) && readSlots(root["slots"]) && readSkins(root["skins"]) &&
               readAnimations(root["animations"]);
    }

  private:
    bool fail(const std::string& why) {
        JLOG_WARN("spine", "skeleton %s: %s", what_.c_str(), why.c_str());
        return false;
    }
    static float number(const Json::Value& v, const char* key, float fallback) {
        // JsonCpp's lookup by key is valid only on an object or null, so callers check isObject()
        // before using number or text.
        const Json::Value& n = v[key];
        if (!n.isNumeric()) return fallback;
        const double d = n.asDouble();
        if (!std::isfinite(d)) return fallback;
        // The clamp comes before the conversion because a double beyond float's range, such as
        // 1e300, has no defined float value. It also precedes scaling, so a scaled position may
        // exceed 1e6.
        return static_cast<float>(std::clamp(d, -1e6, 1e6));
    }
    static std::string text(const Json::Value& v, const char* key) {
        const Json::Value& s = v[key];
        return s.isString() ? s.asString() : std::string{};
    }
    static bool parseColor(const std::string& hex, Color4F8& out) {
        if (hex.size() != 8 && hex.size() != 6) return false;
        // Alpha starts at 1 and stays there for six digits: "ff0000" gives 1, 0, 0, 1, while
        // "ff000080" gives an alpha of 128/255, about 0.5. out is written only on success.
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < hex.size() / 2; ++i) {
            char* end = nullptr;
            const std::string part = hex.substr(i * 2, 2);
            const long v = std::strtol(part.c_str(), &end, 16);
            if (end == nullptr || *end != '\0') return false;
            c[i] = static_cast<float>(v) / 255.0f;
        }
        out = Color4F8{c[0], c[1], c[2], c[3]};
        return true;
    }

    bool readBones(const Json::Value& bones) {
        if (!bones.isArray() || bones.empty()) return fail("no bones");
        if (bones.size() > SkeletonData::kMaxBones) return fail("too many bones");
        for (const Json::Value& b : bones) {
            if (!b.isObject()) return fail("a bone is not an object");
            BoneData bone;
            bone.name = text(b, "name");
            // Names must be unique because parents, slots and animations find bones by name.
            if (bone.name.empty() || data_.findBone(bone.name) >= 0) {
                return fail("a bone has no name or a repeated one");
            }
            const std::string parent = text(b, "parent");
            if (!parent.empty()) {
                // findBone sees only the bones already added, so a parent always has a lower index
                // than its child. That rules out cycles and lets a single forward pass meet
                // parents first. Bone 0 is the only root.
                bone.parent = data_.findBone(parent);
                if (bone.parent < 0)
                    return fail("bone " + bone.name + " names a later or unknown parent");
            } else if (!data_.bones_.empty()) {
                return fail("only the first bone may be without a parent");
            }
            // The load scale applies to offsets only. Rotation and the bone's own scale factors
            // are ratios or angles and stay as written.
            bone.x = number(b, "x", 0) * scale_;
            bone.y = number(b, "y", 0) * scale_;
            bone.rotation = number(b, "rotation", 0);
            bone.scaleX = number(b, "scaleX", 1);
            bone.scaleY = number(b, "scaleY", 1);
            data_.bones_.push_back(bone);
        }
        return true;
    }

    bool readSlots(const Json::Value& slots) {
        if (slots.isNull()) return true;
        if (!slots.isArray() || slots.size() > SkeletonData::kMaxSlots) return fail("bad slots");
        for (const Json::Value& s : slots) {
            if (!s.isObject()) return fail("a slot is not an object");
            SlotData slot;
            slot.name = text(s, "name");
            // A missing bone name reads as empty, which matches no bone since readBones refuses
            // empty names, so it fails below like an unknown one.
            slot.bone = data_.findBone(text(s, "bone"));
            if (slot.name.empty() || data_.findSlot(slot.name) >= 0 || slot.bone < 0) {
                return fail("slot " + slot.name + " has no name, a repeated one or no bone");
            }
            const std::string color = text(s, "color");
            if (!color.empty() && !parseColor(color, slot.color)) {
                return fail("slot " + slot.name + " has a bad colour");
            }
            slot.attachment = text(s, "attachment");
            data_.slots_.push_back(slot);
        }
        return true;
    }

    bool readSkins(const Json::Value& skins) {
        if (skins.isNull()) return true;
        if (!skins.isObject()) return fail("bad skins");
        const Json::Value& skin = skins["default"];
        // Only the default skin is read; without one the skeleton still loads, with no attachments
        // on its slots.
        if (!skin.isObject()) return true;
        for (const std::string& slotName : skin.getMemberNames()) {
            const int slot = data_.findSlot(slotName);
            const Json::Value& entries = skin[slotName];
            if (slot < 0 || !entries.isObject()) return fail("skin names unknown slot " + slotName);
            for (const std::string& name : entries.getMemberNames()) {
                const Json::Value& a = entries[name];
                if (!a.isObject()) return fail("attachment " + name + " is not an object");
                const std::string type = text(a, "type");
                if (!type.empty() && type != "region") continue;  // only regions are drawn
                RegionAttachment att;
                att.name = name;
                att.region = text(a, "name");
                // Without an explicit name the attachment draws the atlas region that shares its
                // own name. Whether the atlas has that region is not checked here.
                if (att.region.empty()) att.region = name;
                att.x = number(a, "x", 0) * scale_;
                att.y = number(a, "y", 0) * scale_;
                att.rotation = number(a, "rotation", 0);
                att.scaleX = number(a, "scaleX", 1);
                att.scaleY = number(a, "scaleY", 1);
                att.width = std::clamp(number(a, "width", 0) * scale_, 0.0f, kMaxCoord);
                att.height = std::clamp(number(a, "height", 0) * scale_, 0.0f, kMaxCoord);
                data_.slots_[static_cast<std::size_t>(slot)].attachments[name] = att;
            }
        }
        return true;
    }

    bool keyTime(const Json::Value& key, float& time) {
        time = number(key, "time", 0);
        if (time < 0) return fail("a key has a negative time");
        // keys_ counts across all timelines of all animations, so kMaxKeys limits the whole file
        // rather than one timeline.
        if (++keys_ > SkeletonData::kMaxKeys) return fail("too many keys");
        return true;
    }
    static CurveType curve(const Json::Value& key) {
        // Anything other than the string "stepped", including a missing curve or a list of
        // numbers, is treated as linear.
        return key["curve"].isString() && key["curve"].asString() == "stepped" ? CurveType::Stepped
                                                                               : CurveType::Linear;
    }
    template <typename Key>
    static bool ordered(const std::vector<Key>& keys) {
        for (std::size_t i = 1; i < keys.size(); ++i) {
            // Equal times are allowed; only a step backwards is refused.
            if (keys[i].time < keys[i - 1].time) return false;
        }
        return true;
    }

    bool readFloatKeys(const Json::Value& keys, const char* a, const char* b, float def,
                       float scale, std::vector<FloatKey>& out, float& duration) {
        // A missing timeline is valid and leaves out empty. b is null for timelines with one
        // value, whose second value is stored as 0. duration only ever grows, so one variable can
        // be passed through several timelines.
        if (keys.isNull()) return true;
        if (!keys.isArray()) return fail("a timeline is not a list");
        for (const Json::Value& k : keys) {
            if (!k.isObject()) return fail("a key is not an object");
            FloatKey key;
            if (!keyTime(k, key.time)) return false;
            key.a = number(k, a, def) * scale;
            key.b = b != nullptr ? number(k, b, def) * scale : 0.0f;
            key.curve = curve(k);
            out.push_back(key);
            duration = std::max(duration, key.time);
        }
        return ordered(out) || fail("keys are out of time order");
    }

    bool readAnimations(const Json::Value& animations) {
        if (animations.isNull()) return true;
        if (!animations.isObject()) return fail("bad animations");
        for (const std::string& name : animations.getMemberNames()) {
            const Json::Value& anim = animations[name];
            if (!anim.isObject()) return fail("animation " + name + " is not an object");
            AnimationData data;
            data.name = name;
            const Json::Value& bones = anim["bones"];
            if (bones.isObject()) {
                for (const std::string& boneName : bones.getMemberNames()) {
                    BoneTimelines t;
                    t.bone = data_.findBone(boneName);
                    const Json::Value& b = bones[boneName];
                    if (t.bone < 0 || !b.isObject())
                        return fail("animation " + name + " names unknown bone " + boneName);
                    // Only translate gets the load scale. A scale key defaults to 1, so leaving
                    // out x or y means no change on that axis, whereas angles and offsets default
                    // to 0. All three timelines raise the same animation duration.
                    if (!readFloatKeys(b["rotate"], "angle", nullptr, 0, 1, t.rotate,
                                       data.duration) ||
                        !readFloatKeys(b["translate"], "x", "y", 0, scale_, t.translate,
                                       data.duration) ||
                        !readFloatKeys(b["scale"], "x", "y", 1, 1, t.scale, data.duration)) {
                        return false;
                    }
                    data.bones.push_back(std::move(t));
                }
            }
            const Json::Value& slots = anim["slots"];
            if (slots.isObject()) {
                for (const std::string& slotName : slots.getMemberNames()) {
                    SlotTimelines t;
                    t.slot = data_.findSlot(slotName);
                    const Json::Value& s = slots[slotName];
                    if (t.slot < 0 || !s.isObject())
                        return fail("animation " + name + " names unknown slot " + slotName);
                    const Json::Value& colors = s["color"];
                    if (colors.isArray()) {
                        for (const Json::Value& k : colors) {
                            ColorKey key;
                            // The order matters: isObject() must pass before keyTime and text look
                            // up members.
                            if (!k.isObject() || !keyTime(k, key.time) ||
                                !parseColor(text(k, "color"), key.color)) {
                                return fail("animation " + name + " has a bad colour key");
                            }
                            key.curve = curve(k);
                            t.color.push_back(key);
                            data.duration = std::max(data.duration, key.time);
                        }
                    }
                    const Json::Value& attachments = s["attachment"];
                    if (attachments.isArray()) {
                        for (const Json::Value& k : attachments) {
                            AttachmentKey key;
                            if (!k.isObject() || !keyTime(k, key.time)) return false;
                            // A missing or non-string name becomes empty, which hides the slot
                            // from that key on.
                            key.name = text(k, "name");
                            t.attachment.push_back(key);
                            data.duration = std::max(data.duration, key.time);
                        }
                    }
                    if (!ordered(t.color) || !ordered(t.attachment))
                        return fail("keys are out of time order");
                    data.slots.push_back(std::move(t));
                }
            }
            data_.animations_[name] = std::move(data);
        }
        return true;
    }

    SkeletonData& data_;
    float scale_;
    // Held by reference, so the string must outlive the reader; createWithJson keeps its reader
    // local for that reason.
    const std::string& what_;
    std::size_t keys_ = 0;
};

SkeletonData* SkeletonData::createWithFile(const std::string& jsonFile, float scale) {
    const std::string full = FileUtils::getInstance().fullPathForFilename(jsonFile);
    std::vector<std::uint8_t> bytes;
    if (full.empty() || !FileUtils::readFile(full, bytes, kMaxFileBytes)) {
        JLOG_WARN("spine", "skeleton %s cannot be read", jsonFile.c_str());
        return nullptr;
    }
    return createWithJson(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), scale,
        jsonFile);
}

SkeletonData* SkeletonData::createWithJson(std::string_view json, float scale,
                                           const std::string& what) {
    Json::Value root;
    // Nothing is allocated until the text has parsed, so this failure has no object to free.
    if (!parseJsonText(json, &root)) {
        JLOG_WARN("spine", "skeleton %s is not JSON, or nests too deep", what.c_str());
        return nullptr;
    }
    auto* data = new SkeletonData();
    // A scale that is zero, negative, infinite or NaN falls back to 1 instead of failing the load.
    SkeletonJsonReader r(*data, std::isfinite(scale) && scale > 0 ? scale : 1.0f, what);
    if (!r.read(root)) {
        delete data;
        return nullptr;
    }
    data->autorelease();
    return data;
}

const AnimationData* SkeletonData::findAnimation(const std::string& name) const {
    const auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : &it->second;
}

// A linear search returning the first match or -1. Readers call it once per name, and kMaxBones
// keeps each search to 512 entries at most.
int SkeletonData::findBone(const std::string& name) const {
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        if (bones_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int SkeletonData::findSlot(const std::string& name) const {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace e2d
