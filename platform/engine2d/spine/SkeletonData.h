// Loaded skeletal animations: the set-up pose (bones, slots, region
// attachments of the default skin) and named animations (bone rotate,
// translate and scale keys; slot colour and attachment keys), read from the
// engine's skeleton JSON (see FORMATS.md), and the texture atlas the
// attachments come from. Both are immutable once loaded and shared by every
// node that plays them.
//
// SkeletonData and Atlas are reference counted; nodes retain what they use.
// Main thread only (the atlas loads its page textures on the main thread).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine2d/base/Geometry.h"
#include "engine2d/base/Ref.h"

namespace e2d {

class Texture2D;

// [SECTION] Atlas

struct AtlasRegion {
    std::string name;
    int page = 0;
    Rect rect;  // on the page, pixels, origin top-left
};

class Atlas : public Ref {
  public:
    // Reads an atlas file found through the search paths; null (and a log
    // line) when it is missing or malformed. Page images are loaded when
    // first drawn, from the atlas file's folder.
    static Atlas* createWithFile(const std::string& atlasFile);
    static Atlas* createWithText(std::string_view text, const std::string& folder,
                                 const std::string& what);

    const AtlasRegion* findRegion(const std::string& name) const;
    std::size_t pageCount() const { return pages_.size(); }
    Size pageSize(int page) const;
    // Null when the page image cannot be loaded.
    Texture2D* pageTexture(int page);

  private:
    Atlas() = default;
    ~Atlas() override;
    struct Page {
        std::string file;
        Size size;
        Texture2D* texture = nullptr;
        bool failed = false;
    };
    std::string folder_;
    std::vector<Page> pages_;
    std::map<std::string, AtlasRegion> regions_;
};

// [SECTION] Skeleton description

struct BoneData {
    std::string name;
    int parent = -1;  // index of an earlier bone
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct RegionAttachment {
    std::string name;    // the name keys refer to
    std::string region;  // the atlas region drawn
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
};

struct Color4F8 {
    float r = 1, g = 1, b = 1, a = 1;
};

struct SlotData {
    std::string name;
    int bone = 0;
    Color4F8 color;
    std::string attachment;  // empty: nothing shown
    std::map<std::string, RegionAttachment> attachments;
};

enum class CurveType { Linear, Stepped };

struct FloatKey {
    float time = 0;
    float a = 0, b = 0;  // angle, or x and y
    CurveType curve = CurveType::Linear;
};

struct ColorKey {
    float time = 0;
    Color4F8 color;
    CurveType curve = CurveType::Linear;
};

struct AttachmentKey {
    float time = 0;
    std::string name;  // empty hides the slot
};

struct BoneTimelines {
    int bone = 0;
    std::vector<FloatKey> rotate, translate, scale;
};

struct SlotTimelines {
    int slot = 0;
    std::vector<ColorKey> color;
    std::vector<AttachmentKey> attachment;
};

struct AnimationData {
    std::string name;
    float duration = 0;
    std::vector<BoneTimelines> bones;
    std::vector<SlotTimelines> slots;
};

class SkeletonData : public Ref {
  public:
    static constexpr std::size_t kMaxBones = 512;
    static constexpr std::size_t kMaxSlots = 512;
    static constexpr std::size_t kMaxKeys = 100000;
    static constexpr std::size_t kMaxFileBytes = 16u << 20;

    // Reads a skeleton file found through the search paths. `scale` multiplies
    // positions and attachment sizes. Null (and a log line) when the file is
    // missing or malformed.
    static SkeletonData* createWithFile(const std::string& jsonFile, float scale = 1.0f);
    static SkeletonData* createWithJson(std::string_view json, float scale,
                                        const std::string& what);

    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<SlotData>& slots() const { return slots_; }
    const AnimationData* findAnimation(const std::string& name) const;
    const std::map<std::string, AnimationData>& animations() const { return animations_; }
    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;

  private:
    SkeletonData() = default;
    friend class SkeletonJsonReader;
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::map<std::string, AnimationData> animations_;
};

}  // namespace e2d
