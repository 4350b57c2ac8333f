/*
 * Runs node updates, timers and posted functions once a frame while letting callbacks change the
 * schedule. During a pass, removal only sets a dead flag and new entries wait in pending lists, so
 * the live lists keep their size and order. `compact` then erases the dead and merges the pending;
 * outside a pass, removals call it at once. Pausing is kept both as a flag on each entry and as a
 * list of targets, which lets a timer added later start paused. Only the posted functions are
 * guarded by the mutex.
 */
#include "engine2d/scene/Scheduler.h"

#include <algorithm>

#include "engine2d/scene/ActionManager.h"
#include "engine2d/scene/Node.h"

namespace e2d {
namespace {

// Float steps of 1/60 s do not add up exactly; a timer fires when it is this
// close to its interval.
constexpr double kEpsilon = 1e-6;

// Marking instead of erasing also keeps a timer's callback object alive while that callback
// unschedules its own timer.
template <typename Entries, typename Pred>
void markDead(Entries& entries, Pred pred) {
    for (auto& entry : entries) {
        if (!entry->dead && pred(*entry)) entry->dead = true;
    }
}

}  // namespace

Scheduler::Scheduler() : actions_(std::make_unique<ActionManager>()) {}

// Defined here, where `ActionManager` is a complete type, as the `unique_ptr` member needs to
// delete it.
Scheduler::~Scheduler() = default;

// Needs `updates_` already sorted. `upper_bound` puts an entry after those of equal priority: with
// -1, 5, 5 in the list, a new 5 goes last and a new 0 goes second.
void Scheduler::insertUpdate(std::unique_ptr<UpdateEntry> entry) {
    auto pos = std::upper_bound(
        updates_.begin(), updates_.end(), entry->priority,
        [](int priority, const std::unique_ptr<UpdateEntry>& e) { return priority < e->priority; });
    updates_.insert(pos, std::move(entry));
}

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused) {
    // Leaves at most one live entry per target, so scheduling again replaces the priority and
    // moves the node behind its equals.
    unscheduleUpdate(target);
    auto entry = std::make_unique<UpdateEntry>(UpdateEntry{target, priority, paused, false});
    if (updating_) {
        pendingUpdates_.push_back(std::move(entry));
    } else {
        insertUpdate(std::move(entry));
    }
}

void Scheduler::unscheduleUpdate(Node* target) {
    auto match = [target](const UpdateEntry& e) { return e.target == target; };
    markDead(updates_, match);
    markDead(pendingUpdates_, match);
    if (!updating_) compact();
}

// Negative intervals and delays become 0. `repeat` counts the runs after the first, so 2 gives
// three runs. The timer starts paused if the caller asks for it or the target is on the paused
// list.
void Scheduler::schedule(Callback callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    unschedule(key, target);
    auto timer = std::make_unique<Timer>(
        Timer{target, key, std::move(callback), std::max(0.0, double{interval}),
              std::max(0.0, double{delay}), 0.0, repeat, 0, delay > 0.0f,
              paused || isTargetPaused(target), false});
    if (updating_) {
        pendingTimers_.push_back(std::move(timer));
    } else {
        timers_.push_back(std::move(timer));
    }
}

void Scheduler::unschedule(const std::string& key, void* target) {
    auto match = [&](const Timer& t) { return t.target == target && t.key == key; };
    markDead(timers_, match);
    markDead(pendingTimers_, match);
    if (!updating_) compact();
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    auto match = [&](const std::unique_ptr<Timer>& t) {
        return !t->dead && t->target == target && t->key == key;
    };
    return std::any_of(timers_.begin(), timers_.end(), match) ||
           std::any_of(pendingTimers_.begin(), pendingTimers_.end(), match);
}

// Targets are compared by address and never dereferenced here. For a node the pointer must be its
// `Node` address, or its update entry will not match.
void Scheduler::unscheduleAllForTarget(void* target) {
    // The target may be about to die; a later object at its address starts unpaused.
    std::erase(pausedTargets_, target);
    markDead(updates_, [target](const UpdateEntry& e) { return e.target == target; });
    markDead(pendingUpdates_, [target](const UpdateEntry& e) { return e.target == target; });
    markDead(timers_, [target](const Timer& t) { return t.target == target; });
    markDead(pendingTimers_, [target](const Timer& t) { return t.target == target; });
    if (!updating_) compact();
}

void Scheduler::unscheduleAll() {
    pausedTargets_.clear();
    markDead(updates_, [](const UpdateEntry&) { return true; });
    markDead(pendingUpdates_, [](const UpdateEntry&) { return true; });
    markDead(timers_, [](const Timer&) { return true; });
    markDead(pendingTimers_, [](const Timer&) { return true; });
    if (!updating_) compact();
}

// The pending lists are covered too, since an entry scheduled earlier in this pass has not been
// merged yet. `update` tests the flag as it reaches each entry, so one still waiting its turn is
// skipped in the same frame.
void Scheduler::pauseTarget(void* target) {
    if (!isTargetPaused(target)) pausedTargets_.push_back(target);
    for (auto& e : updates_) {
        if (e->target == target) e->paused = true;
    }
    for (auto& e : pendingUpdates_) {
        if (e->target == target) e->paused = true;
    }
    for (auto& t : timers_) {
        if (t->target == target) t->paused = true;
    }
    for (auto& t : pendingTimers_) {
        if (t->target == target) t->paused = true;
    }
}

// Also starts entries that were scheduled with `paused` set, not just those stopped by
// `pauseTarget`.
void Scheduler::resumeTarget(void* target) {
    std::erase(pausedTargets_, target);
    for (auto& e : updates_) {
        if (e->target == target) e->paused = false;
    }
    for (auto& e : pendingUpdates_) {
        if (e->target == target) e->paused = false;
    }
    for (auto& t : timers_) {
        if (t->target == target) t->paused = false;
    }
    for (auto& t : pendingTimers_) {
        if (t->target == target) t->paused = false;
    }
}

bool Scheduler::isTargetPaused(void* target) const {
    return std::find(pausedTargets_.begin(), pausedTargets_.end(), target) != pausedTargets_.end();
}

void Scheduler::performFunctionInMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(functionsMutex_);
    functions_.push_back(std::move(fn));
}

// With interval 0.1 and steps of 0.25, the first step fires twice and leaves 0.05; the second
// reaches 0.30 and fires three times.
void Scheduler::fireTimer(Timer& timer, float dt) {
    const bool forever = timer.repeat == kRepeatForever;
    auto finished = [&] { return !forever && timer.fired > timer.repeat; };
    timer.elapsed += double{dt};
    if (timer.useDelay) {
        if (timer.elapsed + kEpsilon < timer.delay) return;
        // The delayed run counts towards `repeat`, and its overshoot goes to the interval. With
        // delay 0.2, interval 0.1 and a step of 0.25, the callback gets 0.2 and 0.05 stays in
        // `elapsed`.
        timer.elapsed -= timer.delay;
        timer.useDelay = false;
        ++timer.fired;
        timer.callback(static_cast<float>(timer.delay));
        if (finished()) {
            timer.dead = true;
            return;
        }
        if (timer.interval <= 0.0) return;  // the next run waits for the next frame
    }
    // A zero interval means once a frame with the frame's own dt; the loop below would never end
    // with it.
    if (timer.interval <= 0.0) {
        ++timer.fired;
        timer.elapsed = 0.0;
        timer.callback(dt);
        if (finished()) timer.dead = true;
        return;
    }
    // `dead` is tested on each turn so that a callback that unschedules its timer stops the
    // remaining catch-up runs.
    while (!timer.dead && timer.elapsed + kEpsilon >= timer.interval) {
        timer.elapsed -= timer.interval;
        ++timer.fired;
        timer.callback(static_cast<float>(timer.interval));
        if (finished()) timer.dead = true;
    }
}

void Scheduler::update(float rawDt) {
    const float dt = rawDt * timeScale_;
    // Set before the actions are stepped, so anything they schedule or remove is deferred as well.
    updating_ = true;
    actions_->update(dt);
    for (std::size_t i = 0; i < updates_.size(); ++i) {
        UpdateEntry& entry = *updates_[i];
        if (entry.dead || entry.paused) continue;
        // Held across the call so that a node can drop its other references inside its own update.
        RefGuard<Node> keep(entry.target);
        entry.target->update(dt);
    }
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        Timer& timer = *timers_[i];
        if (timer.dead || timer.paused) continue;
        fireTimer(timer, dt);
    }
    updating_ = false;
    compact();

    // The queue is swapped out under the lock and run without it, so a function may post another
    // without deadlock; that one runs in the next update. `updating_` is already false, so
    // schedule changes made here apply at once.
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(functionsMutex_);
        functions.swap(functions_);
    }
    for (auto& fn : functions) fn();
}

// Must not run during a pass, as it shifts the entries the loops index. Moved-from pending slots
// are null, so each pending list is cleared right after its merge.
void Scheduler::compact() {
    std::erase_if(updates_, [](const std::unique_ptr<UpdateEntry>& e) { return e->dead; });
    std::erase_if(timers_, [](const std::unique_ptr<Timer>& t) { return t->dead; });
    for (auto& entry : pendingUpdates_) {
        if (!entry->dead) insertUpdate(std::move(entry));
    }
    pendingUpdates_.clear();
    for (auto& timer : pendingTimers_) {
        if (!timer->dead) timers_.push_back(std::move(timer));
    }
    pendingTimers_.clear();
}

}  // namespace e2d
