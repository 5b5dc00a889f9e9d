#pragma once
// What a bonus roll hands out and how the battle takes it: the two rolled
// weapons go into slots 2 and 3, the rolled pet joins the ship, slot 1 is
// selected and the level script starts. Only objects with a battle record
// are handed out: an empty place, or an id or level the tables lack, skips
// that grant (a level past the last row uses the last row).
#include <utility>
#include <vector>

class GameDialogManager;
class BattleFlow;

class BonusRollOutcome {
public:
    /// (object id, level) in the order (pet, second weapon, first weapon).
    using Outcome = std::vector<std::pair<int, int>>;

    /// The table's draw for the level, always three entries; entries that cannot be handed out as they
    /// stand are made sound (a level without a record becomes the highest one below it) or (0, 0).
    static Outcome Draw(int level);
    /// The level a weapon or a pet is handed out at: the highest level with a record not above level (at
    /// least 1); 0 when the object has no record of its kind.
    static int GrantLevel(int objectId, int level);

    /// Slots 2 and 3, the pet, slot 1 selected, the script started and the roll closed.
    static void StartBattle(BattleFlow* battle, GameDialogManager* dialogs, const Outcome& outcome);
};
