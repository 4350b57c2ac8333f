/*
 * Keeps one element per node that has actions, looked up through byTarget_ and stepped in the
 * order of elements_. Removing an action nulls its slot and releases it; compact() drops null
 * slots and empty elements later. While update() runs, updating_ holds compaction back, so
 * callbacks can add and remove actions without shifting the indices in use. Code that walks an
 * action list therefore has to expect null slots.
 */
#include "engine2d/scene/ActionManager.h"

#include <algorithm>

#include "engine2d/scene/Action.h"
#include "engine2d/scene/Node.h"

namespace e2d {

ActionManager::~ActionManager() {
    removeAllActions();
    compact();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (action == nullptr || target == nullptr) return;
    Element* element = find(target);
    if (element == nullptr) {
        element = new Element();
        element->target = target;
        // The argument counts only when this call creates the element; a node that already has one
        // keeps its present state.
        element->paused = paused;
        elements_.push_back(element);
        byTarget_[target] = element;
    }
    // This reference belongs to the slot, so code that nulls the slot must also release the
    // action.
    action->retain();
    element->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (action == nullptr) return;
    Element* element = find(action->getOriginalTarget());
    if (element == nullptr) return;
    for (Action*& slot : element->actions) {
        if (slot == action) {
            slot = nullptr;
            action->release();
            break;
        }
    }
    if (!updating_) compact();
}

// Removes only the first match in start order; later actions with the same tag go on.
void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = find(target);
    if (element == nullptr) return;
    for (Action*& slot : element->actions) {
        if (slot != nullptr && slot->getTag() == tag) {
            Action* action = slot;
            // Cleared before the release, so code run by the action's destruction finds no pointer
            // to it in this slot.
            slot = nullptr;
            action->release();
            break;
        }
    }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (element == nullptr) return;
    for (Action*& slot : element->actions) {
        if (slot != nullptr) {
            Action* action = slot;
            slot = nullptr;
            action->release();
        }
    }
    if (!updating_) compact();
}

void ActionManager::removeAllActions() {
    for (Element* element : elements_) removeAllActionsFromTarget(element->target);
}

// The result carries no reference of its own: a caller that keeps it beyond the action's end must
// retain it.
Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* element = find(target);
    if (element == nullptr) return nullptr;
    for (Action* action : element->actions) {
        if (action != nullptr && action->getTag() == tag) return action;
    }
    return nullptr;
}

// Paused actions count too, and a composite counts as one whatever its number of parts.
std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* element = find(target);
    if (element == nullptr) return 0;
    return static_cast<std::size_t>(std::count_if(element->actions.begin(), element->actions.end(),
                                                  [](Action* a) { return a != nullptr; }));
}

// The flag lives in the element, so pausing a node without actions records nothing, and the pause
// is lost once the node's last action is compacted away.
void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Targets and actions added while stepping start on the next frame.
    const std::size_t elementCount = elements_.size();
    for (std::size_t i = 0; i < elementCount; ++i) {
        Element* element = elements_[i];
        if (element->paused || element->target == nullptr) continue;
        Node* target = element->target;
        // Actions hold plain pointers to the node, so it has to outlive the whole inner loop and
        // not just the step that removes it.
        target->retain();
        // Counted on reaching the element, so actions appended by its own callbacks wait for the
        // next frame. Indexing is needed because such an append may reallocate the vector.
        const std::size_t actionCount = element->actions.size();
        for (std::size_t j = 0; j < actionCount; ++j) {
            Action* action = element->actions[j];
            if (action == nullptr) continue;
            // Without this reference, a callback that removes the action could delete it in the
            // middle of its own step().
            action->retain();
            action->step(dt);
            // The step may have removed the action (a callback stopping it).
            if (element->actions[j] == action && action->isDone()) {
                action->stop();
                element->actions[j] = nullptr;
                action->release();
            }
            action->release();
        }
        target->release();  // may delete the node, which clears its element
    }
    updating_ = false;
    compact();
}

// Must not run while update() is stepping, as it shifts slots and deletes elements that the loops
// there still use. Nulls go first, so an element whose last actions were removed tests as empty.
void ActionManager::compact() {
    for (Element* element : elements_) {
        std::erase(element->actions, nullptr);
    }
    std::erase_if(elements_, [this](Element* element) {
        if (!element->actions.empty()) return false;
        // Only the address serves as the key; the node itself may already be gone and is not read.
        byTarget_.erase(element->target);
        delete element;
        return true;
    });
}

}  // namespace e2d
