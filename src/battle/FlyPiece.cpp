/*
 * Throws a fragment with random speed, size and spin each time its node enters, then moves and
 * turns it every frame until it leaves the field. One bounce at the right edge sends it back.
 */
#include "battle/FlyPiece.h"

#include "engine/core/Random.h"
#include "engine/scene/Node.h"

using engine::Random;

void FlyPiece::OnOwnerEnter()
{
    engine::Node* owner = getOwner();
    if (!owner) return;
    const int vx = Random::rangeInt(-500, 500);
    const int vy = Random::rangeInt(300, 500);
    SetMotion(static_cast<float>(vx), static_cast<float>(vy), -500.f);
    owner->setScale(0.3f + 0.2f * Random::random01());
    mSpin = Random::rangeFloat(-1000.f, 1000.f);
    mBounced = false;
    owner->setOpacity(255);
}

void FlyPiece::Update(float dt)
{
    engine::Node* owner = getOwner();
    if (!owner) return;
    MotionUpdate(dt, 1.f);
    if (!mBounced && owner->getPositionX() > kBounceX) {
        // Off the right edge it comes back small and faint, behind the battle objects.
        mBounced = true;
        const int vx = Random::rangeInt(-300, -100);
        const int vy = Random::rangeInt(-50, 50);
        SetMotion(static_cast<float>(vx), static_cast<float>(vy), 0.f);
        owner->setOpacity(100);
        owner->setLocalZOrder(-10);
        owner->setScale(owner->getScaleX() * 0.6f, owner->getScaleY() * 0.6f);
    }
    owner->setRotation(owner->getRotation() + dt * mSpin);
    // The right edge needs no test, since a piece that passes it is sent back left.
    if (owner->getPositionY() < -100.f || owner->getPositionX() < -100.f)
        owner->removeFromParentAndCleanup(false);
}
