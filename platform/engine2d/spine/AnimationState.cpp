/*
 * Turns stored keyframes into a pose in two separate steps. The update step only moves clocks and
 * swaps queued entries in, touching no skeleton; the apply step only reads those clocks and writes
 * bones and slots. Between the two, an entry's time is kept raw, past its duration if need be,
 * because queue hand-over compares it with start times; wrapping or clamping happens on a copy
 * while posing. Both steps share the track map, whose ascending order decides which track wins.
 */
#include "engine2d/spine/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "engine2d/spine/Skeleton.h"

namespace e2d {
namespace {

// Index of the last key at or before t, or -1 when t is before the first.
template <typename Key>
long keyBefore(const std::vector<Key>& keys, float t) {
    // Keys must be sorted by time. The search finds the first key strictly later than t, so among
    // keys with equal times the last one counts. With keys at 0, 0.5 and 1, t = 0.5 finds index 2
    // and returns 1.
    const auto it = std::upper_bound(keys.begin(), keys.end(), t,
                                     [](float time, const Key& k) { return time < k.time; });
    return static_cast<long>(it - keys.begin()) - 1;
}

// The interpolation weight towards the key after i, and its index.
template <typename Key>
bool segment(const std::vector<Key>& keys, float t, std::size_t& i, std::size_t& j, float& w) {
    // False means the timeline has no keys, and callers then leave the value as it is.
    if (keys.empty()) return false;
    const long before = keyBefore(keys, t);
    // Before the first key its value is held: both indices are 0 and the weight is 0.
    if (before < 0) {
        i = j = 0;
        w = 0;
        return true;
    }
    i = static_cast<std::size_t>(before);
    // Past the last key j falls back to i, which holds the last value.
    j = std::min(i + 1, keys.size() - 1);
    // The time comparison keeps the division below from a span of zero. Keys at 0.5 and 1 with t =
    // 0.75 give a weight of 0.5.
    if (j == i || keys[i].curve == CurveType::Stepped || keys[j].time <= keys[i].time) {
        w = 0;
    } else {
        w = (t - keys[i].time) / (keys[j].time - keys[i].time);
    }
    return true;
}

float lerp(float a, float b, float w) { return a + (b - a) * w; }

}  // namespace

bool AnimationState::setAnimation(int track, const std::string& name, bool loop) {
    // Looked up before the track is touched, so an unknown name neither creates a track nor
    // disturbs what is playing.
    const AnimationData* anim = data_->findAnimation(name);
    if (anim == nullptr) {
        JLOG_WARN("spine", "no animation %s", name.c_str());
        return false;
    }
    Track& t = tracks_[track];
    t.current = Entry{anim, loop, 0, 0};
    t.playing = true;
    t.waited = 0;
    t.queue.clear();
    return true;
}

bool AnimationState::addAnimation(int track, const std::string& name, bool loop, float delay) {
    const AnimationData* anim = data_->findAnimation(name);
    if (anim == nullptr) {
        JLOG_WARN("spine", "no animation %s", name.c_str());
        return false;
    }
    tracks_[track].queue.push_back(Entry{anim, loop, delay, 0});
    return true;
}

void AnimationState::clearTrack(int track) { tracks_.erase(track); }

void AnimationState::clearTracks() { tracks_.clear(); }

void AnimationState::update(float dt) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0)) return;
    for (auto& [number, t] : tracks_) {
        if (!t.playing) {
            if (t.queue.empty()) continue;
            t.waited += dt;
            // Nothing precedes this entry, so a negative delay has no end to count back from and
            // means starting at once.
            const float wait = std::max(0.0f, t.queue.front().delay);
            if (t.waited < wait) continue;
            t.current = t.queue.front();
            // Time past the delay goes to the new entry: a delay of 0.5 after steps of 0.4 and 0.2
            // starts it at 0.1.
            t.current.time = t.waited - wait;
            t.queue.pop_front();
            t.playing = true;
            t.waited = 0;
        } else {
            t.current.time += dt;
        }
        // Hand over to queued entries whose start has come, keeping spare time.
        while (!t.queue.empty()) {
            // A reference into the queue, so it must be copied into current before pop_front. The
            // loop lets one long step pass through several short entries.
            const Entry& next = t.queue.front();
            const float start = next.delay > 0
                                    ? next.delay
                                    : std::max(0.0f, t.current.animation->duration + next.delay);
            if (t.current.time < start) break;
            const float spare = t.current.time - start;
            t.current = next;
            t.current.time = spare;
            t.queue.pop_front();
        }
    }
}

void AnimationState::apply(Skeleton& skeleton) const {
    // Keyed values are computed from the set-up pose, and unkeyed ones must not keep what an
    // earlier animation left, so each call starts afresh.
    skeleton.setToSetupPose();
    for (const auto& [number, t] : tracks_) {
        if (!t.playing || t.current.animation == nullptr) continue;
        const float duration = t.current.animation->duration;
        float time = t.current.time;
        // A zero duration would make fmod return NaN, so such a loop is held at its end instead.
        if (t.current.loop && duration > 0) {
            time = std::fmod(time, duration);
        } else {
            time = std::min(time, duration);
        }
        applyAnimation(*t.current.animation, time, skeleton);
    }
    // Once, after the last track, since tracks write only local values.
    skeleton.updateWorldTransform();
}

void AnimationState::applyAnimation(const AnimationData& anim, float time, Skeleton& skeleton) {
    const SkeletonData& data = *skeleton.data();
    std::size_t i = 0, j = 0;
    float w = 0;
    for (const BoneTimelines& tl : anim.bones) {
        Bone& bone = skeleton.bones()[static_cast<std::size_t>(tl.bone)];
        const BoneData& setup = data.bones()[static_cast<std::size_t>(tl.bone)];
        if (segment(tl.rotate, time, i, j, w)) {
            float delta = tl.rotate[j].a - tl.rotate[i].a;
            // Brings the difference into -180 to 180. From 350 to 10 it is -340, which rounds to
            // -1 turn and becomes 20, so half way the angle is 360, not 180.
            delta -= 360.0f * std::round(delta / 360.0f);
            bone.rotation = setup.rotation + tl.rotate[i].a + delta * w;
        }
        if (segment(tl.translate, time, i, j, w)) {
            bone.x = setup.x + lerp(tl.translate[i].a, tl.translate[j].a, w);
            bone.y = setup.y + lerp(tl.translate[i].b, tl.translate[j].b, w);
        }
        if (segment(tl.scale, time, i, j, w)) {
            bone.scaleX = setup.scaleX * lerp(tl.scale[i].a, tl.scale[j].a, w);
            bone.scaleY = setup.scaleY * lerp(tl.scale[i].b, tl.scale[j].b, w);
        }
    }
    for (const SlotTimelines& tl : anim.slots) {
        Slot& slot = skeleton.slots()[static_cast<std::size_t>(tl.slot)];
        if (segment(tl.color, time, i, j, w)) {
            const Color4F8& a = tl.color[i].color;
            const Color4F8& b = tl.color[j].color;
            slot.color = Color4F8{lerp(a.r, b.r, w), lerp(a.g, b.g, w), lerp(a.b, b.b, w),
                                  lerp(a.a, b.a, w)};
        }
        // Names cannot be blended, so the last key passed applies; before the first, the slot
        // keeps what set-up or a lower track gave it.
        const long k = keyBefore(tl.attachment, time);
        if (k >= 0) slot.attachment = tl.attachment[static_cast<std::size_t>(k)].name;
    }
}

std::string AnimationState::currentAnimation(int track) const {
    const auto it = tracks_.find(track);
    if (it == tracks_.end() || !it->second.playing) return {};
    // A playing track has a non-null animation, since unknown names are refused before an entry is
    // made.
    return it->second.current.animation->name;
}

// The raw clock: a one-second loop reports 1.25 while it is posed at 0.25.
float AnimationState::trackTime(int track) const {
    const auto it = tracks_.find(track);
    return it == tracks_.end() || !it->second.playing ? 0.0f : it->second.current.time;
}

bool AnimationState::isComplete(int track) const {
    const auto it = tracks_.find(track);
    if (it == tracks_.end() || !it->second.playing) return false;
    const Entry& e = it->second.current;
    return !e.loop && e.time >= e.animation->duration;
}

}  // namespace e2d
