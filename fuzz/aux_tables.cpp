// The input as each of the seven auxiliary tables in turn: loading it, building
// its index and every lookup and weighted draw the game makes from it may not
// crash. The battle's roll always gives three places with two different weapons,
// and a lucky-roll group lists only goods the table holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "data/GameRandomChestProbability.h"
#include "data/GameRandomWeaponProbility.h"
#include "data/OOFormArray.h"
#include "data/PriceTable.h"
#include "data/RollGameProbability.h"
#include "data/StringTable.h"
#include "data/TableLoginAward.h"
#include "data/TableStorePackage.h"
#include "support/FuzzQuiet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::SilenceLog();
    const std::string text = OOFormArray::DecodeText(data, size);
    std::unique_ptr<OOFormArray> probe(OOFormArray::GetForm(text));
    if (static_cast<long>(probe->mColumnCount) * probe->mRowCount > 100000) return 0;
    std::vector<std::string> keys;
    for (int row = 0; row < probe->mRowCount && row < 64; ++row)
        keys.push_back(probe->GetString(0, row));

    StringTable::LoadTable(OOFormArray::GetForm(text));
    PriceTable::LoadTable(OOFormArray::GetForm(text));
    for (const std::string& key : keys) {
        StringTable::GetString(key);
        PriceTable::GetPriceTable(key);
    }
    StringTable::GetString("");

    TableStorePackage::LoadTable(OOFormArray::GetForm(text));
    TableLoginAward::LoadTable(OOFormArray::GetForm(text));
    for (int id = -1; id <= 40; ++id) {
        TableStorePackage::GetPackageItems(id);
        TableLoginAward::GetLoginAward(id);
    }

    GameRandomChestProbability::LoadTable(OOFormArray::GetForm(text));
    GameRandomWeaponProbility::LoadTable(OOFormArray::GetForm(text));
    for (int level = -1; level <= 32; ++level) {
        GameRandomChestProbability::GetRandomID(level);
        const auto roll = GameRandomWeaponProbility::GetRandomWeapons(level);
        if (roll.size() != 3) std::abort();
        // The two weapons differ, unless a place could not be filled.
        if (roll[1].first != 0 && roll[1].first == roll[2].first) std::abort();
    }

    RollGameProbability::LoadTable(OOFormArray::GetForm(text));
    std::vector<std::vector<int>> groups = RollGameProbability::GetRandomItems();
    for (const auto& group : groups) {
        for (int id : group) {
            RollGameItem* item = RollGameProbability::GetRollGameItem(id);
            if (!item) std::abort(); // a group lists only goods of the table
            for (int times = -1; times <= 12; ++times)
                item->getProbability(times);
            item->Object_ID();
            item->Amount();
        }
    }
    for (const std::string& key : keys)
        RollGameProbability::GetRollGameItem(OOFormArray::ToInt(key));

    for (auto* reset :
         {+[] { StringTable::LoadTable(nullptr); }, +[] { PriceTable::LoadTable(nullptr); },
          +[] { TableStorePackage::LoadTable(nullptr); }, +[] { TableLoginAward::LoadTable(nullptr); },
          +[] { GameRandomChestProbability::LoadTable(nullptr); },
          +[] { GameRandomWeaponProbility::LoadTable(nullptr); },
          +[] { RollGameProbability::LoadTable(nullptr); }})
        reset();
    return 0;
}
