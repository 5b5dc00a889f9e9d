/*
 * Holds the loaded game tables in static maps and answers lookups from them. Each generated Check
 * function passes its member, an optional form and a builder to check, which either keeps a filled
 * table or replaces it with what CreateTable_1 or CreateTable_2 builds. The Get functions only
 * search, so until the matching Check has run they return null. The maps are shared and nothing
 * here locks them, so loading or clearing must not overlap with lookups on another thread.
 */
#include "data/TableManager.h"

#include "data/GameRandomChestProbability.h"
#include "data/GameRandomWeaponProbility.h"
#include "data/PriceTable.h"
#include "data/RollGameProbability.h"
#include "data/StringTable.h"
#include "data/TableLoginAward.h"
#include "data/TableStorePackage.h"

// Null until the first Check. The maps own their records, by id and then level in Table_2 and by
// id alone in Table_1.
std::unique_ptr<Table_2<TBWeapon>> TableManager::mBattleWeapon;
std::unique_ptr<Table_2<TSWeapon>> TableManager::mStoreWeapon;
std::unique_ptr<Table_1<TEnemy>> TableManager::mBattleEnemy;
std::unique_ptr<Table_1<TResEnemy>> TableManager::mResEnemy;
std::unique_ptr<Table_2<TBBoat>> TableManager::mBattleBoat;
std::unique_ptr<Table_2<TSBoat>> TableManager::mStoreBoat;
std::unique_ptr<Table_2<TBPet>> TableManager::mBattlePet;
std::unique_ptr<Table_2<TSPet>> TableManager::mStorePet;
std::unique_ptr<Table_2<TItem>> TableManager::mItem;
std::unique_ptr<Table_2<TSItem>> TableManager::mStoreItem;
std::unique_ptr<Table_1<TStoreExchange>> TableManager::mStoreExchange;
std::unique_ptr<Table_1<TLevelInfo>> TableManager::mLevelInfo;

// The result owns the form in both cases, so a form passed in is deleted when the CreateTable call
// ends and its caller must not use it again. The path is read only when form is null.
std::unique_ptr<OOFormArray> TableManager::takeForm(OOFormArray* form, const std::string& path)
{
    return std::unique_ptr<OOFormArray>(form ? form : OOFormArray::GetFromPath(path));
}

namespace {
// With no table: keep a loaded, non-empty table; otherwise (re)build.
template <class Table, class Build> void check(std::unique_ptr<Table>& member, OOFormArray* form, Build build)
{
    // Testing for empty as well as null makes a cleared table, or one that loaded without rows, be
    // read again on the next call.
    if (!form && member && !member->empty()) return;
    // The new table is complete before the assignment destroys the old one. Record pointers taken
    // from the old table are invalid from here on.
    member = build(form);
}
} // namespace

// Shape is pasted onto CreateTable_, so 2 selects CreateTable_2 and 1 selects CreateTable_1. Shape
// and Record must agree with the type of Member, or the assignment in check does not compile.
#define KF_CHECK_TABLE(Name, Member, Shape, Record, Path)                                                    \
    void TableManager::Name(OOFormArray* table)                                                              \
    {                                                                                                        \
        check(Member, table, [](OOFormArray* f) { return CreateTable_##Shape<Record>(f, Path); });           \
    }

// When two rows share an mID and mLevel (in shape 1, just an mID), the later row replaces the
// earlier one.
KF_CHECK_TABLE(CheckWeapon, mBattleWeapon, 2, TBWeapon, "Tables/Battle/Weapon.txt")
KF_CHECK_TABLE(CheckStoreWeapon, mStoreWeapon, 2, TSWeapon, "Tables/Store/StoreWeapon.txt")
KF_CHECK_TABLE(CheckEnemy, mBattleEnemy, 1, TEnemy, "Tables/Battle/Enemy.txt")
KF_CHECK_TABLE(CheckResEnemy, mResEnemy, 1, TResEnemy, "Tables/Res/ResEnemy.txt")
KF_CHECK_TABLE(CheckBoat, mBattleBoat, 2, TBBoat, "Tables/Battle/Boat.txt")
KF_CHECK_TABLE(CheckStoreBoat, mStoreBoat, 2, TSBoat, "Tables/Store/StoreBoat.txt")
KF_CHECK_TABLE(CheckPet, mBattlePet, 2, TBPet, "Tables/Battle/Pet.txt")
KF_CHECK_TABLE(CheckStorePet, mStorePet, 2, TSPet, "Tables/Store/StorePet.txt")
KF_CHECK_TABLE(CheckItem, mItem, 2, TItem, "Tables/Battle/Item.txt")
KF_CHECK_TABLE(CheckStoreItem, mStoreItem, 2, TSItem, "Tables/Store/StoreItem.txt")
KF_CHECK_TABLE(CheckStoreExchange, mStoreExchange, 1, TStoreExchange, "Tables/Store/StoreExchange.txt")
KF_CHECK_TABLE(CheckLevelInfo, mLevelInfo, 1, TLevelInfo, "Tables/Battle/LevelInfo.txt")

#undef KF_CHECK_TABLE

void TableManager::CheckAllTables()
{
    // No form is passed, so filled tables stay as they are. Records look up their partners when
    // asked, not while loading, so these links do not depend on the order of the twelve calls.
    CheckWeapon();
    CheckStoreWeapon();
    CheckEnemy();
    CheckResEnemy();
    CheckBoat();
    CheckStoreBoat();
    CheckPet();
    CheckStorePet();
    CheckItem();
    CheckStoreItem();
    CheckStoreExchange();
    CheckLevelInfo();
    StringTable::CheckTable();
    GameRandomChestProbability::CheckTable();
    RollGameProbability::CheckTable();
    GameRandomWeaponProbility::CheckTable();
    TableStorePackage::CheckTable();
    PriceTable::CheckTable();
    TableLoginAward::CheckTable();
}

void TableManager::ClearAllTables()
{
    // Only the contents go; the map objects stay, and being empty they are reloaded by the next
    // Check. Every record pointer handed out earlier becomes invalid.
    ClearTable_2(mBattleWeapon);
    ClearTable_2(mStoreWeapon);
    ClearTable_1(mBattleEnemy);
    ClearTable_1(mResEnemy);
    ClearTable_2(mBattleBoat);
    ClearTable_2(mStoreBoat);
    ClearTable_2(mBattlePet);
    ClearTable_2(mStorePet);
    ClearTable_2(mItem);
    ClearTable_2(mStoreItem);
    ClearTable_1(mStoreExchange);
    ClearTable_1(mLevelInfo);
}

TBWeapon* TableManager::GetWeapon(int id, int level)
{
    return GetTable_2(mBattleWeapon, id, level);
}
TSWeapon* TableManager::GetStoreWeapon(int id, int level)
{
    return GetTable_2(mStoreWeapon, id, level);
}
TEnemy* TableManager::GetEnemy(int id)
{
    return GetTable_1(mBattleEnemy, id);
}
TResEnemy* TableManager::GetResEnemy(int id)
{
    return GetTable_1(mResEnemy, id);
}
TBBoat* TableManager::GetBoat(int id, int level)
{
    return GetTable_2(mBattleBoat, id, level);
}
TSBoat* TableManager::GetStoreBoat(int id, int level)
{
    return GetTable_2(mStoreBoat, id, level);
}
TBPet* TableManager::GetPet(int id, int level)
{
    return GetTable_2(mBattlePet, id, level);
}
TSPet* TableManager::GetStorePet(int id, int level)
{
    return GetTable_2(mStorePet, id, level);
}
TItem* TableManager::GetItem(int id, int level)
{
    return GetTable_2(mItem, id, level);
}
TSItem* TableManager::GetStoreItem(int id, int level)
{
    return GetTable_2(mStoreItem, id, level);
}
TStoreExchange* TableManager::GetStoreExchange(int id)
{
    return GetTable_1(mStoreExchange, id);
}
TLevelInfo* TableManager::GetLevelInfo(int id)
{
    return GetTable_1(mLevelInfo, id);
}
