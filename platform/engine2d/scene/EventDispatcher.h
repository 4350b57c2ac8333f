// Routes touches and keys to listeners. Order: fixed-priority listeners below
// 0 (lowest first), then scene-graph listeners from the top-most drawn node
// down (for one node, the later registered first), then fixed priorities
// above 0. Scene-graph listeners are served only while their node is in the
// running scene and not paused.
//
// Touches: for each finger, one-by-one listeners first (a began finger is
// claimed by the listener whose onTouchBegan returns true; later phases go only
// to its claimers; a swallowing claimer keeps the finger from everyone after
// it), then all-at-once listeners get the fingers nobody swallowed. A listener
// that stops the event's propagation ends the dispatch.
//
// Listeners added or removed while dispatching take effect after it; a removed
// listener is never called again. Owned by the Director; main thread only.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine2d/scene/Event.h"
#include "engine2d/scene/EventListener.h"

namespace e2d {

class Node;

class EventDispatcher {
  public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority must not be 0 (0 is the scene-graph band).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    // While disabled (scene transitions), nothing is dispatched.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void dispatchTouchEvent(EventTouch& event);
    void dispatchKeyboardEvent(EventKeyboard& event);
    // To the wheel listeners in scene-graph order until one stops it.
    void dispatchMouseScrollEvent(EventMouseScroll& event);

    std::size_t listenerCount() const;

  private:
    std::vector<EventListener*> orderedListeners(EventListener::Type type);
    void flushPending();
    bool holds(const EventListener* listener) const;

    std::vector<EventListener*> listeners_;
    std::vector<EventListener*> toAdd_;
    int dispatching_ = 0;
    bool enabled_ = true;
    unsigned long long nextOrder_ = 0;
};

}  // namespace e2d
