#include "battle/FaceAnimation.h"

#include "engine/core/StringUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/resources/TextureCache.h"
#include "framework/YmTween.h"

FaceAnimation::~FaceAnimation()
{
    if (mFaceSprite) mFaceSprite->release();
}

void FaceAnimation::ShowFace(int kind)
{
    engine::Node* bubble = getOwner();
    if (!bubble) return;
    // Named only when it changes: every coin that arrives shows the same face again.
    const bool changes = !mFaceSprite || kind != mFaceKind;
    const std::string file = changes ? engine::format("Other/Face/BiaoQing_%d.png", kind) : std::string();
    if (!mFaceSprite) {
        mFaceSprite = engine::Sprite::create(file);
        if (mFaceSprite) {
            mFaceSprite->retain();
            mFaceSprite->setPosition(45, 35);
            bubble->addChild(mFaceSprite);
        }
    }
    mFaceTime = kShowTime;
    if (kind != mFaceKind && mFaceSprite) {
        // A face without its picture keeps the one shown.
        mFaceSprite->setTexture(file);
        mFaceSprite->stopAllActions();
        mFaceSprite->setScale(0.5f);
        YmTween::scaleToExt(mFaceSprite, 0.2f, 2.4f, 0.1f, 2.f, false);
    }
    mFaceKind = kind;
}

void FaceAnimation::HideFace()
{
    if (engine::Node* bubble = getOwner()) bubble->removeFromParentAndCleanup(false);
}

void FaceAnimation::Update(float dt)
{
    if (mFaceTime > 0.f) {
        mFaceTime -= dt;
        if (mFaceTime > 0.f) return;
    }
    if (mFaceKind == -1) return;
    // Hiding detaches the owner, which may hold the last reference to this component.
    engine::RefPtr<FaceAnimation> keep(this);
    mFaceKind = -1;
    HideFace();
}
