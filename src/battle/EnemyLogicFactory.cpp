/*
 * Turns an enemy id into its behaviour component. A constant table pairs ids with creators;
 * CreateEnemyLogic tries the id there, follows the records' mLogic links until an id has a
 * creator, then hands over the requested record and calls InitBattleID.
 */
#include "battle/EnemyLogic.h"

#include <algorithm>

#include "battle/EnemyLogic_1.h"
#include "battle/EnemyLogic_10.h"
#include "battle/EnemyLogic_1001.h"
#include "battle/EnemyLogic_11.h"
#include "battle/EnemyLogic_15.h"
#include "battle/EnemyLogic_19.h"
#include "battle/EnemyLogic_23.h"
#include "battle/EnemyLogic_3.h"
#include "battle/EnemyLogic_5.h"
#include "battle/EnemyLogic_8888.h"
#include "data/TableCodes.h"
#include "data/TableManager.h"

namespace {

struct OwnClass {
    int id;
    EnemyLogic* (*create)();
};
// Each lambda casts to the base pointer, so all rows share one function type. A row added here is
// found by CreateEnemyLogic and reported by OwnClassIds.
const OwnClass kOwnClasses[] = {
    {1, [] { return static_cast<EnemyLogic*>(EnemyLogic_1::create()); }},
    {3, [] { return static_cast<EnemyLogic*>(EnemyLogic_3::create()); }},
    {5, [] { return static_cast<EnemyLogic*>(EnemyLogic_5::create()); }},
    {10, [] { return static_cast<EnemyLogic*>(EnemyLogic_10::create()); }},
    {11, [] { return static_cast<EnemyLogic*>(EnemyLogic_11::create()); }},
    {15, [] { return static_cast<EnemyLogic*>(EnemyLogic_15::create()); }},
    {19, [] { return static_cast<EnemyLogic*>(EnemyLogic_19::create()); }},
    {23, [] { return static_cast<EnemyLogic*>(EnemyLogic_23::create()); }},
    {1001, [] { return static_cast<EnemyLogic*>(EnemyLogic_1001::create()); }},
    {kChestEnemyId, [] { return static_cast<EnemyLogic*>(EnemyLogic_8888::create()); }},
};

EnemyLogic* CreateOwnClass(int key)
{
    for (const OwnClass& own : kOwnClasses)
        if (own.id == key) return own.create();
    return nullptr;
}

} // namespace

std::vector<int> EnemyLogic::OwnClassIds()
{
    std::vector<int> ids;
    for (const OwnClass& own : kOwnClasses)
        ids.push_back(own.id);
    return ids;
}

// If record 7 names 4 and record 4 names 3, key goes 7, 4, 3 and an EnemyLogic_3 is made with
// record 7.
EnemyLogic* EnemyLogic::CreateEnemyLogic(int id)
{
    TEnemy* requested = TableManager::GetEnemy(id);
    TEnemy* record = requested;
    if (!record) return nullptr;
    int key = record->mID();
    // Ids met on the way: a chain that comes back to one of them would never end.
    std::vector<int> visited;
    EnemyLogic* logic = nullptr;
    while (!(logic = CreateOwnClass(key))) {
        if (std::find(visited.begin(), visited.end(), key) != visited.end()) return nullptr;
        visited.push_back(key);
        const int next = record->mLogic();
        // Zero ends the chain, and a record naming itself leads nowhere new.
        if (next == 0 || next == key) return nullptr;
        key = next;
        record = TableManager::GetEnemy(key);
        if (!record) return nullptr;
    }
    // Takes requested, since record may by now be the last link of the chain.
    logic->SetRecord(requested);
    logic->InitBattleID();
    return logic;
}
