#pragma once
// Owns the battle's dialogs and shows and hides them on the battle's request:
// pause, victory, defeat and revive are read once, one a frame in the battle's
// first frames (or at once when one is asked for sooner: the first frame of a
// battle has enough to build), and re-shown as needed; the unlock card and the
// pre-battle roll are read when shown and dropped when hidden. It is the
// component "GameDialogManager" on the battle manager's node.
#include <string>

#include "battle/BattleDialogs.h"
#include "framework/YmComponent.h"

class BattleFlow;

class GameDialogManager : public YmComponent, public BattleDialogs {
public:
    YM_CREATE_FUNC(GameDialogManager)
    ~GameDialogManager() override;

    static constexpr const char* kPauseFile = "Jsons/GamePauseUI.json";
    static constexpr const char* kWinFile = "Jsons/GameWinUI.json";
    static constexpr const char* kLoseFile = "Jsons/GameLoseUI.json";
    static constexpr const char* kReviveFile = "Jsons/GameReviveUI.json";
    static constexpr const char* kUnlockFile = "Jsons/UnlockObjectUI.json";
    static constexpr const char* kRollFile = "Jsons/GameLaBaUI.json";
    /// Above the HUD and the screen overlays of the battle manager's node.
    static constexpr int kOverBattleZ = 2000;

    /// The four main dialogs are to be read from the next frame on.
    void OnOwnerEnter() override;
    /// Reads the next main dialog not read yet.
    void Update(float dt) override;
    /// Lets go of every dialog.
    void OnOwnerExit() override;

    void SetBattle(BattleFlow* flow) override { mBattle = flow; }
    void ShowPause(bool show) override;
    void ShowGameWin(bool show) override;
    /// Showing it records the defeat (BattleFlow::LevelFailed).
    void ShowGameLose(bool show) override;
    void ShowRevive(bool show) override;
    void ShowUnlockUI(bool show, int objectId) override;
    void ShowGameRandomModeUI(bool show) override;

    /// The battle the manager on the same node handed over, or null.
    BattleFlow* GetBattle() const { return mBattle; }

    engine::Node* mPauseUI = nullptr;  ///< retained
    engine::Node* mWinUI = nullptr;    ///< retained
    engine::Node* mReviveUI = nullptr; ///< retained
    engine::Node* mLoseUI = nullptr;   ///< retained
    engine::Node* mLaBaUI = nullptr;   ///< retained while shown
    engine::Node* mUnlockUI = nullptr; ///< retained while held
    /// The roll's layout; a test may read the icon roll's instead.
    std::string mRollFile = kRollFile;

protected:
    GameDialogManager() = default;

private:
    /// Reads a dialog, tells its components who shows it and retains it; null when the file gives nothing.
    engine::Node* ReadDialog(const std::string& file);
    /// Reads the main dialog kept in slot (one of the four) unless it is read.
    void EnsureRead(engine::Node*& slot, const char* file);
    /// Shows a retained dialog over the battle (the parent of this node, at the window point (0, 0)).
    void ShowOverBattle(engine::Node* dialog, bool show);
    /// Forgets a retained dialog: its components no longer know this manager.
    void Drop(engine::Node*& dialog);
    void HideUnlockNow();

    BattleFlow* mBattle = nullptr;
    bool mUnlockHiding = false;
    /// Entered and the main dialogs not all read yet.
    bool mReading = false;
    /// The frame of the entry is the battle's first: no dialog is read in it.
    bool mEnteredThisFrame = false;
};
