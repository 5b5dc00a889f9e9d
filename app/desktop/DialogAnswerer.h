#pragma once
// How every host player answers the battle's dialogs: it finds the dialog on
// screen, reads it for a moment, and taps the button a careful player would:
// it spins the bonus roll, goes on after a victory, revives when it can pay
// and the battle is worth it, gives up otherwise, and refuses offers.
#include <string>

namespace engine {
class Node;
class View;
} // namespace engine
class BattleView;

namespace host {

class RunReport;
class TouchHand;

class DialogAnswerer {
public:
    explicit DialogAnswerer(RunReport* report) : mReport(report) {}

    /// Answers the dialog on screen on frame `frame`; true while one is up (the battle is then left alone).
    bool answer(engine::View& view, const BattleView& battle, TouchHand& hand, int frame);
    /// Once the battle runs: writes what a roll gave into the report, when a roll was seen.
    void noteRollOutcome(const BattleView& battle);
    /// True while the battle's dialog manager is on screen.
    static bool battleDialogsUp();

private:
    /// The button a careful player presses on the named dialog now, or null to wait.
    const char* chooseButton(const std::string& dialog, const BattleView& battle) const;

    RunReport* mReport;
    std::string mDialogName;    ///< the dialog on screen, "" when none
    unsigned mDialogBattle = 0; ///< serial of the battle it belongs to
    int mDialogSince = 0;       ///< frame it appeared on
    int mNextTap = 0;           ///< frame before which no dialog button is tapped (again)
    int mRevives = 0;           ///< revives bought in the current battle
    unsigned mRevivesBattle = 0;
    bool mRollPending = false; ///< a roll was seen and its outcome is not in the report yet
};

} // namespace host
