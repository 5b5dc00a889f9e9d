/*
 * Declares actions that do their whole work in one update() call, driven by ActionInstant::step()
 * or by a composite such as Sequence.
 */
#pragma once
// Zero-duration actions.
#include <functional>

#include "engine/action/Action.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> callback);
    void update(float t) override;

protected:
    // Kept after the call, so a Repeat around this action runs it again in the next round.
    std::function<void()> mCallback;
};

/// Removes the target from its parent (with clean-up by default).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;

protected:
    bool mCleanup = true;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
};

} // namespace engine
