/*
 * Keeps the registered listeners and hands input events to them in order: negative priorities,
 * then scene-graph listeners from the topmost node down, then positive priorities. Callbacks may
 * add, remove or pause listeners and even dispatch again. For that reason a dispatch works on a
 * retained snapshot, removal first only clears registered_, and additions made meanwhile wait in
 * toAdd_. dispatching_ counts the nesting, and flushPending() brings the lists up to date when the
 * outermost dispatch returns.
 */
#include "engine2d/scene/EventDispatcher.h"

// [SECTION] Registration  [SECTION] Order  [SECTION] Touch dispatch  [SECTION] Key dispatch

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include "base/Log.h"
#include "engine2d/scene/Director.h"
#include "engine2d/scene/Node.h"
#include "engine2d/scene/Scene.h"

namespace e2d {
namespace {

// Numbers the tree in drawing order, so a higher number lies on top. A parent comes after its
// children with negative z and before the others: leaf children with z -1, 0 and 2 get 0, 2 and 3,
// the parent gets 1. The children must be sorted by z, because the first loop stops at the first
// one that is not negative.
void collectDrawOrder(Node* node, std::unordered_map<const Node*, int>& order, int& counter) {
    const std::vector<Node*>& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        collectDrawOrder(children[i], order, counter);
    }
    order[node] = counter++;
    for (; i < children.size(); ++i) collectDrawOrder(children[i], order, counter);
}

bool isUnder(const Node* node, const Node* ancestor) {
    for (; node != nullptr; node = node->getParent()) {
        if (node == ancestor) return true;
    }
    return false;
}

}  // namespace

// [SECTION] Registration

bool EventDispatcher::holds(const EventListener* listener) const {
    // A listener removed during a dispatch stays in its list, with its reference, until
    // flushPending(); registered_ alone does not tell that, and adding it again blindly would list
    // it twice.
    return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end() ||
           std::find(toAdd_.begin(), toAdd_.end(), listener) != toAdd_.end();
}

EventDispatcher::~EventDispatcher() {
    for (EventListener* l : listeners_) {
        l->registered_ = false;
        l->release();
    }
    for (EventListener* l : toAdd_) {
        l->registered_ = false;
        l->release();
    }
}

// The listener starts paused when its node is not running, and then needs
// resumeEventListenersForTarget() before it hears anything. Each list entry owns one reference,
// dropped by flushPending() or the destructor.
void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (listener == nullptr || node == nullptr) return;
    if (listener->registered_) {
        JLOG_WARN("engine2d", "an event listener was registered twice; the second is ignored");
        return;
    }
    const bool held = holds(listener);
    listener->registered_ = true;
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    listener->paused_ = !node->isRunning();
    listener->order_ = nextOrder_++;
    if (held) return;  // removed and added again within one dispatch
    listener->retain();
    (dispatching_ > 0 ? toAdd_ : listeners_).push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (listener == nullptr) return;
    assert(priority != 0 && "priority 0 is the scene-graph band; use a node instead");
    if (listener->registered_) {
        JLOG_WARN("engine2d", "an event listener was registered twice; the second is ignored");
        return;
    }
    const bool held = holds(listener);
    listener->registered_ = true;
    listener->node_ = nullptr;
    // With asserts compiled out, 0 becomes 1 and so lands behind the scene graph.
    listener->fixedPriority_ = priority == 0 ? 1 : priority;
    listener->paused_ = false;
    listener->order_ = nextOrder_++;
    if (held) return;
    listener->retain();
    (dispatching_ > 0 ? toAdd_ : listeners_).push_back(listener);
}

// Marks the listener and lets the flush drop it. During a dispatch the flush waits, but the
// dispatch loops test registered_ before they call a listener, so a removed one is skipped.
void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener == nullptr || !listener->registered_) return;
    listener->registered_ = false;
    listener->node_ = nullptr;
    if (dispatching_ == 0) flushPending();
}

// The recursive form follows the parent chain as it is now, so it must run while the nodes are
// still attached. Fixed-priority listeners have no node and are left alone. node_ is cleared
// because registration takes no reference on the node.
void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    auto match = [&](EventListener* l) {
        return l->registered_ && l->node_ != nullptr &&
               (l->node_ == node || (recursive && isUnder(l->node_, node)));
    };
    for (auto* list : {&listeners_, &toAdd_}) {
        for (EventListener* l : *list) {
            if (match(l)) {
                l->registered_ = false;
                l->node_ = nullptr;
            }
        }
    }
    if (dispatching_ == 0) flushPending();
}

void EventDispatcher::removeAllEventListeners() {
    for (auto* list : {&listeners_, &toAdd_}) {
        for (EventListener* l : *list) {
            l->registered_ = false;
            l->node_ = nullptr;
        }
    }
    if (dispatching_ == 0) flushPending();
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    for (auto* list : {&listeners_, &toAdd_}) {
        for (EventListener* l : *list) {
            if (l->node_ != nullptr &&
                (l->node_ == node || (recursive && isUnder(l->node_, node)))) {
                l->paused_ = true;
            }
        }
    }
}

// paused_ is a flag and not a count, so one call undoes any number of pauses. Like a pause, it
// takes effect even in the middle of a dispatch, where the flag is tested again before each
// listener's turn.
void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    for (auto* list : {&listeners_, &toAdd_}) {
        for (EventListener* l : *list) {
            if (l->node_ != nullptr &&
                (l->node_ == node || (recursive && isUnder(l->node_, node)))) {
                l->paused_ = false;
            }
        }
    }
}

std::size_t EventDispatcher::listenerCount() const {
    std::size_t count = 0;
    for (const auto* list : {&listeners_, &toAdd_}) {
        count += static_cast<std::size_t>(std::count_if(
            list->begin(), list->end(), [](const EventListener* l) { return l->registered_; }));
    }
    return count;
}

// Must run only with dispatching_ at 0. The dead are released last: a release may destroy a
// listener together with its callbacks, and both lists are already consistent by then.
void EventDispatcher::flushPending() {
    std::vector<EventListener*> dead;
    std::erase_if(listeners_, [&](EventListener* l) {
        if (l->registered_) return false;
        dead.push_back(l);
        return true;
    });
    for (EventListener* l : toAdd_) {
        if (l->registered_) {
            listeners_.push_back(l);
        } else {
            dead.push_back(l);
        }
    }
    toAdd_.clear();
    for (EventListener* l : dead) {
        if (l->getType() == EventListener::Type::TouchOneByOne) {
            // Someone else may still hold the listener and register it again; old claims must not
            // come back with it.
            static_cast<EventListenerTouchOneByOne*>(l)->claimed_.clear();
        }
        l->release();
    }
}

// [SECTION] Order

std::vector<EventListener*> EventDispatcher::orderedListeners(EventListener::Type type) {
    // Rebuilds the draw order from the running scene for each call, so changes of z or parent
    // count from the next event on. A listener whose node is outside that scene or not running is
    // left out. Without a running scene only fixed priorities remain.
    std::unordered_map<const Node*, int> drawOrder;
    if (Scene* scene = Director::getInstance().getRunningScene()) {
        int counter = 0;
        collectDrawOrder(scene, drawOrder, counter);
    }
    struct Entry {
        EventListener* listener;
        int band;  // 0 fixed < 0, 1 scene graph, 2 fixed > 0
        long long key;
    };
    std::vector<Entry> entries;
    for (EventListener* l : listeners_) {
        if (l->getType() != type || !l->registered_) continue;
        if (l->node_ != nullptr) {
            auto it = drawOrder.find(l->node_);
            if (it == drawOrder.end() || !l->node_->isRunning()) continue;
            // Negated so that an ascending sort puts the topmost first: draw orders 1 and 3 give
            // keys -1 and -3, and -3 sorts ahead.
            entries.push_back({l, 1, -static_cast<long long>(it->second)});
        } else {
            entries.push_back({l, l->fixedPriority_ < 0 ? 0 : 2, l->fixedPriority_});
        }
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.band != b.band) return a.band < b.band;
        if (a.key != b.key) return a.key < b.key;
        // On a tie, for example two listeners on one node, the one registered later goes first.
        return a.listener->order_ > b.listener->order_;
    });
    std::vector<EventListener*> result;
    result.reserve(entries.size());
    for (const Entry& e : entries) result.push_back(e.listener);
    return result;
}

// [SECTION] Touch dispatch

void EventDispatcher::dispatchTouchEvent(EventTouch& event) {
    if (!enabled_) return;
    ++dispatching_;
    std::vector<EventListener*> oneByOne = orderedListeners(EventListener::Type::TouchOneByOne);
    std::vector<EventListener*> allAtOnce = orderedListeners(EventListener::Type::TouchAllAtOnce);
    for (EventListener* l : oneByOne) l->retain();
    for (EventListener* l : allAtOnce) l->retain();
    auto usable = [](const EventListener* l) {
        return l->registered_ && l->enabled_ && !l->paused_;
    };
    using Code = EventTouch::EventCode;
    const Code code = event.getEventCode();

    // Single-touch listeners come first; whatever they do not swallow is left here for the
    // all-at-once listeners. It is a separate copy, since the loop walks the event's own list
    // while entries are erased.
    std::vector<Touch*> remaining = event.getTouches();
    for (Touch* touch : event.getTouches()) {
        if (event.isStopped()) break;
        bool swallowed = false;
        for (EventListener* base : oneByOne) {
            if (!usable(base)) continue;
            auto* l = static_cast<EventListenerTouchOneByOne*>(base);
            auto claim = std::find(l->claimed_.begin(), l->claimed_.end(), touch);
            bool used = false;
            if (code == Code::Began) {
                if (l->onTouchBegan && l->onTouchBegan(touch, &event)) {
                    // The callback may have removed its own listener; it then gets no claim,
                    // though the touch still counts as used.
                    if (l->registered_) l->claimed_.push_back(touch);
                    used = true;
                }
            } else if (claim != l->claimed_.end()) {
                used = true;
                // Erased before the callback runs, as a callback that dispatches again can change
                // claimed_ and invalidate the iterator.
                if (code != Code::Moved) l->claimed_.erase(claim);
                if (code == Code::Moved && l->onTouchMoved) l->onTouchMoved(touch, &event);
                if (code == Code::Ended && l->onTouchEnded) l->onTouchEnded(touch, &event);
                if (code == Code::Cancelled && l->onTouchCancelled) {
                    l->onTouchCancelled(touch, &event);
                }
            }
            // Only a listener that used the touch can swallow it. With two fingers and the first
            // swallowed, the listeners further down do not see that finger, and the all-at-once
            // ones get a list of one.
            if (used && l->swallow_) swallowed = true;
            if (swallowed || event.isStopped()) break;
        }
        if (swallowed) std::erase(remaining, touch);
    }

    if (!event.isStopped() && !remaining.empty()) {
        for (EventListener* base : allAtOnce) {
            if (!usable(base)) continue;
            auto* l = static_cast<EventListenerTouchAllAtOnce*>(base);
            switch (code) {
                case Code::Began:
                    if (l->onTouchesBegan) l->onTouchesBegan(remaining, &event);
                    break;
                case Code::Moved:
                    if (l->onTouchesMoved) l->onTouchesMoved(remaining, &event);
                    break;
                case Code::Ended:
                    if (l->onTouchesEnded) l->onTouchesEnded(remaining, &event);
                    break;
                case Code::Cancelled:
                    if (l->onTouchesCancelled) l->onTouchesCancelled(remaining, &event);
                    break;
            }
            if (event.isStopped()) break;
        }
    }

    // A finished finger is forgotten by every listener, also those that were
    // disabled meanwhile, so a later touch at the same address is never
    // mistaken for it.
    if (code == Code::Ended || code == Code::Cancelled) {
        // Listeners in toAdd_ need no visit: they were in no snapshot and so hold no claims.
        for (EventListener* l : listeners_) {
            if (l->getType() != EventListener::Type::TouchOneByOne) continue;
            auto& claimed = static_cast<EventListenerTouchOneByOne*>(l)->claimed_;
            for (Touch* touch : event.getTouches()) std::erase(claimed, touch);
        }
    }
    // The lists still own a reference here, so removed listeners live until the flush, which reads
    // them.
    for (EventListener* l : oneByOne) l->release();
    for (EventListener* l : allAtOnce) l->release();
    if (--dispatching_ == 0) flushPending();
}

// [SECTION] Key dispatch

void EventDispatcher::dispatchKeyboardEvent(EventKeyboard& event) {
    // Key events have no claims or swallowing: usable listeners hear the key in order until one
    // calls stopPropagation().
    if (!enabled_) return;
    ++dispatching_;
    std::vector<EventListener*> listeners = orderedListeners(EventListener::Type::Keyboard);
    for (EventListener* l : listeners) l->retain();
    for (EventListener* base : listeners) {
        if (!base->registered_ || !base->enabled_ || base->paused_) continue;
        auto* l = static_cast<EventListenerKeyboard*>(base);
        if (event.isPressed()) {
            if (l->onKeyPressed) l->onKeyPressed(event.getKeyCode(), &event);
        } else if (l->onKeyReleased) {
            l->onKeyReleased(event.getKeyCode(), &event);
        }
        if (event.isStopped()) break;
    }
    for (EventListener* l : listeners) l->release();
    if (--dispatching_ == 0) flushPending();
}

// Follows the same pattern as keys. The event's location is not compared with any node, so a
// callback must decide itself whether the wheel turned over its area.
void EventDispatcher::dispatchMouseScrollEvent(EventMouseScroll& event) {
    if (!enabled_) return;
    ++dispatching_;
    std::vector<EventListener*> listeners = orderedListeners(EventListener::Type::MouseScroll);
    for (EventListener* l : listeners) l->retain();
    for (EventListener* base : listeners) {
        if (!base->registered_ || !base->enabled_ || base->paused_) continue;
        auto* l = static_cast<EventListenerMouseScroll*>(base);
        if (l->onScroll) l->onScroll(&event);
        if (event.isStopped()) break;
    }
    for (EventListener* l : listeners) l->release();
    if (--dispatching_ == 0) flushPending();
}

}  // namespace e2d
