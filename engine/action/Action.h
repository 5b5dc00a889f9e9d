#pragma once
// Timed actions run on nodes by the action manager. An interval action gets
// its progress t in 0..1 through update(t); instants fire once.
#include <cstdint>

#include "engine/core/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    /// Called when the action starts on target (and on every restart by Repeat).
    virtual void startWithTarget(Node* target);
    /// Called once when the action ends or is removed; the target is still set.
    virtual void stop();
    virtual bool isDone() const { return true; }
    /// Advances by dt seconds (the manager calls it every frame).
    virtual void step(float dt) {}
    /// Progress t in 0..1.
    virtual void update(float t) {}

    Node* getTarget() const { return mTarget; }
    Node* getOriginalTarget() const { return mOriginalTarget; }
    int getTag() const { return mTag; }
    void setTag(int tag) { mTag = tag; }
    unsigned getFlags() const { return mFlags; }
    void setFlags(unsigned flags) { mFlags = flags; }

protected:
    Action() = default;
    Node* mTarget = nullptr;         ///< not retained; set while running
    Node* mOriginalTarget = nullptr; ///< not retained
    int mTag = INVALID_TAG;
    unsigned mFlags = 0;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return mDuration; }
    void setDuration(float duration) { mDuration = duration; }

protected:
    float mDuration = 0.f;
};

/// Base for actions with a duration; subclasses override update(t).
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return mElapsed >= mDuration; }
    float getElapsed() const { return mElapsed; }

protected:
    float mElapsed = 0.f;
};

/// Zero-duration action that fires once on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return mDone; }

protected:
    bool mDone = false;
};

} // namespace engine
