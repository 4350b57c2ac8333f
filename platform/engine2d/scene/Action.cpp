/*
 * Advances actions by time steps: step() takes what it needs of dt and hands back the rest, which
 * sequences and repeats pass on to the next part or run. An action must be started with
 * startWithTarget() before it is stepped, and starting it again rewinds it. Composites drive their
 * parts through the same cycle of start, step, isDone and stop that their own caller uses on them.
 * That cycle hangs on target_: stop() nulls it, and the composites read a null target as stopped
 * or finished.
 */
#include "engine2d/scene/Action.h"

#include <algorithm>

#include "engine2d/scene/Node.h"

namespace e2d {
namespace {

// Fixed steps of 1/60 s do not add up exactly in floating point; an interval
// this close to its end counts as finished.
constexpr double kEpsilon = 1e-6;

// Drops null entries first, so loops over a composite's parts need no null checks, then takes one
// reference per entry. The destructors release once per entry, so an action listed twice stays
// balanced.
template <typename T>
void retainAll(std::vector<T*>& list) {
    std::erase(list, nullptr);
    for (T* a : list) a->retain();
}

}  // namespace

Action::~Action() = default;

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

// originalTarget_ stays set, which lets ActionManager::removeAction() still find the element of an
// action that was stopped.
void Action::stop() { target_ = nullptr; }

ActionInterval::ActionInterval(float duration) { duration_ = std::max(0.0f, duration); }

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
}

bool ActionInterval::isDone() const { return elapsed_ + kEpsilon >= double{duration_}; }

// The last step passes exactly 1 to update(), whether the time overshoots or falls short by up to
// kEpsilon; in the second case max() keeps the unused time from going negative. With a duration of
// 0.1 and 0.08 elapsed, a dt of 0.05 gives update(1) and returns about 0.03.
float ActionInterval::step(float dt) {
    elapsed_ += double{std::max(0.0f, dt)};
    const double duration = duration_;
    const bool done = isDone();
    const double t = done || duration <= 0.0 ? 1.0 : elapsed_ / duration;
    update(static_cast<float>(t));
    return done ? static_cast<float>(std::max(0.0, elapsed_ - duration)) : 0.0f;
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

float ActionInstant::step(float dt) {
    if (!done_) {
        // Set before execute(), so a callback that leads back into step() does not run the action
        // twice.
        done_ = true;
        execute();
    }
    return dt;
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* sequence = new Sequence();
    sequence->actions_ = actions;
    retainAll(sequence->actions_);
    // step() does not rely on this sum, it goes by each part's isDone(). An enclosing composite
    // reads it, as RepeatForever does to spot a zero-length body.
    for (FiniteTimeAction* a : sequence->actions_) sequence->duration_ += a->getDuration();
    sequence->autorelease();
    return sequence;
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : actions_) a->release();
}

void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    index_ = 0;
    if (!actions_.empty()) actions_[0]->startWithTarget(target);
}

void Sequence::stop() {
    if (index_ < actions_.size()) actions_[index_]->stop();
    Action::stop();
}

float Sequence::step(float dt) {
    // A part's callback can give up the last outside reference to this sequence, and the loop
    // reads its members afterwards.
    RefGuard<Sequence> keep(this);
    float remaining = dt;
    while (index_ < actions_.size()) {
        FiniteTimeAction* current = actions_[index_];
        remaining = current->step(remaining);
        if (!current->isDone()) return 0.0f;
        current->stop();
        ++index_;
        if (index_ < actions_.size() && target_ != nullptr) {
            // Started only now, so the part reads the node's state as the previous part left it.
            actions_[index_]->startWithTarget(target_);
        } else if (target_ == nullptr) {
            index_ = actions_.size();  // stopped from inside a callback
        }
    }
    return remaining;
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    auto* spawn = new Spawn();
    spawn->actions_ = actions;
    retainAll(spawn->actions_);
    for (FiniteTimeAction* a : spawn->actions_) {
        spawn->duration_ = std::max(spawn->duration_, a->getDuration());
    }
    spawn->autorelease();
    return spawn;
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : actions_) a->release();
}

void Spawn::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    for (FiniteTimeAction* a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    for (FiniteTimeAction* a : actions_) {
        if (a->getTarget() != nullptr) a->stop();
    }
    Action::stop();
}

// A null target marks a part as ended, so each part that finishes in step() has to be stopped
// there. An empty spawn is done at once.
bool Spawn::isDone() const {
    return std::all_of(actions_.begin(), actions_.end(),
                       [](const FiniteTimeAction* a) { return a->getTarget() == nullptr; });
}

float Spawn::step(float dt) {
    RefGuard<Spawn> keep(this);
    float leftover = dt;
    for (FiniteTimeAction* a : actions_) {
        // Ended on an earlier step, or stopped by the callback of a part before it in this loop.
        if (a->getTarget() == nullptr) continue;
        const float rest = a->step(dt);
        if (a->isDone()) {
            a->stop();
            leftover = std::min(leftover, rest);
        } else {
            leftover = 0.0f;
        }
    }
    return isDone() ? leftover : 0.0f;
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    if (action == nullptr) return nullptr;
    auto* repeat = new Repeat();
    repeat->inner_ = action;
    action->retain();
    repeat->times_ = times;
    repeat->duration_ = action->getDuration() * static_cast<float>(times);
    repeat->autorelease();
    return repeat;
}

Repeat::~Repeat() { inner_->release(); }

void Repeat::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = 0;
    // With times_ at 0 the inner action is not started, and isDone() is true from the outset.
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (inner_->getTarget() != nullptr) inner_->stop();
    Action::stop();
}

float Repeat::step(float dt) {
    RefGuard<Repeat> keep(this);
    float remaining = dt;
    while (done_ < times_) {
        remaining = inner_->step(remaining);
        if (!inner_->isDone()) return 0.0f;
        inner_->stop();
        ++done_;
        if (done_ < times_ && target_ != nullptr) inner_->startWithTarget(target_);
    }
    return remaining;
}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (action == nullptr) return nullptr;
    auto* repeat = new RepeatForever();
    repeat->inner_ = action;
    action->retain();
    repeat->autorelease();
    return repeat;
}

RepeatForever::~RepeatForever() { inner_->release(); }

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_->getTarget() != nullptr) inner_->stop();
    Action::stop();
}

float RepeatForever::step(float dt) {
    RefGuard<RepeatForever> keep(this);
    float remaining = dt;
    for (;;) {
        remaining = inner_->step(remaining);
        // A null target here means a callback stopped this action, and there is no node left to
        // restart the inner one on.
        if (!inner_->isDone() || target_ == nullptr) return 0.0f;
        inner_->stop();
        // Restarted even when no time is left, so that the next frame steps a fresh run.
        inner_->startWithTarget(target_);
        // A zero-length body runs once per frame rather than forever.
        if (inner_->getDuration() <= 0.0f || remaining <= 0.0f) return 0.0f;
    }
}

}  // namespace e2d
