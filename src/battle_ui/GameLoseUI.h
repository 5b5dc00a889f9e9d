#pragma once
// The defeat dialog: the battle's kills and best combo, and the way on: the
// same level again, the store or the map. Taking package 17 here retries at
// once.
#include "battle_ui/GameDialogBase.h"

namespace engine {
class Label;
}

class GameLoseUI : public GameDialogBase {
public:
    YM_CREATE_FUNC(GameLoseUI)

    bool init() override;
    void OnOwnerEnter() override;
    void Update(float dt) override;
    void OnPkgGranted(int id);

    engine::Label* mLabels[3] = {};
    bool mReload = false;
    bool mLeft = false; ///< a button or a grant has sent the player on; nothing else may
    bool mStoreHidden = false;

protected:
    GameLoseUI()
    {
        mSettleSeconds = kPopInSeconds;
        mBackButton = "Btn_Continue";
    }

private:
    void OnPkgGrantedMessage(va_list args);
};
