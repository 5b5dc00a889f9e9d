/*
 * Draws an enemy's laser from three children of the owner node. They are built once, on entering
 * or at the first show or hide, and UpdateLaser then resizes the beam, moves the end flare and
 * turns the whole node, so the pieces stay aligned.
 */
#include "battle/EnemyLaserFx.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/render/resources/Texture2D.h"
#include "engine/skeleton/Armature.h"
#include "framework/YmUtils.h"

void EnemyLaserFx::OnOwnerEnter()
{
    if (!mSetUp) SetUp();
}

void EnemyLaserFx::SetUp()
{
    engine::Node* owner = getOwner();
    if (!owner) return;
    // Set only once an owner exists, so a call without one leaves the build to a later call.
    mSetUp = true;
    mLaserStart = YmUtils::BuildSkeletonArmature("Laser");
    if (mLaserStart) {
        mLaserStart->getAnimation()->play("Start_Idle");
        mLaserStart->setRotation(180);
        owner->addChild(mLaserStart);
    }
    mBeam = engine::Sprite::create(kBeamFile);
    if (mBeam && mBeam->getTexture()) {
        engine::TexParams params;
        params.minFilter = params.magFilter = engine::TextureFilter::Linear;
        // UpdateLaser needs Repeat: its texture rect starts at a random column and may run past
        // the image's edge.
        params.wrapS = params.wrapT = engine::TextureWrap::Repeat;
        mBeam->getTexture()->setTexParameters(params);
        mBeam->setAnchorPoint(engine::Vec2(0, 0.5f));
        mBeam->setPosition(-8, 3);
        owner->addChild(mBeam, 0);
    } else {
        // Cleared so that the later null checks skip a beam that was never attached.
        mBeam = nullptr;
    }
    mLaserEnd = YmUtils::BuildSkeletonArmature("Laser");
    if (mLaserEnd) {
        mLaserEnd->getAnimation()->play("End_Idle");
        mLaserEnd->setRotation(180);
        owner->addChild(mLaserEnd);
    }
}

void EnemyLaserFx::SetPiecesVisible(bool visible)
{
    if (!mSetUp) SetUp();
    if (mLaserStart) mLaserStart->setVisible(visible);
    if (mLaserEnd) mLaserEnd->setVisible(visible);
    if (mBeam) mBeam->setVisible(visible);
}

void EnemyLaserFx::ShowLaser()
{
    SetPiecesVisible(true);
}

void EnemyLaserFx::HideLaser()
{
    SetPiecesVisible(false);
}

void EnemyLaserFx::UpdateLaser(float length, float angle)
{
    engine::Node* owner = getOwner();
    if (!owner) return;
    // A target on the emitter (or a broken distance) gives an empty beam, not a negative one.
    const float len = std::isfinite(length) && length > 0.f ? length : 0.f;
    if (mLaserEnd) mLaserEnd->setPositionX(len);
    if (std::isfinite(angle)) owner->setRotation(angle);
    if (mBeam) {
        // A new start column on each call makes the flicker: k 40 with length 300 shows columns 40
        // to 340.
        const float k = static_cast<float>(engine::Random::rangeInt(0, 256));
        mBeam->setTextureRect(engine::Rect(k, 0, len, kBeamHeight));
    }
}
