/*
 * Runs a step around a real button: Start points at it, the overlay's button leads to OnNext, and
 * CommonFinish clears the overlay, clicks the target and records the step as passed. Derived steps
 * can change the target in OnStart, or leave early through SkipTo.
 */
#include "menus/TutorialStep_Btn.h"

#include "data/GameDataCenter.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "framework/YmButtonMessage.h"
#include "framework/YmEngine.h"
#include "framework/YmScene.h"
#include "menus/TutorialUI.h"

const char* TutorialStep_Btn::TargetPathOf(int id)
{
    switch (id) {
    case 7:
        return "Area_1/Level_1";
    case 8:
        return "Btn_Store";
    case 10:
        return "Select_1_3";
    case 12:
        return "Group_Gold/Btn_Home";
    case 13:
        return "Btn_Retry";
    case 100:
        return "Btn_StartGame";
    // Steps 9 and 11 land here: their OnStart points by message instead, and PressTarget finds
    // nothing to press.
    default:
        return "";
    }
}

void TutorialStep_Btn::Start()
{
    mTutorialUI->ShowCollider(true);
    const bool shown = ShowPicture(mID);
    mTargetPath = TargetPathOf(mID);
    mTutorialUI->PointAt(mTargetPath);
    OnStart();
    // If OnStart skipped ahead, BeginFinish is used up and this OnNext does nothing.
    if (!shown) OnNext();
}

void TutorialStep_Btn::OnNext()
{
    if (BeginFinish()) CommonFinish();
}

void TutorialStep_Btn::CommonFinish()
{
    mTutorialUI->HideStepUI();
    mTutorialUI->ShowCollider(false);
    PressTarget();
    GameDataCenter::getInstance()->addPassTutorial(mID);
}

bool TutorialStep_Btn::SkipTo(int next)
{
    if (!BeginFinish()) return false;
    mTutorialUI->FinishStep();
    GameDataCenter::getInstance()->addPassTutorial(mID);
    // Comes last, because it retires this step and starts another.
    mTutorialUI->ShowStep(next);
    return true;
}

bool TutorialStep_Btn::PressTarget()
{
    if (mTargetPath.empty()) return false;
    YmScene* scene = YmEngine::getInstance()->getCurrentScene();
    engine::RefPtr<engine::Node> node = scene ? scene->findNode("//" + mTargetPath) : nullptr;
    auto* button = node ? dynamic_cast<YmButtonMessage*>(node->getComponent("YmButtonMessage")) : nullptr;
    if (!button) {
        YM_LOG_INFO("tutorial", "step %d: no button at %s to press", mID, mTargetPath.c_str());
        return false;
    }
    // A button that has not had its first frame yet has not found its target.
    if (!button->mStarted) button->Start();
    // Holds the button through OnClick, which may remove its screen.
    engine::RefPtr<YmButtonMessage> keep(button);
    button->OnClick();
    return true;
}
