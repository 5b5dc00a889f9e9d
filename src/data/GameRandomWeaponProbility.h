#pragma once
// The in-battle weapon roll ("Tables/Battle/Lv5RandomWeapon.txt"): column 0
// the object id, column 2 its level, one weight column per game level.
#include <utility>
#include <vector>

#include "data/AuxTable.h"

class GameRandomWeaponProbility : public AuxTable<GameRandomWeaponProbility> {
public:
    static const char* Path() { return "Tables/Battle/Lv5RandomWeapon.txt"; }
    static void Prepare() {}
    /// Always three (object id, level) pairs: (pet), (second weapon), (first
    /// weapon). The two weapons differ. A place the level cannot fill (no pet,
    /// fewer than two weapons with a positive weight) holds (0, 0).
    static std::vector<std::pair<int, int>> GetRandomWeapons(int level);
};
