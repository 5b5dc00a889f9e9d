#include "menus/TutorialPointingSteps.h"

#include "data/GameDataCenter.h"
#include "engine/scene/Node.h"
#include "framework/YmEngine.h"
#include "framework/YmScene.h"
#include "menus/TutorialUI.h"

namespace {
/// What the store's own buttons send, with no sender: the store acts on its selected good.
void TellStore(const char* message)
{
    if (YmScene* scene = YmEngine::getInstance()->getCurrentScene())
        scene->sendMessageToComponent("StoreManager", "YmButtonMessage", message,
                                      static_cast<engine::Node*>(nullptr));
}
} // namespace

void TutorialStep_9::OnStart()
{
    mTutorialUI->PointAtButton(kMessage);
}

void TutorialStep_9::OnNext()
{
    if (!BeginFinish()) return;
    TellStore(kMessage);
    CommonFinish();
    mTutorialUI->ShowStep(10);
}

void TutorialStep_10::OnNext()
{
    if (!BeginFinish()) return;
    CommonFinish();
    mTutorialUI->ShowStep(11);
}

void TutorialStep_11::OnStart()
{
    mTutorialUI->PointAtButton(kMessage);
}

void TutorialStep_11::OnNext()
{
    if (!BeginFinish()) return;
    TellStore(kMessage);
    mTutorialUI->ShowStep(12);
}

void TutorialStep_12::OnStart()
{
    // Saving may have been off since the first launch; from here the player's progress is kept.
    GameDataCenter::getInstance()->mCanSave = true;
}

void TutorialStep_12::OnNext()
{
    if (!BeginFinish()) return;
    CommonFinish();
    GameDataCenter* profile = GameDataCenter::getInstance();
    profile->SaveData();
    profile->mArgs["WinFirstLevel"] = "true";
}
