/*
 * Turns a level's random draw into three entries the battle can take, then hands them over. Draw
 * passes each entry of the right kind through GrantLevel, which picks a level that has a record,
 * and replaces whatever cannot be granted with (0, 0). StartBattle relies on that: it tests only
 * whether an id is above 0 and passes the level on unchecked.
 */
#include "battle_ui/BonusRollOutcome.h"

#include <iterator>

#include "battle/BattleFlow.h"
#include "battle/BattleHud.h"
#include "battle/PetLogic.h"
#include "battle/PlayerLogic.h"
#include "battle_ui/GameDialogManager.h"
#include "data/GameRandomWeaponProbility.h"
#include "data/GoodKind.h"
#include "data/TableManager.h"
#include "data/TableRecords.h"
#include "framework/ResourceManager.h"

namespace {
int HighestWeaponLevel(int id, int level)
{
    const auto& table = TableManager::mBattleWeapon;
    if (!table) return 0;
    auto weapon = table->find(id);
    if (weapon == table->end()) return 0;
    // upper_bound finds the first record above level, so the one before it is the highest that
    // fits: with records 1, 3 and 5, level 4 gives 3. If even the first record is above level,
    // nothing precedes it and std::prev must not run.
    auto above = weapon->second.upper_bound(level);
    if (above == weapon->second.begin()) return 0;
    return std::prev(above)->first;
}
} // namespace

int BonusRollOutcome::GrantLevel(int objectId, int level)
{
    if (level < 1) level = 1;
    switch (KindOfGood(objectId)) {
    case EGoodKind::Weapon:
        return HighestWeaponLevel(objectId, level);
    case EGoodKind::Pet: {
        TBPet* pet = PetLogic::GetPetRecord(objectId, level);
        return pet ? pet->mLevel() : 0;
    }
    default:
        return 0;
    }
}

BonusRollOutcome::Outcome BonusRollOutcome::Draw(int level)
{
    Outcome outcome = GameRandomWeaponProbility::GetRandomWeapons(level);
    // Pads a short draw with empty places and cuts a long one to three.
    outcome.resize(3, {0, 0});
    for (size_t i = 0; i < outcome.size(); ++i) {
        auto& entry = outcome[i];
        // Place 0 is the pet, the others weapons: an object of the wrong kind is not handed out there.
        const EGoodKind kind = KindOfGood(entry.first);
        const bool rightKind = i == 0 ? kind == EGoodKind::Pet : kind == EGoodKind::Weapon;
        const int granted = rightKind ? GrantLevel(entry.first, entry.second) : 0;
        entry = granted > 0 ? std::make_pair(entry.first, granted) : std::make_pair(0, 0);
    }
    return outcome;
}

void BonusRollOutcome::StartBattle(BattleFlow* battle, GameDialogManager* dialogs, const Outcome& outcome)
{
    if (battle) {
        BattleHud* hud = battle->GetHud();
        PlayerLogic* ship = battle->GetPlayer();
        for (int k = 1; k <= 2 && k < static_cast<int>(outcome.size()); ++k) {
            const int slot = k + 1; // entry 1 goes to slot 2, entry 2 to slot 3
            const auto& weapon = outcome[static_cast<size_t>(k)];
            if (weapon.first > 0 && ship)
                ship->SetSlotWeaponID(slot, weapon.first, weapon.second);
            else if (hud)
                hud->SetSlotWeaponID(slot, 0, false); // nothing rolled: the slot shows empty
        }
        if (!outcome.empty() && outcome[0].first > 0) battle->InitPet(outcome[0].first, outcome[0].second);
        if (hud) hud->OnSelectWeapon(1);
        battle->StartGame();
    }
    // Closing comes last: it drops the roll dialog and can free the component that made this call,
    // so outcome must not refer into that component.
    if (dialogs) dialogs->ShowGameRandomModeUI(false);
}
