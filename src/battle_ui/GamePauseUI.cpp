#include "battle_ui/GamePauseUI.h"

#include "battle/BattleFlow.h"
#include "framework/SceneManager.h"

void GamePauseUI::OnOwnerEnter()
{
    GameDialogBase::OnOwnerEnter();
    PopIn(findChildNode("Panel"));
}

void GamePauseUI::OnButtonMessage(const std::string& message)
{
    if (message == "OnExit") {
        mGate.Finish();
        SceneManager::getInstance()->LoadScene(ESceneName::Map);
    } else if (message == "OnContinue") {
        mGate.Finish();
        if (BattleFlow* battle = GetBattle()) battle->ShowGamePause(false);
    }
}
