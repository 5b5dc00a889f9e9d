#pragma once
// The offer shown while the battle waits after the ship was destroyed: 20
// gems bring it back at full health with automatic fire; closing it gives the
// battle up.
#include "battle_ui/GameDialogBase.h"

class GameReviveUI : public GameDialogBase {
public:
    YM_CREATE_FUNC(GameReviveUI)

    static constexpr int kPrice = 20; ///< gems

    void OnOwnerEnter() override;
    /// Answers its buttons by name.
    bool init() override;
    /// Pays and revives; without the gems opens the shop (nothing is charged) and stays.
    void OnRevive();
    /// Gives up: the defeat dialog, and an offer unless the first level has never been won.
    void OnClose();

protected:
    GameReviveUI()
    {
        mSettleSeconds = kPopInSeconds;
        mBackButton = "Btn_Close";
    }

private:
    void ShowGems();
};
