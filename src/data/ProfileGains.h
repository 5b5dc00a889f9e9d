#pragma once
// What a grant gave the player, read off the profile: a snapshot of what it
// holds before, compared with what it holds after. Every way goods arrive
// (packages, the lucky roll, login awards, shop exchanges) is covered without
// each of them reporting its own goods.
//
// A GainScope around a grant reports the gains to the one handler the
// start-up connects (the reward notice); scopes inside a scope (a grant whose
// broadcast makes another) report nothing themselves: the outer one reports
// them all at once.
#include <functional>
#include <map>
#include <string>
#include <vector>

class GameDataCenter;

/// One good that arrived. object: 1 gold, 2 gems, 4 roll chances, 51 weapon slots, or the id of a
/// weapon, item, ship or pet.
struct Gain {
    int object = 0;
    int amount = 0;     ///< units: of money, roll chances, slots, items
    int levels = 0;     ///< levels a good owned before went up by
    bool isNew = false; ///< the good was not owned (or the item was locked) before
    bool operator==(const Gain& o) const
    {
        return object == o.object && amount == o.amount && levels == o.levels && isNew == o.isNew;
    }
};

class ProfileHoldings {
public:
    /// What profile (the player's, when null) holds now.
    static ProfileHoldings Take(const GameDataCenter* profile = nullptr);
    /// What now holds more than before, in a fixed order: gold, gems, roll chances, weapon slots,
    /// then goods by id. Losses (payments) are not gains and are left out.
    static std::vector<Gain> Between(const ProfileHoldings& before, const ProfileHoldings& now);

private:
    /// Counters by key ("gold", "Weapon_102_Lv", "Item_202_Count", ...).
    std::map<std::string, int> mCounts;
};

class GainScope {
public:
    using Handler = std::function<void(const std::vector<Gain>&)>;
    /// Where gains go; null drops them (tests and tools without screens).
    static void SetHandler(Handler handler);

    GainScope();
    /// Reports what arrived since the outermost scope began (nothing when nothing did).
    ~GainScope();
    GainScope(const GainScope&) = delete;
    GainScope& operator=(const GainScope&) = delete;

private:
    bool mOuter;
    ProfileHoldings mBefore;
};
