#pragma once
// Lucky-roll goods ("Tables/Other/RollGame.txt"), keyed by "ID"; the
// thousands digit is the group (1000-1999, 2000-2999, 3000-3999). Rows with
// an id outside those groups are ignored. A table without all twelve
// "Chance_0".."Chance_11" columns is broken and offers nothing.
#include <map>
#include <memory>
#include <vector>

#include "data/AuxTable.h"
#include "data/OOFormValue.h"

class RollGameItem : public OOFormValue {
public:
    using OOFormValue::OOFormValue;
    int ID() const { return _int("ID"); }
    int Object_ID() const { return _int("Object_ID"); }
    int Amount() const { return _int("Amount"); }
    /// Weight after times rolls today: column "Chance_<min(times, 11)>" (negative times read as 0).
    float getProbability(int times) const;
};

class RollGameProbability : public AuxTable<RollGameProbability> {
public:
    static std::map<int, std::unique_ptr<RollGameItem>> mRollItems;
    static bool mBroken; ///< the table lacks a chance column

    static const char* Path() { return "Tables/Other/RollGame.txt"; }
    static void Prepare();
    /// The good with that id, or null (ids from an older table, or unknown).
    static RollGameItem* GetRollGameItem(int id);
    /// Ids per group; groups 1 and 2 shuffled, group 3 in table order.
    static std::vector<std::vector<int>> GetRandomItems();
    /// Group 1..3 of an id, or 0 when it has none.
    static int GroupOf(int id);
};
