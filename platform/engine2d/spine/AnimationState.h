// Which animations play on a skeleton: numbered tracks, each with a current
// animation (looping or played once, then held on its last pose) and a queue
// of animations that follow it. `update(dt)` advances time and starts queued
// entries; `apply(skeleton)` poses the skeleton: set-up pose first, then each
// track in number order (a later track overrides what it keys).
//
// Keys: rotation adds to the set-up angle, translation to the set-up
// position, scale multiplies the set-up scale; values between keys are
// linear unless the earlier key is stepped (rotation takes the shorter way
// round). Colour keys replace the slot colour, attachment keys the shown
// attachment (stepped).
//
// Owned by one SkeletonAnimation (or a test); holds pointers into shared
// SkeletonData, which the owner keeps alive. Main thread only.
#pragma once

#include <deque>
#include <map>
#include <string>

#include "engine2d/spine/SkeletonData.h"

namespace e2d {

class Skeleton;

class AnimationState {
  public:
    explicit AnimationState(const SkeletonData* data) : data_(data) {}

    // False (and a log line) when the animation does not exist.
    bool setAnimation(int track, const std::string& name, bool loop);
    // Queues an animation after the track's last one. A positive delay
    // counts from the start of the entry before it; zero or less counts from
    // its end (its duration plus the delay). On an empty track it starts
    // after the delay from now.
    bool addAnimation(int track, const std::string& name, bool loop, float delay);
    void clearTrack(int track);
    void clearTracks();

    void update(float dt);
    void apply(Skeleton& skeleton) const;

    // The playing animation's name and time on a track (empty / 0 if none).
    std::string currentAnimation(int track) const;
    float trackTime(int track) const;
    bool isComplete(int track) const;

  private:
    struct Entry {
        const AnimationData* animation = nullptr;
        bool loop = false;
        float delay = 0;  // as given to addAnimation
        float time = 0;
    };
    struct Track {
        Entry current;
        bool playing = false;
        float waited = 0;  // time on an empty track towards the first queued entry
        std::deque<Entry> queue;
    };
    static void applyAnimation(const AnimationData& anim, float time, Skeleton& skeleton);

    const SkeletonData* data_;
    std::map<int, Track> tracks_;
};

}  // namespace e2d
