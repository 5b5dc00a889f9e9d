#pragma once
// Runs actions on their targets every frame. Targets are not retained: a node
// removes its actions when it is cleaned up or destroyed. Actions are retained.
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();

    /// Starts action on target at once (retains the action).
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    /// Steps every action of every unpaused target by dt.
    void update(float dt);

private:
    struct Element {
        Node* target;
        std::vector<Action*> actions; ///< retained; null slots are removed entries
        bool paused = false;
        bool removed = false;
    };
    Element* find(const Node* target) const;
    void removeAt(Element* element, size_t index);
    void sweep();

    std::vector<Element*> mElements;
    std::unordered_map<const Node*, Element*> mByTarget;
    int mUpdateDepth = 0;
    bool mNeedsSweep = false;
};

} // namespace engine
