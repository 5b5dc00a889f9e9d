#pragma once
// Easing wrappers: they remap the progress of an inner interval action.
#include "engine/action/Action.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return mInner; }

protected:
    bool initWithAction(ActionInterval* action, float rate);
    virtual float ease(float t) const = 0;
    ActionInterval* mInner = nullptr; ///< retained
    float mRate = 1.f;
};

/// t^rate: starts slowly.
class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);

protected:
    float ease(float t) const override;
};

/// t^(1/rate): ends slowly.
class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);

protected:
    float ease(float t) const override;
};

/// Slow at both ends.
class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* action, float rate);

protected:
    float ease(float t) const override;
};

} // namespace engine
