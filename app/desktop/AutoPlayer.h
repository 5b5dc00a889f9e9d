#pragma once
// A player for --autoplay: each frame it looks at the battlefield as a
// person would (where the enemies are, what the magazine shows, how much
// health is left) and acts only through the touch events a finger makes:
// hold on an enemy to fire, tap a weapon slot when the magazine is dry, tap
// an item when it helps. It never changes game state directly. The battle's
// dialogs it answers by tapping their buttons, after a moment to read them:
// it spins the bonus roll, goes on after a victory, revives when it can pay
// and the battle is worth it, and otherwise gives up.
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
class View;
} // namespace engine
class GameDialogManager;
class GameMainManager;

namespace host {

class RunReport;

class AutoPlayer {
public:
    explicit AutoPlayer(RunReport* report) : mReport(report) {}

    /// Decides and delivers this frame's touches, before the frame runs.
    void act(engine::View& view);
    /// True while a battle with dialogs is still on screen: its result dialogs still wait for an answer.
    bool waitingOnDialogs() const;

private:
    void playBattle(engine::View& view, GameMainManager& battle);
    bool chooseTarget(GameMainManager& battle, engine::Vec2& aim) const;
    void manageWeapons(engine::View& view, GameMainManager& battle);
    void manageItems(engine::View& view, GameMainManager& battle);
    /// Taps the centre of the named node below root with a second finger; false when it is not on screen.
    bool tapNode(engine::View& view, engine::Node* root, const std::string& name);

    void fingerDown(engine::View& view, const engine::Vec2& at);
    void fingerMove(engine::View& view, const engine::Vec2& at);
    void fingerUp(engine::View& view);
    void tap(engine::View& view, const engine::Vec2& at);

    // The battle's dialogs (AutoPlayerDialogs.cpp).
    /// Answers the dialog on screen; true while one is up (the battle is then left alone).
    bool playDialogs(engine::View& view, GameMainManager& battle);
    /// The button a careful player presses on the named dialog now, or null to wait.
    const char* chooseDialogButton(const std::string& dialog, GameMainManager& battle) const;
    /// Writes what the roll gave into the report once the battle has started with it.
    void noteRollOutcome(GameMainManager& battle);
    /// True when node's middle lies on the screen (buttons parked far off it are not).
    static bool onScreen(engine::Node* node);

    RunReport* mReport;
    std::string mDialogName;    ///< the dialog on screen, "" when none
    unsigned mDialogBattle = 0; ///< serial of the battle it belongs to
    int mDialogSince = 0;       ///< frame it appeared on
    int mNextDialogTap = 0;     ///< frame before which no dialog button is tapped (again)
    int mRevives = 0;           ///< revives bought in the current battle
    unsigned mRevivesBattle = 0;
    bool mRollPending = false; ///< a roll was seen and its outcome is not in the report yet
    bool mAiming = false;
    engine::Vec2 mAimAt;
    int mFrame = 0;
    int mNextSlotTry = 0; ///< frame before which no new weapon switch is tried
    int mNextItemTry = 0; ///< frame before which no new item is tried
    int mTapUpFrame = -1; ///< the tapping finger lifts on this frame
    engine::Vec2 mTapAt;
};

} // namespace host
