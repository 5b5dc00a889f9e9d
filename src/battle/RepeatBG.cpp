/*
 * Moves the owner node by a signed speed, so a layer scrolls left only when Init is given a
 * negative one.
 */
#include "battle/RepeatBG.h"

#include "battle/BattleFlow.h"

void RepeatBG::Init(float speed, float wrapX, float wrapDistance)
{
    mScrollSpeed = speed;
    mWrapX = wrapX;
    mWrapDistance = wrapDistance;
}

void RepeatBG::Update(float dt)
{
    engine::Node* owner = getOwner();
    if (!owner) return;
    const bool autoShoot = mFlow && mFlow->IsAutoShooting();
    float x = owner->getPositionX() + dt * mScrollSpeed * (autoShoot ? kAutoShootSpeedFactor : kSpeedFactor);
    // Adding the distance keeps the overshoot: with wrap x -100 and distance 200, -103 becomes 97.
    if (x < mWrapX) x += mWrapDistance;
    owner->setPositionX(x);
}

int RepeatBG::BackgroundIndex(int value)
{
    return value >= 1 && value <= 3 ? value : 1;
}

engine::Size RepeatBG::FloorTileSize(int index)
{
    return index == 3 ? engine::Size(259, 220) : engine::Size(192, 182);
}
