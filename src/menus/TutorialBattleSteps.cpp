/*
 * Runs the tutorial steps that act on a running battle. Steps that wait for a button raise the
 * collider and pause in Start, then finish in OnNext or, when replaced first, in End; BeginFinish
 * lets only one of the two act. Timed steps set mStepUpdate so that the overlay calls Update, and
 * clear it there when done. The remaining steps do all their work in Start. Battle and HUD are
 * looked up when needed, and either may be null.
 */
#include "menus/TutorialBattleSteps.h"

#include "battle/BattleHud.h"
#include "battle/GameMainManager.h"
#include "battle/PlayerLogic.h"
#include "data/GameDataCenter.h"
#include "engine/scene/Node.h"
#include "framework/SceneManager.h"
#include "framework/YmEngine.h"
#include "framework/YmInput.h"
#include "framework/YmScene.h"
#include "menus/TutorialUI.h"

namespace {
// Outside a battle (a step shown on another screen) these are null and the
// battle parts of a step do nothing.
GameMainManager* Battle()
{
    return GameMainManager::getInstance();
}
BattleHud* Hud()
{
    GameMainManager* m = Battle();
    return m ? m->mUIManager : nullptr;
}
} // namespace

void TutorialBattlePause::Pause()
{
    GameMainManager* m = Battle();
    if (!m || mPaused) return;
    mPaused = true;
    // The guarded resume is made for this battle before it is paused, so Resume does not look up
    // whichever battle is current by then.
    mResume = m->Guarded([m] { m->PauseGame(false); });
    m->PauseGame(true);
}

void TutorialBattlePause::Resume()
{
    if (!mPaused) return;
    mPaused = false;
    // State is cleared before the call, so a Resume made from inside it finds nothing left to do.
    std::function<void()> resume = std::move(mResume);
    mResume = nullptr;
    if (resume) resume();
}

void TutorialStep_1::Start()
{
    // It asks the player to touch the field and shoot: the touch must reach the battle.
    mTutorialUI->ShowCollider(false);
    if (!ShowPicture(mID, false)) {
        mTutorialUI->FinishStep();
        return;
    }
    mTimer = kShowTime;
    mTutorialUI->mStepUpdate = true;
}

void TutorialStep_1::Update(float dt)
{
    mTimer -= dt;
    if (mTimer >= 0.f) return;
    mTutorialUI->HideStepUI();
    mTutorialUI->mStepUpdate = false;
    mTutorialUI->ShowCollider(false);
}

void TutorialStep_2::Start()
{
    if (!ShowPicture(mID, false)) {
        mTutorialUI->FinishStep();
        return;
    }
    mTutorialUI->ShowCollider(false);
    mTimer = kShowTime;
    mTutorialUI->mStepUpdate = true;
}

void TutorialStep_2::Update(float dt)
{
    if (mTimer > 0.f) {
        // The frame that uses up the 0.5 s still returns, so input is first read on the next one.
        mTimer -= dt;
        return;
    }
    // A finger already down when the picture came is doing what it asks: that ends it too.
    YmInput* input = YmInput::getInstance();
    if (!input || !(input->getMouseButtonDown(0) || input->getMouseButton(0))) return;
    mTutorialUI->HideStepUI();
    mTutorialUI->mStepUpdate = false;
}

void TutorialStep_3::Start()
{
    const bool shown = ShowPicture(mID);
    mTutorialUI->ShowCollider(true);
    if (GameMainManager* m = Battle()) {
        if (m->mPlayer) m->mPlayer->SetSlotWeaponID(kSlot, kWeapon, 1);
    }
    mPause.Pause();
    // Comes after Pause: OnNext uses up BeginFinish, so a pause taken later would not be given
    // back.
    if (!shown) OnNext();
}

void TutorialStep_3::OnNext()
{
    if (!BeginFinish()) return;
    mPause.Resume();
    mTutorialUI->ShowCollider(false);
    mTutorialUI->HideStepUI();
    if (BattleHud* hud = Hud()) hud->OnSelectWeapon(kSlot);
}

void TutorialStep_3::End()
{
    // ShowStep also calls End after a normal finish; BeginFinish is false then. A replaced step
    // resumes the battle without selecting the weapon.
    if (BeginFinish()) mPause.Resume();
}

void TutorialStep_4::Start()
{
    if (BattleHud* hud = Hud()) {
        hud->OnSelectWeapon(1);
        hud->SetSlotWeaponID(TutorialStep_3::kSlot, TutorialStep_3::kWeapon, false);
    }
    if (GameMainManager* m = Battle()) m->PopPackage(kPkg);
}

void TutorialStep_5::Start()
{
    YmScene* scene = YmEngine::getInstance()->getCurrentScene();
    mLocker = scene ? scene->findNode(kLockerPath) : nullptr;
    // With no lock node the picture is not tried, and the step finishes at once through OnNext,
    // which still uses the item.
    const bool shown = mLocker && ShowPicture(mID);
    mTutorialUI->ShowCollider(true);
    mPause.Pause();
    if (mLocker) mLocker->setOpacity(0);
    if (!shown) OnNext();
}

void TutorialStep_5::OnNext()
{
    if (!BeginFinish()) return;
    mTutorialUI->ShowCollider(false);
    mTutorialUI->HideStepUI();
    mPause.Resume();
    if (BattleHud* hud = Hud()) hud->UseItem(kItem);
    if (mLocker) mLocker->setOpacity(255);
    mLocker.reset();
}

void TutorialStep_5::End()
{
    if (!BeginFinish()) return;
    mPause.Resume();
    if (mLocker) mLocker->setOpacity(255);
    mLocker.reset();
}

void TutorialStep_6::Start()
{
    mTutorialUI->ShowCollider(false);
    if (GameMainManager* m = Battle()) m->PopPackage(kPkg);
}

void TutorialStep_14::Start()
{
    mTutorialUI->ShowCollider(true);
    mPause.Pause();
    if (!ShowPicture(mID)) {
        OnNext();
        return;
    }
    GameMainManager* m = Battle();
    // A ship with 0 HP keeps the picture's default words.
    if (m && m->mPlayer && m->mPlayer->mHP > 0) mTutorialUI->UseText(kHeldOutText);
}

void TutorialStep_14::OnNext()
{
    if (!BeginFinish()) return;
    mTutorialUI->FinishStep();
    GameDataCenter::getInstance()->addPassTutorial(mID);
    SceneManager::getInstance()->LoadScene(ESceneName::Map);
}

void TutorialStep_14::End()
{
    if (BeginFinish()) mPause.Resume();
}
