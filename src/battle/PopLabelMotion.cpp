#include "battle/PopLabelMotion.h"

#include "engine/action/Actions.h"
#include "engine/scene/Node.h"

namespace {
constexpr float kSwellTime = 0.1f, kSwellFactor = 2.4f;
constexpr float kSettleTime = 0.05f, kSettleFactor = 1.5f;
constexpr float kRiseDelay = 0.2f, kRiseTime = 1.f, kRiseHeight = 100.f;
constexpr float kLifeTime = 1.f;
} // namespace

PopLabelMotion::PopLabelMotion()
    : mSwell(engine::ScaleTo::create(kSwellTime, 1.f)), mSettle(engine::ScaleTo::create(kSettleTime, 1.f)),
      mRise(engine::MoveTo::create(kRiseTime, engine::Vec2())),
      mScale(engine::Sequence::create({mSwell, mSettle})),
      mMove(engine::Sequence::create({engine::DelayTime::create(kRiseDelay), mRise})),
      mLeave(
          engine::Sequence::create({engine::DelayTime::create(kLifeTime), engine::RemoveSelf::create(true)}))
{
    // The sequences retain their parts; these references keep the sequences between uses.
    mScale->retain();
    mMove->retain();
    mLeave->retain();
}

PopLabelMotion::~PopLabelMotion()
{
    mScale->release();
    mMove->release();
    mLeave->release();
}

PopLabelMotion* PopLabelMotion::Of(engine::Node* label)
{
    if (auto* kept = dynamic_cast<PopLabelMotion*>(label->getUserObject())) return kept;
    auto* made = new PopLabelMotion();
    label->setUserObject(made); // the label's reference is the only one
    made->release();
    return made;
}

void PopLabelMotion::Run(engine::Node* label)
{
    // Removal with clean-up stopped the last use's actions, so each may start again.
    const float sx = label->getScaleX(), sy = label->getScaleY();
    mSwell->setEnd(sx * kSwellFactor, sy * kSwellFactor);
    mSettle->setEnd(sx * kSettleFactor, sy * kSettleFactor);
    mRise->setEnd(label->getPosition() + engine::Vec2(0.f, kRiseHeight));
    label->runAction(mScale);
    label->runAction(mMove);
    label->runAction(mLeave);
}
