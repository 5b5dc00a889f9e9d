#pragma once
// The twelve game tables, loaded once and looked up by id (and level for
// leveled goods). Records belong to their table and stay valid until the
// tables are cleared; lookups never insert.
#include <map>
#include <memory>
#include <string>

#include "data/OOFormArray.h"
#include "data/TableDamage.h"
#include "data/TableRecords.h"
#include "engine/core/Log.h"

template <class T> using Table_1 = std::map<int, std::unique_ptr<T>>;
template <class T> using Table_2 = std::map<int, std::map<int, std::unique_ptr<T>>>;

class TableManager {
public:
    static std::unique_ptr<Table_2<TBWeapon>> mBattleWeapon;
    static std::unique_ptr<Table_2<TSWeapon>> mStoreWeapon;
    static std::unique_ptr<Table_1<TEnemy>> mBattleEnemy;
    static std::unique_ptr<Table_1<TResEnemy>> mResEnemy;
    static std::unique_ptr<Table_2<TBBoat>> mBattleBoat;
    static std::unique_ptr<Table_2<TSBoat>> mStoreBoat;
    static std::unique_ptr<Table_2<TBPet>> mBattlePet;
    static std::unique_ptr<Table_2<TSPet>> mStorePet;
    static std::unique_ptr<Table_2<TItem>> mItem;
    static std::unique_ptr<Table_2<TSItem>> mStoreItem;
    static std::unique_ptr<Table_1<TStoreExchange>> mStoreExchange;
    static std::unique_ptr<Table_1<TLevelInfo>> mLevelInfo;

    /// Loads every game table that is not loaded yet, then the auxiliary tables.
    static void CheckAllTables();
    /// Empties the twelve game tables (the auxiliary tables stay).
    static void ClearAllTables();

    /// Without a table: load from the file unless already loaded with at least
    /// one id. With a table: rebuild from it; the table is consumed (deleted).
    static void CheckWeapon(OOFormArray* table = nullptr);
    static void CheckStoreWeapon(OOFormArray* table = nullptr);
    static void CheckEnemy(OOFormArray* table = nullptr);
    static void CheckResEnemy(OOFormArray* table = nullptr);
    static void CheckBoat(OOFormArray* table = nullptr);
    static void CheckStoreBoat(OOFormArray* table = nullptr);
    static void CheckPet(OOFormArray* table = nullptr);
    static void CheckStorePet(OOFormArray* table = nullptr);
    static void CheckItem(OOFormArray* table = nullptr);
    static void CheckStoreItem(OOFormArray* table = nullptr);
    static void CheckStoreExchange(OOFormArray* table = nullptr);
    static void CheckLevelInfo(OOFormArray* table = nullptr);

    /// The record, or null when the id (or the level under it) is not in the table.
    static TBWeapon* GetWeapon(int id, int level);
    static TSWeapon* GetStoreWeapon(int id, int level);
    static TEnemy* GetEnemy(int id);
    static TResEnemy* GetResEnemy(int id);
    static TBBoat* GetBoat(int id, int level);
    static TSBoat* GetStoreBoat(int id, int level);
    static TBPet* GetPet(int id, int level);
    static TSPet* GetStorePet(int id, int level);
    static TItem* GetItem(int id, int level);
    static TSItem* GetStoreItem(int id, int level);
    static TStoreExchange* GetStoreExchange(int id);
    static TLevelInfo* GetLevelInfo(int id);

    /// Builds a table from form (consumed) or, when form is null, from the file
    /// at path. A missing file, or a table without its key column(s), gives an
    /// empty table; comment rows (first cell empty or starting with '/') are skipped.
    template <class T>
    static std::unique_ptr<Table_1<T>> CreateTable_1(OOFormArray* form, const std::string& path);
    template <class T>
    static std::unique_ptr<Table_2<T>> CreateTable_2(OOFormArray* form, const std::string& path);

    template <class T> static T* GetTable_1(const std::unique_ptr<Table_1<T>>& table, int id);
    template <class T> static T* GetTable_2(const std::unique_ptr<Table_2<T>>& table, int id, int level);

    template <class T> static void ClearTable_1(std::unique_ptr<Table_1<T>>& table)
    {
        if (table) table->clear();
    }
    template <class T> static void ClearTable_2(std::unique_ptr<Table_2<T>>& table)
    {
        if (table) table->clear();
    }

private:
    static std::unique_ptr<OOFormArray> takeForm(OOFormArray* form, const std::string& path);
};

template <class T>
std::unique_ptr<Table_1<T>> TableManager::CreateTable_1(OOFormArray* form, const std::string& path)
{
    auto table = std::make_unique<Table_1<T>>();
    std::unique_ptr<OOFormArray> source = takeForm(form, path);
    if (!source) return table; // the reader said why
    TableDamage::Check(*source, path);
    if (!source->HasHeader("mID")) {
        YM_LOG_WARN("data", "table %s has no column mID; it loads empty", path.c_str());
        return table;
    }
    for (int row = 1; row < source->mRowCount; ++row) {
        if (source->IsCommentRow(row)) continue;
        auto record = std::make_unique<T>(source->GetValueMap(row));
        int id = record->_int("mID");
        (*table)[id] = std::move(record);
    }
    return table;
}

template <class T>
std::unique_ptr<Table_2<T>> TableManager::CreateTable_2(OOFormArray* form, const std::string& path)
{
    auto table = std::make_unique<Table_2<T>>();
    std::unique_ptr<OOFormArray> source = takeForm(form, path);
    if (!source) return table;
    TableDamage::Check(*source, path);
    if (!source->HasHeader("mID") || !source->HasHeader("mLevel")) {
        YM_LOG_WARN("data", "table %s has no column %s; it loads empty", path.c_str(),
                    source->HasHeader("mID") ? "mLevel" : "mID");
        return table;
    }
    for (int row = 1; row < source->mRowCount; ++row) {
        if (source->IsCommentRow(row)) continue;
        auto record = std::make_unique<T>(source->GetValueMap(row));
        int id = record->_int("mID");
        int level = record->_int("mLevel");
        (*table)[id][level] = std::move(record);
    }
    return table;
}

template <class T> T* TableManager::GetTable_1(const std::unique_ptr<Table_1<T>>& table, int id)
{
    if (!table) return nullptr;
    auto it = table->find(id);
    return it == table->end() ? nullptr : it->second.get();
}

template <class T> T* TableManager::GetTable_2(const std::unique_ptr<Table_2<T>>& table, int id, int level)
{
    if (!table) return nullptr;
    auto it = table->find(id);
    if (it == table->end()) return nullptr;
    auto lv = it->second.find(level);
    return lv == it->second.end() ? nullptr : lv->second.get();
}
