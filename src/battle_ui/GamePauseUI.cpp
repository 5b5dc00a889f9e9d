/*
 * Either button first finishes the dialog's gate; one then loads the map scene, while the other
 * has the battle, if there is one, hide the dialog.
 */
#include "battle_ui/GamePauseUI.h"

#include "battle/BattleFlow.h"
#include "framework/SceneManager.h"

bool GamePauseUI::init()
{
    GameDialogBase::init();
    AnswerButton("OnExit", [this](engine::Node*) {
        mGate.Finish();
        SceneManager::getInstance()->LoadScene(ESceneName::Map);
    });
    AnswerButton("OnContinue", [this](engine::Node*) {
        mGate.Finish();
        if (BattleFlow* battle = GetBattle()) battle->ShowGamePause(false);
    });
    return true;
}

void GamePauseUI::OnOwnerEnter()
{
    GameDialogBase::OnOwnerEnter();
    PopIn(findChildNode("Panel"));
}
