// Scene transitions. A transition is itself the running scene while it plays:
// it draws the outgoing scene, then the incoming one, and when its time is up
// replaces itself by the incoming scene (see Director.h for the notification
// order). TransitionFade fades the outgoing scene into a colour over the first
// half of its duration and the incoming scene out of it over the second half.
//
// Reference counted; retains both scenes. Main thread only.
#pragma once

#include "engine2d/scene/Scene.h"

namespace e2d {

class TransitionScene : public Scene {
  public:
    Scene* getInScene() const { return in_; }
    Scene* getOutScene() const { return out_; }
    float getDuration() const { return duration_; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    void visit(RenderQueue& queue, const AffineTransform& parentTransform) override;

  protected:
    TransitionScene() = default;
    ~TransitionScene() override;
    bool initWithDuration(float duration, Scene* scene);
    // Progress 0..1 of the transition.
    float progress() const;
    virtual void drawTransition(RenderQueue& queue, const AffineTransform& transform);

  private:
    void finish();

    Scene* in_ = nullptr;
    Scene* out_ = nullptr;
    float duration_ = 0.0f;
    double elapsed_ = 0.0;
    bool finished_ = false;
};

class TransitionFade : public TransitionScene {
  public:
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);

  protected:
    void drawTransition(RenderQueue& queue, const AffineTransform& transform) override;

  private:
    TransitionFade() = default;
    ~TransitionFade() override;
    class LayerColor* overlay_ = nullptr;
};

}  // namespace e2d
