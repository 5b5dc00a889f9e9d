#pragma once
// Treasure-chest outcomes per level ("Tables/Other/GameRandomChest.txt"):
// one row per level, one weighted column per outcome named "<word>_<id>".
#include "data/AuxTable.h"

class GameRandomChestProbability : public AuxTable<GameRandomChestProbability> {
public:
    static const char* Path() { return "Tables/Other/GameRandomChest.txt"; }
    static void Prepare() {}
    /// The drawn outcome id; gold (1) when the level has no row or no positive weight.
    static int GetRandomID(int level);
    static constexpr int kGold = 1;
};
