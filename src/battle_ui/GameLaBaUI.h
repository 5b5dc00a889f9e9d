#pragma once
// The slot machine that opens every area's fifth level: a pet reel and two
// weapon reels spin to the roll's outcome on "OnStartGame"; when the last
// reel stops, each reel flashes in turn and the battle starts with what was
// rolled.
#include "battle_ui/BonusRollOutcome.h"
#include "battle_ui/GameDialogBase.h"

class LaBaGroupUI;

class GameLaBaUI : public GameDialogBase {
public:
    YM_CREATE_FUNC(GameLaBaUI)

    static constexpr int kReels = 3;
    static constexpr float kFlashStep = 0.2f; ///< between the reels' award flashes
    static constexpr float kStartDelay = 1.f; ///< from the end of the roll to the battle

    /// Finds the reels "Group_1".."Group_3" and draws the outcome for the current level.
    void OnOwnerEnter() override;
    /// Its buttons, by name: "OnStartGame", once: every reel rolls to its entry of the outcome.
    bool init() override;
    /// A reel stopped; the roll ends with the last reel that rolls (reel 2 when it can).
    void OnReelStopped(int reelNumber);
    void OnRollEnd();

    LaBaGroupUI* mReels[kReels] = {};
    BonusRollOutcome::Outcome mOutcome;
    bool mStarted = false;
    bool mEnded = false;
    int mEndReel = -1; ///< the reel whose stop ends the roll; -1 before the start

protected:
    GameLaBaUI() = default;
};
