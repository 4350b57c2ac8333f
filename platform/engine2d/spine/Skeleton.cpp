/*
 * Holds the mutable pose beside the shared, read-only description. Bones and slots sit in vectors
 * parallel to those of the data, so one index serves both. Local values may be written in any
 * order, but world transforms, and the attachment corners built on them, are current only after
 * updateWorldTransform has run.
 */
#include "engine2d/spine/Skeleton.h"

#include <cmath>
#include <numbers>

namespace e2d {

// A point is scaled, then rotated, then moved. (a, b) is where the x axis ends up and (c, d) the y
// axis: 90 degrees with scaleX 2 gives (0, 2), an x axis pointing up at double length.
AffineTransform localTransform(float x, float y, float rotation, float scaleX, float scaleY) {
    const float rad = rotation * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(rad);
    const float s = std::sin(rad);
    AffineTransform t;
    t.a = c * scaleX;
    t.b = s * scaleX;
    t.c = -s * scaleY;
    t.d = c * scaleY;
    t.tx = x;
    t.ty = y;
    return t;
}

// Sizes both vectors from the data before the first reset, and leaves the new skeleton ready to
// draw.
Skeleton::Skeleton(SkeletonData* data) : data_(data) {
    data_->retain();
    bones_.resize(data_->bones().size());
    slots_.resize(data_->slots().size());
    setToSetupPose();
    updateWorldTransform();
}

Skeleton::~Skeleton() { data_->release(); }

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        const BoneData& d = data_->bones()[i];
        bones_[i].x = d.x;
        bones_[i].y = d.y;
        bones_[i].rotation = d.rotation;
        bones_[i].scaleX = d.scaleX;
        bones_[i].scaleY = d.scaleY;
    }
}

void Skeleton::setSlotsToSetupPose() {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].color = data_->slots()[i].color;
        slots_[i].attachment = data_->slots()[i].attachment;
    }
}

void Skeleton::updateWorldTransform() {
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        Bone& b = bones_[i];
        const AffineTransform local = localTransform(b.x, b.y, b.rotation, b.scaleX, b.scaleY);
        const int parent = data_->bones()[i].parent;
        // The parent's world transform must already be this pass's, so a parent needs a lower
        // index than its children. A negative parent marks a root.
        b.world = parent >= 0 ? bones_[static_cast<std::size_t>(parent)].world * local : local;
    }
}

// The result points into this skeleton's own vector and must not outlive it.
const Bone* Skeleton::findBone(const std::string& name) const {
    const int i = data_->findBone(name);
    return i >= 0 ? &bones_[static_cast<std::size_t>(i)] : nullptr;
}

const Slot* Skeleton::findSlot(const std::string& name) const {
    const int i = data_->findSlot(name);
    return i >= 0 ? &slots_[static_cast<std::size_t>(i)] : nullptr;
}

const RegionAttachment* Skeleton::attachmentOf(std::size_t slot) const {
    if (slot >= slots_.size() || slots_[slot].attachment.empty()) return nullptr;
    const auto& attachments = data_->slots()[slot].attachments;
    // Names are looked up among this slot's own attachments; an unknown one shows nothing, just as
    // an empty one does.
    const auto it = attachments.find(slots_[slot].attachment);
    return it == attachments.end() ? nullptr : &it->second;
}

bool Skeleton::attachmentCorners(std::size_t slot, Vec2 (&corners)[4]) const {
    const RegionAttachment* a = attachmentOf(slot);
    if (a == nullptr) return false;
    const std::size_t bone = static_cast<std::size_t>(data_->slots()[slot].bone);
    const AffineTransform t =
        bones_[bone].world * localTransform(a->x, a->y, a->rotation, a->scaleX, a->scaleY);
    // The region is centred on the attachment's origin: 40 x 20 spans -20 to 20 and -10 to 10.
    // When false is returned the corners are left unwritten.
    const float w = a->width * 0.5f;
    const float h = a->height * 0.5f;
    corners[0] = t.apply({-w, -h});
    corners[1] = t.apply({w, -h});
    corners[2] = t.apply({-w, h});
    corners[3] = t.apply({w, h});
    return true;
}

}  // namespace e2d
