#pragma once
// The pause dialog: back to the map, or on with the battle.
#include "battle_ui/GameDialogBase.h"

class GamePauseUI : public GameDialogBase {
public:
    YM_CREATE_FUNC(GamePauseUI)

    void OnOwnerEnter() override;
    /// Its buttons, by name: "OnExit": the world map; "OnContinue": the battle resumes.
    bool init() override;

protected:
    GamePauseUI()
    {
        mSettleSeconds = kPopInSeconds;
        mBackButton = "Btn_Continue"; // RESUME
    }
};
