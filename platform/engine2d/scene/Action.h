// Actions: timed changes of a node run by the ActionManager. `step(dt)`
// advances an action and returns the part of dt it did not use, so a Sequence
// hands the rest of a frame to its next action and loses no time between
// steps; under fixed steps an action of duration d finishes exactly on the
// step that reaches d. An action object runs on one node at a time.
//
// Composites (Sequence, Spawn, Repeat, RepeatForever) retain their parts. All
// actions are reference counted (create() returns them autoreleased); running
// one on a node hands it to the ActionManager. Main thread only.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine2d/base/Ref.h"

namespace e2d {

class Node;

class Action : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual bool isDone() const = 0;
    // Advances by dt; returns the time not used (0 while the action goes on).
    virtual float step(float dt) = 0;

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    Action() = default;
    ~Action() override;

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return duration_; }

  protected:
    float duration_ = 0.0f;
};

// An action spread over its duration; subclasses implement update(t) for the
// progress t from 0 to 1.
class ActionInterval : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    float step(float dt) override;
    virtual void update(float t) = 0;
    float getElapsed() const { return static_cast<float>(elapsed_); }

  protected:
    explicit ActionInterval(float duration);

  private:
    double elapsed_ = 0.0;
};

// An action that happens at once and uses no time.
class ActionInstant : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    float step(float dt) override;
    virtual void execute() = 0;

  private:
    bool done_ = false;
};

class Sequence : public FiniteTimeAction {
  public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return index_ >= actions_.size(); }
    float step(float dt) override;

  private:
    ~Sequence() override;
    std::vector<FiniteTimeAction*> actions_;
    std::size_t index_ = 0;
};

class Spawn : public FiniteTimeAction {
  public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;
    float step(float dt) override;

  private:
    ~Spawn() override;
    std::vector<FiniteTimeAction*> actions_;
};

class Repeat : public FiniteTimeAction {
  public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return done_ >= times_; }
    float step(float dt) override;

  private:
    ~Repeat() override;
    FiniteTimeAction* inner_ = nullptr;
    unsigned int times_ = 0;
    unsigned int done_ = 0;
};

class RepeatForever : public Action {
  public:
    static RepeatForever* create(FiniteTimeAction* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    float step(float dt) override;

  private:
    ~RepeatForever() override;
    FiniteTimeAction* inner_ = nullptr;
};

}  // namespace e2d
