/*
 * Reduces the profile to a map of named counters and finds gains by subtracting one such map from
 * another. The outermost GainScope takes the first snapshot when it opens and the second when it
 * closes, then hands the differences to the handler. The handler and the nesting depth are shared
 * by all scopes and no lock guards them, so scopes must open and close on one thread.
 */
#include "data/ProfileGains.h"

#include <cstdlib>
#include <utility>

#include "data/GameDataCenter.h"
#include "data/GameSaver.h"

namespace {

GainScope::Handler& CurrentHandler()
{
    static GainScope::Handler handler;
    return handler;
}

int& Depth()
{
    static int depth = 0;
    return depth;
}

const char* const kKinds[] = {"Weapon_", "Item_", "Ship_", "Pet_"};

/// The good id of a key "<Kind>_<id>_Lv" or "<Kind>_<id>_Count" (suffix says which), else 0.
int GoodOf(const std::string& key, std::string& suffix)
{
    for (const char* kind : kKinds) {
        const std::string prefix = kind;
        if (key.compare(0, prefix.size(), prefix) != 0) continue;
        // "Weapon_102_Lv" has a 7-character prefix, so cut is 10, the digits are "102" and the
        // suffix is "Lv".
        const size_t cut = key.find('_', prefix.size());
        if (cut == std::string::npos) return 0;
        suffix = key.substr(cut + 1);
        if (suffix != "Lv" && suffix != "Count") return 0;
        const std::string digits = key.substr(prefix.size(), cut - prefix.size());
        // At most six digits, so atoi cannot overflow an int.
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos ||
            digits.size() > 6)
            return 0;
        return std::atoi(digits.c_str());
    }
    return 0;
}

int CountOf(const std::map<std::string, int>& counts, const std::string& key)
{
    auto it = counts.find(key);
    return it == counts.end() ? 0 : it->second;
}

} // namespace

ProfileHoldings ProfileHoldings::Take(const GameDataCenter* profile)
{
    ProfileHoldings out;
    if (!profile) profile = GameDataCenter::getInstance();
    // These four keys match no kind prefix, so the goods loop in Between skips them.
    out.mCounts["gold"] = profile->getGold();
    out.mCounts["gem"] = profile->getGem();
    out.mCounts["RollAmount"] = profile->getRollAmount();
    out.mCounts["slots"] = profile->getWeaponSlotCount();
    GameSaver* saver = profile->mGameSaver;
    if (!saver) return out;
    for (const auto& [key, value] : saver->GetDictionary()) {
        (void)value;
        std::string suffix;
        if (GoodOf(key, suffix) > 0) out.mCounts[key] = saver->GetInt(key, 0);
    }
    return out;
}

std::vector<Gain> ProfileHoldings::Between(const ProfileHoldings& before, const ProfileHoldings& now)
{
    std::vector<Gain> gains;
    const std::pair<const char*, int> money[] = {{"gold", 1}, {"gem", 2}, {"RollAmount", 4}, {"slots", 51}};
    for (const auto& [key, object] : money) {
        const int more = CountOf(now.mCounts, key) - CountOf(before.mCounts, key);
        if (more > 0) gains.push_back({object, more, 0, false});
    }
    // Goods by id: a level or a count that went up.
    std::map<int, Gain> goods;
    for (const auto& [key, value] : now.mCounts) {
        std::string suffix;
        const int id = GoodOf(key, suffix);
        if (id <= 0) continue;
        const int was = CountOf(before.mCounts, key);
        if (value <= was) continue;
        // The level and count keys of one id share this entry: a level from 2 to 5 gives levels 3,
        // one from 0 to 3 gives only isNew.
        Gain& g = goods[id];
        g.object = id;
        if (suffix == "Count")
            g.amount += value - was;
        else if (was <= 0)
            g.isNew = true; // what was not owned is new, whatever level it came at
        else
            g.levels += value - was;
    }
    for (const auto& entry : goods)
        gains.push_back(entry.second);
    return gains;
}

void GainScope::SetHandler(Handler handler)
{
    CurrentHandler() = std::move(handler);
}

// mOuter is read before the depth goes up, so only the first open scope sees 0.
GainScope::GainScope() : mOuter(Depth() == 0)
{
    ++Depth();
    if (mOuter) mBefore = ProfileHoldings::Take();
}

GainScope::~GainScope()
{
    // Lowered before the handler runs, so a scope opened inside the handler is an outermost one
    // and reports by itself.
    --Depth();
    if (!mOuter || !CurrentHandler()) return;
    std::vector<Gain> gains = ProfileHoldings::Between(mBefore, ProfileHoldings::Take());
    if (gains.empty()) return;
    // Copied first: the handler may replace itself.
    Handler handler = CurrentHandler();
    handler(gains);
}
