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
    using TargetMap = std::unordered_map<const Node*, Element*>;
    Element* find(const Node* target) const;
    void removeAt(Element* element, size_t index);
    void sweep();
    /// Forgets target's entry, keeping the map's node for the next target.
    void unmap(TargetMap::iterator it);

    std::vector<Element*> mElements;
    TargetMap mByTarget;
    // Targets come and go every frame (each hit's effects): their elements and map entries are kept for
    // the next ones rather than freed and allocated again.
    std::vector<Element*> mSpareElements;
    std::vector<TargetMap::node_type> mSpareEntries;
    int mUpdateDepth = 0;
    bool mNeedsSweep = false;
};

} // namespace engine
