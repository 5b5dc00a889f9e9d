#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"

namespace engine {

// Removal only nulls the slot or marks the element; sweep() compacts at the
// start and end of an update, so actions and callbacks may stop anything
// (their own action included) or destroy targets, and mass removal stays linear.

ActionManager::ActionManager() = default;

ActionManager::~ActionManager()
{
    removeAllActions();
    for (Element* e : mElements)
        delete e;
    for (Element* e : mSpareElements)
        delete e;
}

void ActionManager::unmap(TargetMap::iterator it)
{
    mSpareEntries.push_back(mByTarget.extract(it));
}

ActionManager::Element* ActionManager::find(const Node* target) const
{
    auto it = mByTarget.find(target);
    return it == mByTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target) return;
    Element* e = find(target);
    if (!e) {
        if (mSpareElements.empty()) {
            e = new Element{target, {}, paused};
        } else {
            e = mSpareElements.back();
            mSpareElements.pop_back();
            e->target = target;
            e->paused = paused;
            e->removed = false;
        }
        mElements.push_back(e);
        if (mSpareEntries.empty()) {
            mByTarget[target] = e;
        } else {
            TargetMap::node_type entry = std::move(mSpareEntries.back());
            mSpareEntries.pop_back();
            entry.key() = target;
            entry.mapped() = e;
            mByTarget.insert(std::move(entry));
        }
    }
    action->retain();
    e->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAt(Element* e, size_t index)
{
    Action* action = e->actions[index];
    if (!action) return;
    // The slot is cleared before stop(), so a removal made from inside it finds nothing to stop or
    // release twice.
    e->actions[index] = nullptr;
    mNeedsSweep = true;
    action->stop();
    action->release();
}

void ActionManager::removeAllActions()
{
    // Walks a copy, since a stop() may add elements and make mElements reallocate.
    for (Element* e : std::vector<Element*>(mElements))
        if (!e->removed) removeAllActionsFromTarget(e->target);
    sweep();
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    auto it = mByTarget.find(target);
    if (it == mByTarget.end()) return;
    Element* e = it->second;
    unmap(it);
    e->removed = true;
    mNeedsSweep = true;
    for (size_t i = 0; i < e->actions.size(); ++i)
        removeAt(e, i);
}

void ActionManager::removeAction(Action* action)
{
    if (!action) return;
    for (Element* e : mElements) {
        if (e->removed) continue;
        auto it = std::find(e->actions.begin(), e->actions.end(), action);
        if (it != e->actions.end()) {
            removeAt(e, static_cast<size_t>(it - e->actions.begin()));
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    Element* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i] && e->actions[i]->getTag() == tag) {
            removeAt(e, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target)
{
    Element* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i] && e->actions[i]->getTag() == tag) removeAt(e, i);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    Element* e = find(target);
    if (!e) return nullptr;
    for (Action* a : e->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    Element* e = find(target);
    if (!e) return 0;
    return static_cast<size_t>(
        std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a; }));
}

void ActionManager::pauseTarget(Node* target)
{
    // Does nothing for a target without an element, so the pause is not remembered for actions
    // added later.
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target)
{
    if (Element* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const
{
    Element* e = find(target);
    return e && e->paused;
}

void ActionManager::sweep()
{
    if (mUpdateDepth != 0 || !mNeedsSweep) return;
    mNeedsSweep = false;
    size_t out = 0;
    for (Element* e : mElements) {
        e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), nullptr), e->actions.end());
        if (e->removed || e->actions.empty()) {
            auto it = mByTarget.find(e->target);
            if (it != mByTarget.end() && it->second == e) unmap(it);
            e->actions.clear();
            mSpareElements.push_back(e);
            continue;
        }
        mElements[out++] = e;
    }
    mElements.resize(out);
}

void ActionManager::update(float dt)
{
    sweep();
    ++mUpdateDepth;
    // Elements and actions added during the walk start stepping next frame.
    size_t elementCount = mElements.size();
    for (size_t i = 0; i < elementCount; ++i) {
        Element* e = mElements[i];
        if (e->removed || e->paused) continue;
        size_t actionCount = e->actions.size();
        for (size_t j = 0; j < actionCount && !e->removed; ++j) {
            Action* action = e->actions[j];
            if (!action) continue;
            // step() may drop the list's reference, so this one keeps the action alive until the
            // release below.
            action->retain();
            action->step(dt);
            // step() may have removed it (or destroyed its target).
            if (!e->removed && j < e->actions.size() && e->actions[j] == action && action->isDone())
                removeAt(e, j);
            action->release();
        }
    }
    --mUpdateDepth;
    sweep();
}

} // namespace engine
