#pragma once
// The simpler pre-battle roll: three cards flicker through random pets and
// weapons for 180 frames and settle one by one (pet, then second weapon, then
// first), then the battle starts with them.
#include "battle_ui/BonusRollOutcome.h"
#include "battle_ui/GameDialogBase.h"

class GameRandomWeaponUI : public GameDialogBase {
public:
    YM_CREATE_FUNC(GameRandomWeaponUI)

    static constexpr int kFrames = 180;
    static constexpr int kPetSettles = 120, kSecondSettles = 60, kFirstSettles = 0;
    static constexpr float kStartDelay = 1.f;

    /// Draws the outcome (always from the level-5 column).
    void OnOwnerEnter() override;
    /// Its buttons, by name: "OnStartGame", once: the flicker starts.
    bool init() override;
    void Update(float dt) override;
    void UpdateChangeIcons();
    void OnRollEnd();

    BonusRollOutcome::Outcome mOutcome;
    int mCounter = -1;
    bool mStarted = false;
    int mUpdates = 0; ///< flicker updates run so far

protected:
    GameRandomWeaponUI() = default;

private:
    void ShowIcon(int icon, int objectId);
};
