#pragma once
// What the battle asks of its dialogs (pause, victory, defeat, revive, unlock
// card, pre-battle roll). The dialogs live above the battle; the manager finds
// the component "GameDialogManager" on its own node once when it builds the
// battle, hands it the battle and keeps it as a BattleDialogs*. Without it a
// battle still ends: the result is recorded in LevelDataCenter and the profile
// saved.
class BattleFlow;

class BattleDialogs {
public:
    virtual ~BattleDialogs() = default;

    /// The battle the dialogs' buttons act on (the start after the roll, the pause, the revive, the defeat).
    virtual void SetBattle(BattleFlow* flow) = 0;

    virtual void ShowPause(bool show) = 0;
    virtual void ShowGameWin(bool show) = 0;
    /// The defeat dialog; whoever shows it calls BattleFlow::LevelFailed() to record the defeat.
    virtual void ShowGameLose(bool show) = 0;
    virtual void ShowRevive(bool show) = 0;
    /// The card of the object this battle's first clear unlocked; hiding it shows the victory.
    virtual void ShowUnlockUI(bool show, int objectId) = 0;
    /// The slot-machine mode's pre-battle roll; accepting it starts the battle.
    virtual void ShowGameRandomModeUI(bool show) = 0;
};
