// Event listeners: one-by-one touch listeners (each finger claimed by
// onTouchBegan returning true; with swallowing, a claimed finger reaches no
// other listener), all-at-once touch listeners (every unclaimed finger of an
// event at once) and keyboard listeners.
//
// A listener is registered with the EventDispatcher, either at scene-graph
// priority (bound to a node: served while the node runs, top-most drawn node
// first) or at a fixed priority. Disabled listeners are skipped. Reference
// counted; the dispatcher retains what it holds. Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "engine2d/base/Ref.h"
#include "engine2d/scene/Event.h"

namespace e2d {

class Node;

class EventListener : public Ref {
  public:
    enum class Type { TouchOneByOne, TouchAllAtOnce, Keyboard, MouseScroll };

    Type getType() const { return type_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isRegistered() const { return registered_; }
    Node* getAssociatedNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    bool isPaused() const { return paused_; }

  protected:
    explicit EventListener(Type type) : type_(type) {}

  private:
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    bool paused_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    unsigned long long order_ = 0;
};

class EventListenerTouchOneByOne : public EventListener {
  public:
    static EventListenerTouchOneByOne* create();
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

  private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    bool swallow_ = false;
    std::vector<Touch*> claimed_;  // not retained: touches outlive their claims
};

class EventListenerTouchAllAtOnce : public EventListener {
  public:
    static EventListenerTouchAllAtOnce* create();

    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;

  private:
    EventListenerTouchAllAtOnce() : EventListener(Type::TouchAllAtOnce) {}
};

class EventListenerKeyboard : public EventListener {
  public:
    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

  private:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

// The mouse wheel; a handler that uses the turn stops the event.
class EventListenerMouseScroll : public EventListener {
  public:
    static EventListenerMouseScroll* create();

    std::function<void(EventMouseScroll*)> onScroll;

  private:
    EventListenerMouseScroll() : EventListener(Type::MouseScroll) {}
};

}  // namespace e2d
