/*
 * Fills the defeat dialog each time it enters and lets the player leave it by one way only. The
 * buttons and the package grant share mLeft: the first to send the player on sets it and finishes
 * the gate, and later ones return early. A grant takes a detour: its message sets mReload, and the
 * next Update loads the battle.
 */
#include "battle_ui/GameLoseUI.h"

#include <cstdio>

#include "battle/LevelDataCenter.h"
#include "data/GameDataCenter.h"
#include "data/PkgType.h"
#include "engine/render/Label.h"
#include "framework/SceneManager.h"
#include "platform/PlatformManager.h"

namespace {
constexpr float kHidden = 10000.f;
}

bool GameLoseUI::init()
{
    GameDialogBase::init();
    // Once the dialog has led somewhere, its buttons do nothing more.
    AnswerButton("OnRetry", [this](engine::Node*) {
        if (mLeft) return;
        mLeft = true;
        mGate.Finish();
        SceneManager::getInstance()->LoadScene(ESceneName::Battle);
    });
    AnswerButton("OnStore", [this](engine::Node*) {
        if (mLeft) return;
        mLeft = true;
        mGate.Finish();
        SceneManager::getInstance()->PushScene(ESceneName::Store);
    });
    AnswerButton("OnContinue", [this](engine::Node*) {
        if (mLeft) return;
        mLeft = true;
        mGate.Finish();
        SceneManager::getInstance()->PushScene(ESceneName::Map);
    });
    AnswerButton("OnTakePkg", [this](engine::Node*) {
        if (mLeft) return;
        // The grant comes back as PkgGranted(Pkg_Prop), which retries the level.
        mGate.Finish();
        // mLeft stays false here, because OnPkgGranted ignores a grant once it is set.
        PlatformManager::GrantPkg(Pkg_Prop);
    });
    BindMessage("PkgGranted", &GameLoseUI::OnPkgGrantedMessage);
    return true;
}

void GameLoseUI::OnOwnerEnter()
{
    GameDialogBase::OnOwnerEnter();
    // The same dialog can enter again, so what the last showing left in these flags must go, or
    // the buttons would stay dead.
    mReload = false;
    mLeft = false;
    PopIn(findChildNode("Panel"));
    GameDataCenter* profile = GameDataCenter::getInstance();
    profile->SaveData();
    LevelDataCenter* level = LevelDataCenter::getInstance();
    const int values[3] = {level->mKillCount, level->mMaxCombo, 0};
    for (int k = 0; k < 3; ++k) {
        char path[32];
        // Label_Info_1 shows the kills, Label_Info_2 the best combo, and Label_Info_3 is set to 0.
        std::snprintf(path, sizeof path, "Label_Info_%d/Label_Num", k + 1);
        fillSelfChildNode(mLabels[k], path);
        if (!mLabels[k]) continue;
        char text[16];
        std::snprintf(text, sizeof text, "%d", values[k]);
        mLabels[k]->setString(text);
    }
    // A player who has never won the first level has nothing to buy yet.
    const bool hide = profile->getUnlockLevel() == 1 && level->mLevel == 1;
    engine::Node* store = findChildNode("Btn_Store");
    // The shift is relative, so it is made only when the wanted state differs from the present
    // one. Entering twice while hidden would otherwise move the button 20000 units, and one shift
    // back would not restore it.
    if (store && hide != mStoreHidden) {
        store->setPositionY(store->getPositionY() + (hide ? -kHidden : kHidden));
        mStoreHidden = hide;
    }
}

void GameLoseUI::Update(float dt)
{
    GameDialogBase::Update(dt);
    if (!mReload) return;
    // Cleared before the mLeft test, so a request is used up even when a button has already led
    // elsewhere.
    mReload = false;
    if (mLeft) return;
    mLeft = true;
    mGate.Finish();
    SceneManager::getInstance()->LoadScene(ESceneName::Battle);
}

void GameLoseUI::OnPkgGranted(int id)
{
    if (id == 17 && !mLeft) mReload = true;
}

void GameLoseUI::OnPkgGrantedMessage(va_list args)
{
    OnPkgGranted(va_arg(args, int));
}
