// A node that plays named animations of a skeleton: each frame it advances
// its AnimationState, poses its Skeleton and draws every slot's region
// attachment from the atlas as a textured quad, in slot order, tinted by the
// slot colour and the node's colour and opacity. The skeleton's origin is the
// node's position; the node's anchor and content size do not move it.
//
// Several nodes can play one loaded skeleton: the node retains the shared
// SkeletonData and Atlas and keeps only its pose and tracks.
//
// Reference counted. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine2d/scene/Node.h"
#include "engine2d/spine/AnimationState.h"
#include "engine2d/spine/Skeleton.h"

namespace e2d {

class SkeletonAnimation : public Node {
  public:
    // Loads both files (without any cache); null when either cannot be read.
    static SkeletonAnimation* createWithFile(const std::string& skeletonFile,
                                             const std::string& atlasFile, float scale = 1.0f);
    // Plays already loaded, shared data.
    static SkeletonAnimation* createWithData(SkeletonData* data, Atlas* atlas);

    bool setAnimation(int track, const std::string& name, bool loop);
    bool addAnimation(int track, const std::string& name, bool loop, float delay = 0.0f);
    void clearTracks() { state_->clearTracks(); }
    void clearTrack(int track) { state_->clearTrack(track); }
    // Back to the set-up pose; the tracks are cleared so that it stays.
    void setToSetupPose();
    // Time runs this much faster (1 normal).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    Skeleton& getSkeleton() { return *skeleton_; }
    AnimationState& getState() { return *state_; }
    SkeletonData* getSkeletonData() const { return data_; }
    Atlas* getAtlas() const { return atlas_; }
    // Advances the animation by dt and poses the skeleton (what update does
    // each frame while the node runs).
    void advance(float dt);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(RenderQueue& queue, const AffineTransform& transform) override;

  protected:
    SkeletonAnimation() = default;
    ~SkeletonAnimation() override;

  private:
    bool initWithData(SkeletonData* data, Atlas* atlas);

    SkeletonData* data_ = nullptr;
    Atlas* atlas_ = nullptr;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    float timeScale_ = 1.0f;
};

}  // namespace e2d
