// The per-frame scheduler: per-node update entries ordered by priority, keyed
// interval callbacks with repeat counts and delays, and a queue of functions
// posted from other threads to run on the main thread. Each frame it first
// steps the action manager, then the updates (lower priority first, equal
// priorities in scheduling order), then the timers, then the posted functions.
//
// Timers keep exact time under fixed steps: the time a step overshoots an
// interval is carried into the next one, and a step that covers several
// intervals fires the callback once for each.
//
// Entries scheduled or removed while the scheduler runs take effect safely:
// new entries run from the next frame, removed ones never run again.
//
// Owned by the Director. Main thread only, except `performFunctionInMainThread`.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace e2d {

class ActionManager;
class Node;

inline constexpr unsigned int kRepeatForever = 0xffffffffu;

class Scheduler {
  public:
    using Callback = std::function<void(float)>;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void update(float dt);

    void scheduleUpdate(Node* target, int priority, bool paused);
    void unscheduleUpdate(Node* target);

    // Replaces an existing timer with the same target and key.
    void schedule(Callback callback, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, void* target) const;
    // Removes the updates and timers of one target.
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Any thread: runs fn on the main thread during the next update.
    void performFunctionInMainThread(std::function<void()> fn);

    // Multiplies every dt (1 = real time).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    ActionManager& actionManager() { return *actions_; }

  private:
    struct UpdateEntry {
        Node* target;
        int priority;
        bool paused;
        bool dead;
    };
    struct Timer {
        void* target;
        std::string key;
        Callback callback;
        double interval;
        double delay;
        double elapsed;
        unsigned int repeat;
        unsigned int fired;
        bool useDelay;
        bool paused;
        bool dead;
    };
    void fireTimer(Timer& timer, float dt);
    void insertUpdate(std::unique_ptr<UpdateEntry> entry);
    void compact();

    std::unique_ptr<ActionManager> actions_;
    std::vector<std::unique_ptr<UpdateEntry>> updates_;
    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<std::unique_ptr<UpdateEntry>> pendingUpdates_;
    std::vector<std::unique_ptr<Timer>> pendingTimers_;
    std::vector<void*> pausedTargets_;
    bool updating_ = false;
    float timeScale_ = 1.0f;

    std::mutex functionsMutex_;
    std::vector<std::function<void()>> functions_;
};

}  // namespace e2d
