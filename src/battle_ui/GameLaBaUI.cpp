#include "battle_ui/GameLaBaUI.h"

#include <cstdio>

#include "battle/LevelDataCenter.h"
#include "battle_ui/LaBaGroupUI.h"
#include "engine/skeleton/Armature.h"
#include "framework/YmUtils.h"

bool GameLaBaUI::init()
{
    GameDialogBase::init();
    AnswerButton("OnStartGame", [this](engine::Node*) {
        if (mStarted) return;
        mStarted = true;
        Grey(findChildNode("Btn_Start"));
        for (int k = 0; k < kReels; ++k) {
            const int target =
                k < static_cast<int>(mOutcome.size()) ? mOutcome[static_cast<size_t>(k)].first : 0;
            if (mReels[k] && mReels[k]->StartRoll(target, k)) mEndReel = k;
        }
        // No reel could roll (a layout without usable reels): the roll is over at once.
        if (mEndReel < 0) OnRollEnd();
    });
    return true;
}

void GameLaBaUI::OnOwnerEnter()
{
    GameDialogBase::OnOwnerEnter();
    for (int k = 0; k < kReels; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "Group_%d", k + 1);
        engine::Node* node = findChildNode(name);
        mReels[k] = node ? dynamic_cast<LaBaGroupUI*>(node->getComponent("LaBaGroupUI")) : nullptr;
        // The reels are nodes inside this dialog: they never outlive it.
        if (mReels[k]) mReels[k]->mOnStopped = [this](int reelNumber) { OnReelStopped(reelNumber); };
    }
    mOutcome = BonusRollOutcome::Draw(LevelDataCenter::getInstance()->mLevel);
}

void GameLaBaUI::OnReelStopped(int reelNumber)
{
    if (reelNumber == mEndReel) OnRollEnd();
}

void GameLaBaUI::OnRollEnd()
{
    if (mEnded) return;
    mEnded = true;
    engine::Node* owner = getOwner();
    if (!owner) return;
    for (int k = 0; k < kReels; ++k) {
        LaBaGroupUI* reel = mReels[k];
        if (!reel || !reel->getOwner()) continue;
        const engine::Vec2 at = reel->getOwner()->getPosition();
        YmUtils::Invoke(owner, kFlashStep * static_cast<float>(k), [owner, at] {
            skeleton::Armature* fx = YmUtils::CreateOnceSkeletonAnimation(at, "RollAward", "Start");
            if (!fx) return;
            fx->getAnimation()->setTimeScale(2.f);
            owner->addChild(fx, 10);
        });
    }
    // The calls run on the dialog's own node: hiding the dialog or leaving the scene drops them with it.
    YmUtils::Invoke(owner, kStartDelay, [this] {
        // A copy: closing the roll frees this component before the call returns.
        const BonusRollOutcome::Outcome outcome = mOutcome;
        BonusRollOutcome::StartBattle(GetBattle(), mDialogs, outcome);
    });
}
