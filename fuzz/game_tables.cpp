// The input as each of the twelve game tables in turn: building the table and
// reading every record through its typed and cross-record accessors (which
// look into the other tables, loaded from the same input) may not crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "data/OOFormArray.h"
#include "data/TableManager.h"
#include "support/FuzzQuiet.h"

namespace {
// Every cell of a record, by each of the conversions the game uses.
void ReadCells(const OOFormValue& record)
{
    // Conversions are tried whatever a column is meant to hold, so the numeric ones also meet text
    // that is no number. Results are dropped, since only getting through matters.
    for (const auto& cell : record.values()) {
        record._int(cell.first);
        record._float(cell.first);
        record._string(cell.first);
    }
}

template <class T> void ReadAll(const std::unique_ptr<Table_1<T>>& table)
{
    if (!table) return;
    for (const auto& row : *table)
        ReadCells(*row.second);
}

// Overload for tables keyed twice: the outer entry's second is itself a map of records, so it
// takes one more loop than the single-key form above.
template <class T> void ReadAll(const std::unique_ptr<Table_2<T>>& table)
{
    if (!table) return;
    for (const auto& levels : *table)
        for (const auto& row : levels.second)
            ReadCells(*row.second);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::SilenceLog();
    const std::string text = OOFormArray::DecodeText(data, size);
    {
        // The probe is parsed only to learn the table's size, and its block frees it before the
        // real tables are built.
        std::unique_ptr<OOFormArray> probe(OOFormArray::GetForm(text));
        // Bounds the work, as the same text is parsed twelve more times below. The cast widens the
        // product before multiplying: 1000 columns by 101 rows gives 101000 and is skipped, while
        // 1000 by 100 is exactly at the limit and goes on.
        if (static_cast<long>(probe->mColumnCount) * probe->mRowCount > 100000) return 0;
    }
    using TM = TableManager;
    // Each call gets a form parsed afresh, so no two tables are handed the same object. All twelve
    // loads come before any reading, because a cross-record accessor run earlier would find its
    // partner table not yet loaded from this input.
    TM::CheckWeapon(OOFormArray::GetForm(text));
    TM::CheckStoreWeapon(OOFormArray::GetForm(text));
    TM::CheckEnemy(OOFormArray::GetForm(text));
    TM::CheckResEnemy(OOFormArray::GetForm(text));
    TM::CheckBoat(OOFormArray::GetForm(text));
    TM::CheckStoreBoat(OOFormArray::GetForm(text));
    TM::CheckPet(OOFormArray::GetForm(text));
    TM::CheckStorePet(OOFormArray::GetForm(text));
    TM::CheckItem(OOFormArray::GetForm(text));
    TM::CheckStoreItem(OOFormArray::GetForm(text));
    TM::CheckStoreExchange(OOFormArray::GetForm(text));
    TM::CheckLevelInfo(OOFormArray::GetForm(text));

    ReadAll(TM::mBattleWeapon);
    ReadAll(TM::mStoreWeapon);
    ReadAll(TM::mBattleEnemy);
    ReadAll(TM::mResEnemy);
    ReadAll(TM::mBattleBoat);
    ReadAll(TM::mStoreBoat);
    ReadAll(TM::mBattlePet);
    ReadAll(TM::mStorePet);
    ReadAll(TM::mItem);
    ReadAll(TM::mStoreItem);
    ReadAll(TM::mStoreExchange);
    ReadAll(TM::mLevelInfo);
    // The links between tables and the cells that are points or rectangles.
    if (TM::mBattleWeapon)
        for (const auto& levels : *TM::mBattleWeapon)
            for (const auto& row : levels.second)
                row.second->getStoreWeapon();
    if (TM::mBattleEnemy)
        for (const auto& row : *TM::mBattleEnemy)
            row.second->getRes();
    if (TM::mResEnemy)
        for (const auto& row : *TM::mResEnemy) {
            // These accessors read cells as geometry, a conversion that ReadCells does not try.
            row.second->getPort1();
            row.second->getPort2();
            row.second->getBox();
        }
    if (TM::mBattleBoat)
        for (const auto& levels : *TM::mBattleBoat)
            for (const auto& row : levels.second)
                row.second->getStoreBoat();
    if (TM::mBattlePet)
        for (const auto& levels : *TM::mBattlePet)
            for (const auto& row : levels.second)
                row.second->getPort();
    if (TM::mStorePet)
        for (const auto& levels : *TM::mStorePet)
            for (const auto& row : levels.second)
                row.second->getBattlePet();
    if (TM::mItem)
        for (const auto& levels : *TM::mItem)
            for (const auto& row : levels.second)
                row.second->getStoreItem();
    // Lookups by key, with zero and negative values among both ids and levels; whether any pair
    // exists depends on the input, so misses are exercised as well as hits.
    for (int id : {0, 1, 101, 201, 301, 401, 501, 601, -1})
        for (int level : {0, 1, 10, -1}) {
            TM::GetWeapon(id, level);
            TM::GetBoat(id, level);
            TM::GetPet(id, level);
            TM::GetItem(id, level);
            // Takes no level, like the lookup after it, so both simply repeat for each of the four
            // levels.
            TM::GetEnemy(id);
            TM::GetLevelInfo(id);
        }
    // The tables are static and would outlive this call, letting one input's records affect the
    // next run. The early return above needs no clearing because it happens before any table is
    // loaded.
    TM::ClearAllTables();
    return 0;
}
