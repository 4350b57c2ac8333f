// One pose of a skeleton: each bone's local values and world transform, each
// slot's colour and shown attachment. Animations write the local values; the
// world transforms follow parents first (bones are stored parents before
// children). Angles are degrees counter-clockwise, y up, as in the skeleton
// file.
//
// Owned by one SkeletonAnimation (or a test); reads its shared SkeletonData,
// which it retains. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine2d/base/Geometry.h"
#include "engine2d/spine/SkeletonData.h"

namespace e2d {

struct Bone {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    AffineTransform world;  // bone space to skeleton space
};

struct Slot {
    Color4F8 color;
    std::string attachment;  // empty: nothing shown
};

class Skeleton {
  public:
    explicit Skeleton(SkeletonData* data);
    ~Skeleton();
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    SkeletonData* data() const { return data_; }
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    void updateWorldTransform();

    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    const Bone* findBone(const std::string& name) const;
    const Slot* findSlot(const std::string& name) const;
    // The shown attachment of a slot, or null.
    const RegionAttachment* attachmentOf(std::size_t slot) const;
    // The attachment's corners in skeleton space: bottom-left, bottom-right,
    // top-left, top-right. False when the slot shows nothing.
    bool attachmentCorners(std::size_t slot, Vec2 (&corners)[4]) const;

  private:
    SkeletonData* data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
};

// The transform of translate, then rotate (degrees counter-clockwise), then scale.
AffineTransform localTransform(float x, float y, float rotation, float scaleX, float scaleY);

}  // namespace e2d
