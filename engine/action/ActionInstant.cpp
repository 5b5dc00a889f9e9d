/*
 * Builds the one-shot actions and does their work in update(), which ignores t because they have
 * no intermediate state.
 */
#include "engine/action/ActionInstant.h"

#include "engine/scene/Node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> callback)
{
    auto* a = new CallFunc();
    a->mCallback = std::move(callback);
    a->autorelease();
    return a;
}

void CallFunc::update(float)
{
    // Calling an empty std::function would throw, so it is skipped.
    if (mCallback) mCallback();
}

RemoveSelf* RemoveSelf::create(bool cleanup)
{
    auto* a = new RemoveSelf();
    a->mCleanup = cleanup;
    a->autorelease();
    return a;
}

void RemoveSelf::update(float)
{
    // Without a target, as before a start or after stop(), there is nothing to remove.
    if (mTarget) mTarget->removeFromParentAndCleanup(mCleanup);
}

Show* Show::create()
{
    auto* a = new Show();
    a->autorelease();
    return a;
}

void Show::update(float)
{
    if (mTarget) mTarget->setVisible(true);
}

Hide* Hide::create()
{
    auto* a = new Hide();
    a->autorelease();
    return a;
}

void Hide::update(float)
{
    if (mTarget) mTarget->setVisible(false);
}

} // namespace engine
