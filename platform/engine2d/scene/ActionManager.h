// Runs the actions of every node. Each node's actions step in the order they
// were started; a finished action is stopped and released. The manager retains
// its actions but not their nodes: a node's destructor removes its actions, so
// actions live only as long as their node. While a node's actions step, the
// node is retained, so an action's callback may remove it safely.
//
// Owned by the Scheduler. Main thread only.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace e2d {

class Action;
class Node;

class ActionManager {
  public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

  private:
    struct Element {
        Node* target = nullptr;
        std::vector<Action*> actions;  // null = removed while stepping
        bool paused = false;
    };
    Element* find(const Node* target) const;
    void compact();

    std::vector<Element*> elements_;  // in the order targets got their first action
    std::unordered_map<const Node*, Element*> byTarget_;
    bool updating_ = false;
};

}  // namespace e2d
