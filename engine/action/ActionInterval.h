#pragma once
// The built-in interval actions: moves, scales, rotations, fades, delays and
// their compositions.
#include <cstdarg>
#include <initializer_list>
#include <vector>

#include "engine/action/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    /// A new goal for an action that is kept and run again (not while it runs).
    void setEnd(const Vec2& position) { mEnd = position; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 mEnd, mStart, mDelta;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 mDelta, mStart;
};

/// Absolute x and y scale.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float sx, float sy);
    /// A new goal for an action that is kept and run again (not while it runs).
    void setEnd(float sx, float sy)
    {
        mEndX = sx;
        mEndY = sy;
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float mEndX = 1, mEndY = 1, mStartX = 1, mStartY = 1;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;

protected:
    float mByX = 1, mByY = 1;
};

/// Absolute rotation (clockwise degrees) along the shorter arc.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float mDst = 0, mStart = 0, mDiff = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaDegrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float mDelta = 0, mStart = 0;
};

/// Absolute opacity.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t mTo = 255, mFrom = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
};

/// Base of the actions made of a list of others (Sequence, Spawn): it owns the
/// list (retained for the composite's life) and builds it from a vector or a
/// null-terminated argument list; a subclass says how long the whole lasts.
class ActionComposite : public ActionInterval {
public:
    ~ActionComposite() override;
    const std::vector<FiniteTimeAction*>& getActions() const { return mActions; }

protected:
    /// new T, filled with the actions, autoreleased; null for an empty list or a null entry.
    template <class T> static T* createWith(const std::vector<FiniteTimeAction*>& actions)
    {
        auto* a = new T();
        if (!a->initWithActions(actions)) {
            delete a;
            return nullptr;
        }
        a->autorelease();
        return a;
    }
    /// The actions of a null-terminated argument list that starts with first.
    static std::vector<FiniteTimeAction*> collect(FiniteTimeAction* first, va_list args);
    /// Retains every action, then takes durationOf() as the duration.
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    /// The whole's duration, from mActions (set once, at init).
    virtual float durationOf() = 0;

    std::vector<FiniteTimeAction*> mActions; ///< retained
};

/// Runs its actions one after another.
class Sequence : public ActionComposite {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    /// Null-terminated list.
    static Sequence* create(FiniteTimeAction* first, ...);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    float durationOf() override;
    std::vector<float> mStarts;
    size_t mCurrent = 0;
    bool mCurrentStarted = false;
};

/// Runs its actions together; lasts as long as the longest.
class Spawn : public ActionComposite {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    /// Null-terminated list.
    static Spawn* create(FiniteTimeAction* first, ...);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    float durationOf() override;
    std::vector<bool> mFinished;
};

/// Runs an action a number of times.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    FiniteTimeAction* mInner = nullptr; ///< retained
    unsigned mTimes = 1, mCompleted = 0;
    bool mInnerRunning = false;
};

/// Restarts an interval action each time it ends, carrying over the excess time.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    ActionInterval* getInnerAction() const { return mInner; }

protected:
    ActionInterval* mInner = nullptr; ///< retained
};

} // namespace engine
