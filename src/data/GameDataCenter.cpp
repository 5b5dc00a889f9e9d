/*
 * Keeps the player's progress as named values in GameSaver and gives them game rules: sums that
 * cannot overflow, balances that cannot go negative through spending, and weapon slots packed into
 * one string. Most getters and setters build a key and pass straight through to the saver, so the
 * key texts are the save format. ReadData must run before the values mean anything, and SaveData
 * writes them out when mCanSave allows it. Package grants run from BuyPkg through addPkgObjCount
 * into the same add methods that other callers use, and collect new objects in mNewObjects on the
 * way.
 */
#include "data/GameDataCenter.h"

#include <climits>

#include "data/GameSaver.h"
#include "data/GoodKind.h"
#include "data/OOFormArray.h"
#include "data/PkgType.h"
#include "data/TableCodes.h"
#include "data/TableStorePackage.h"
#include "engine/core/StringUtils.h"

using engine::format;

GameDataCenter* GameDataCenter::mInstance = nullptr;

namespace {
// setEnquipWeapon writes exactly five numbers in its format string, so a change here needs a
// change there.
constexpr int kSlotCount = 5;
constexpr int kFullLevel = 10;

// Sums that stay in int range: counts and levels have no upper bound of their own.
int saturatingAdd(int a, int n)
{
    long long s = static_cast<long long>(a) + n;
    if (s > INT_MAX) return INT_MAX;
    if (s < INT_MIN) return INT_MIN;
    return static_cast<int>(s);
}
} // namespace

GameDataCenter* GameDataCenter::getInstance()
{
    if (!mInstance) mInstance = new GameDataCenter(GameSaver::getInstance());
    return mInstance;
}

GameDataCenter::GameDataCenter(GameSaver* saver) : mGameSaver(saver) {}

int GameDataCenter::getInt(const std::string& key, int defaultValue) const
{
    return mGameSaver->GetInt(key, defaultValue);
}
void GameDataCenter::setInt(const std::string& key, int value)
{
    mGameSaver->SetInt(key, value, true);
}
void GameDataCenter::addInt(const std::string& key, int n)
{
    setInt(key, saturatingAdd(getInt(key, 0), n));
}

// The save is read first and the starting values are applied to it afterwards; keep this order.
void GameDataCenter::ReadData()
{
    mGameSaver->ReadGame();
    initDefault();
}

// While mCanSave is false the saver is not called and the result is false, the same answer as for
// a failed save.
bool GameDataCenter::SaveData()
{
    return mCanSave && mGameSaver->SaveGame();
}

// The starting set: weapon 101, ship 301 and item 201 at level 1, with weapon 101 in the first
// slot. These calls pass false as the last argument, where the setters pass true.
void GameDataCenter::initDefault()
{
    mGameSaver->SetInt("Weapon_101_Lv", 1, false);
    mGameSaver->SetInt("Ship_301_Lv", 1, false);
    mGameSaver->SetString("Enquip_Weapon_List", "101_0_0_0_0", false);
    mGameSaver->SetInt("Item_201_Lv", 1, false);
}

int GameDataCenter::getGold() const
{
    return getInt("gold", 0);
}
int GameDataCenter::getGem() const
{
    return getInt("gem", 0);
}

// Earns or, with a negative n, spends gold. A sum below zero is refused and changes nothing: with
// 50 gold, addGold(-80) returns false and leaves 50. A sum above INT_MAX is clamped and still
// counts as success.
bool GameDataCenter::addGold(int n)
{
    long long sum = static_cast<long long>(getGold()) + n;
    if (sum < 0) return false;
    setInt("gold", sum > INT_MAX ? INT_MAX : static_cast<int>(sum));
    return true;
}

bool GameDataCenter::addGem(int n)
{
    long long sum = static_cast<long long>(getGem()) + n;
    if (sum < 0) return false;
    setInt("gem", sum > INT_MAX ? INT_MAX : static_cast<int>(sum));
    return true;
}

// A type that is neither gold nor gem changes no balance and reports success.
bool GameDataCenter::addPrice(int type, int n)
{
    if (type == Price_Gold) return addGold(n);
    if (type == Price_Gem) return addGem(n);
    return true;
}

int GameDataCenter::getWeaponLevel(int id) const
{
    return getInt(format("Weapon_%d_Lv", id), 0);
}

// The first level of a weapon also equips it. The slot is filled before the level is written, and
// only when the old level was 0.
void GameDataCenter::addWeaponLevel(int id, int n)
{
    int level = getWeaponLevel(id);
    // setEnquipWeapon ignores a slot outside 0 to 4, so without a usable slot the weapon gains its
    // level but is not equipped.
    if (level == 0) setEnquipWeapon(getEmptyWeaponSlot(), id);
    setInt(format("Weapon_%d_Lv", id), saturatingAdd(level, n));
}

int GameDataCenter::getItemLevel(int id) const
{
    return getInt(format("Item_%d_Lv", id), 0);
}
void GameDataCenter::addItemLevel(int id, int n)
{
    addInt(format("Item_%d_Lv", id), n);
}
int GameDataCenter::getItemCount(int id) const
{
    return getInt(format("Item_%d_Count", id), 0);
}
void GameDataCenter::addItemCount(int id, int n)
{
    addInt(format("Item_%d_Count", id), n);
}
int GameDataCenter::getShipLevel(int id) const
{
    return getInt(format("Ship_%d_Lv", id), 0);
}
void GameDataCenter::addShipLevel(int id, int n)
{
    addInt(format("Ship_%d_Lv", id), n);
}
int GameDataCenter::getPetLevel(int id) const
{
    return getInt(format("Pet_%d_Lv", id), 0);
}

void GameDataCenter::addPetLevel(int id, int n)
{
    int level = getPetLevel(id);
    // Only a pet gained while none is equipped (-1) is taken along; later pets leave the player's
    // choice alone.
    if (level == 0 && getPetEnquip() == -1) setPetEnquip(id);
    setInt(format("Pet_%d_Lv", id), saturatingAdd(level, n));
}

// Adds the difference to level 10, so level 3 gains 7. Going through the add methods means that a
// weapon or pet at level 0 is also equipped by their usual rules.
void GameDataCenter::UpgradeToFullLevel(int id)
{
    switch (KindOfGood(id)) {
    case EGoodKind::Weapon:
        addWeaponLevel(id, kFullLevel - getWeaponLevel(id));
        break;
    case EGoodKind::Item:
        addItemLevel(id, kFullLevel - getItemLevel(id));
        break;
    case EGoodKind::Ship:
        addShipLevel(id, kFullLevel - getShipLevel(id));
        break;
    case EGoodKind::Pet:
        addPetLevel(id, kFullLevel - getPetLevel(id));
        break;
    default:
        break;
    }
}

bool GameDataCenter::isObjectUnlock(int id) const
{
    switch (KindOfGood(id)) {
    case EGoodKind::Weapon:
        return getWeaponLevel(id) > 0;
    case EGoodKind::Item:
        return true;
    case EGoodKind::Ship:
        return getShipLevel(id) > 0;
    case EGoodKind::Pet:
        return getPetLevel(id) > 0;
    default:
        return false;
    }
}

// Unpacks the slot string into exactly five entries. Missing ones become -1 (locked) and surplus
// ones are ignored: "101_0_0" gives 101, 0, 0, -1, -1, where 0 is an open but empty slot.
std::vector<int> GameDataCenter::getEnquipWeaponList() const
{
    std::vector<std::string> pieces;
    OOFormArray::split(mGameSaver->GetString("Enquip_Weapon_List", ""), "_", pieces);
    std::vector<int> slots(kSlotCount, -1);
    for (size_t i = 0; i < pieces.size() && i < slots.size(); ++i)
        slots[i] = OOFormArray::ToInt(pieces[i]);
    return slots;
}

void GameDataCenter::setEnquipWeapon(int slot, int value)
{
    // Keeps the index inside the five entries; callers may pass -1 for "no slot" without harm.
    if (slot < 0 || slot >= kSlotCount) return;
    std::vector<int> s = getEnquipWeaponList();
    s[static_cast<size_t>(slot)] = value;
    // The whole list is rewritten, so locked slots that were missing from the string are now
    // stored as -1.
    mGameSaver->SetString("Enquip_Weapon_List", format("%d_%d_%d_%d_%d", s[0], s[1], s[2], s[3], s[4]), true);
}

bool GameDataCenter::isWeaponEnquip(int id) const
{
    return getSlotByWeapon(id) >= 0;
}

// Counts open slots, whether they hold a weapon or not; only -1 is left out.
int GameDataCenter::getWeaponSlotCount() const
{
    int count = 0;
    for (int v : getEnquipWeaponList())
        if (v != -1) ++count;
    return count;
}

// Returns the first slot with this value, or -1. The value is compared as it stands, so 0 finds
// the first empty slot.
int GameDataCenter::getSlotByWeapon(int value) const
{
    std::vector<int> s = getEnquipWeaponList();
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == value) return static_cast<int>(i);
    return -1;
}

int GameDataCenter::getDefaultWeapon() const
{
    // Falls back to 101, the weapon initDefault grants, so the default is one the player owns from
    // the start.
    return getInt("DefaultWeapon", 101);
}
void GameDataCenter::setDefaultWeapon(int id)
{
    setInt("DefaultWeapon", id);
}
int GameDataCenter::getPetEnquip() const
{
    return getInt("Pet_Enquip", -1);
}
void GameDataCenter::setPetEnquip(int id)
{
    setInt("Pet_Enquip", id);
}

int GameDataCenter::getUnlockLevel() const
{
    // Level 1 is open without any saved value, so the first addUnlockLevel stores 2.
    return getInt("mUnlockLevel", 1);
}
void GameDataCenter::addUnlockLevel()
{
    setInt("mUnlockLevel", saturatingAdd(getUnlockLevel(), 1));
}
bool GameDataCenter::hasPassTutorial(int step) const
{
    return getInt(format("Tutorial_%d", step), 0) != 0;
}
void GameDataCenter::addPassTutorial(int step)
{
    setInt(format("Tutorial_%d", step), 1);
}

bool GameDataCenter::hasObjectTypeNewUnlock(EGoodKind kind) const
{
    return getInt(format("ObjectTypeNewUnlock_%d", static_cast<int>(kind)), 0) != 0;
}

void GameDataCenter::setObjectTypeNewUnlock(EGoodKind kind, bool flag)
{
    setInt(format("ObjectTypeNewUnlock_%d", static_cast<int>(kind)), flag ? 1 : 0);
}

bool GameDataCenter::hasAnyTypeNewUnlock() const
{
    // The kinds are listed by hand; a new kind has to be added here to be noticed.
    for (EGoodKind kind : {EGoodKind::Weapon, EGoodKind::Item, EGoodKind::Ship, EGoodKind::Pet})
        if (hasObjectTypeNewUnlock(kind)) return true;
    return false;
}

bool GameDataCenter::hasTitlePkg() const
{
    return getInt("TitlePkg", 0) == 1;
}
void GameDataCenter::setTitlePkg(bool flag)
{
    setInt("TitlePkg", flag ? 1 : 0);
}
bool GameDataCenter::getIsPopFreePkg() const
{
    return mGameSaver->GetBool("IsPopFreePkg", true);
}
void GameDataCenter::setIsPopFreePkg(bool flag)
{
    mGameSaver->SetBool("IsPopFreePkg", flag, true);
}
bool GameDataCenter::getHasFreePkg(int id) const
{
    // A free package counts as available until setGetFreePkg stores false for its id.
    return mGameSaver->GetBool(format("HasFreePkg_%d", id), true);
}
void GameDataCenter::setGetFreePkg(int id)
{
    mGameSaver->SetBool(format("HasFreePkg_%d", id), false, true);
}

// Reads ids joined by underscores, keeping order and duplicates: "102_401" gives 102 and 401.
std::vector<int> GameDataCenter::getRollGameItems() const
{
    std::vector<int> ids;
    std::string text = mGameSaver->GetString("RoolGameItems", "");
    if (text.empty()) return ids;
    std::vector<std::string> pieces;
    OOFormArray::split(text, "_", pieces);
    for (const auto& p : pieces)
        ids.push_back(OOFormArray::ToInt(p));
    return ids;
}

void GameDataCenter::setRollGameItems(const std::string& text)
{
    // The key's spelling is part of the save format and must match the getter's; changing it would
    // lose sight of values already stored.
    mGameSaver->SetString("RoolGameItems", text, true);
}
int GameDataCenter::getTodayRollTimes() const
{
    return getInt("TodayRollTimes", 0);
}
void GameDataCenter::setTodayRollTimes(int n)
{
    setInt("TodayRollTimes", n);
}
int GameDataCenter::getRollAmount() const
{
    return getInt("RollAmount", 0);
}
void GameDataCenter::addRollAmount(int n)
{
    addInt("RollAmount", n);
}
std::string GameDataCenter::getLastLogin() const
{
    return mGameSaver->GetString("LastLogin", "");
}
void GameDataCenter::setLastLogin(const std::string& text)
{
    mGameSaver->SetString("LastLogin", text, true);
}
int GameDataCenter::getContinueLoginDays() const
{
    return getInt("ContinueLoginDays", 0);
}
void GameDataCenter::setContinueLoginDays(int n)
{
    setInt("ContinueLoginDays", n);
}
bool GameDataCenter::getHasLoginAward() const
{
    return mGameSaver->GetBool("HasLoginAward", false);
}
void GameDataCenter::setHasLoginAward(bool flag)
{
    mGameSaver->SetBool("HasLoginAward", flag, true);
}
bool GameDataCenter::getHasTenLoginAward() const
{
    return mGameSaver->GetBool("HasTenLoginAward", false);
}
void GameDataCenter::setHasTenLoginAward(bool flag)
{
    mGameSaver->SetBool("HasTenLoginAward", flag, true);
}

// Judges most packages by what the player owns, not by a record of the purchase, so a weapon
// gained in another way marks its package as bought as well.
bool GameDataCenter::hasBuyPkg(int id) const
{
    switch (id) {
    case Pkg_Weapon_104:
        return getWeaponLevel(104) != 0;
    case Pkg_Weapon_105:
        return getWeaponLevel(105) != 0;
    case Pkg_Weapon_102:
        return getWeaponLevel(102) != 0;
    case Pkg_Weapon_103:
        return getWeaponLevel(103) != 0;
    case Pkg_Weapon_Group:
        // The group counts as bought only when both weapons are owned; one alone leaves it on
        // offer.
        return getWeaponLevel(104) != 0 && getWeaponLevel(105) != 0;
    case Pkg_UnlockItems:
        return isObjectUnlock(kSlowTimeItemId) && isObjectUnlock(kAutoFireItemId) &&
               isObjectUnlock(kStrikeItemId);
    case Pkg_Login:
        // This package has its own flag, set at the end of BuyPkg.
        return getInt("hasBuyPkg_Login", 0) != 0;
    case Pkg_Failed:
        return getWeaponLevel(105) != 0;
    default:
        return false;
    }
}

// Hands out one package entry. The special ids 1, 2, 51 and 4 are tested before the kind of good;
// an id that matches nothing is ignored.
void GameDataCenter::addPkgObjCount(int objectId, int amount)
{
    if (objectId == 1) {
        addGold(amount);
    } else if (objectId == 2) {
        addGem(amount);
    } else if (objectId == 51) {
        int count = getWeaponSlotCount();
        // Opens the next locked slot by storing 0 in it. Open slots are taken to be contiguous
        // from the left: with three open, index 3 is opened. With four or more open nothing
        // happens.
        if (count <= 3) setEnquipWeapon(count, 0);
    } else if (objectId == 4) {
        addRollAmount(amount);
    } else if (KindOfGood(objectId) == EGoodKind::Weapon) {
        // A weapon already owned is left as it is, without a further level; the amount plays no
        // part for weapons.
        if (getWeaponLevel(objectId) != 0) return;
        addWeaponLevel(objectId, 1);
        mNewObjects.push_back(objectId);
    } else if (KindOfGood(objectId) == EGoodKind::Item) {
        // Units of a locked item could not be used in battle nor seen in the store: a grant
        // unlocks the item as well.
        if (getItemLevel(objectId) <= 0) {
            // Brings the level to exactly 1, whatever non-positive value was stored.
            addItemLevel(objectId, 1 - getItemLevel(objectId));
            mNewObjects.push_back(objectId);
        }
        addItemCount(objectId, amount);
    } else if (KindOfGood(objectId) == EGoodKind::Pet) {
        // A pet gains one level per entry whatever the amount, and is not listed in mNewObjects.
        addPetLevel(objectId, 1);
    }
}

// Grants the contents of a package; it neither checks a price nor calls SaveData, so both are up
// to the caller.
void GameDataCenter::BuyPkg(int id)
{
    // Afterwards the list holds only what this purchase brought.
    mNewObjects.clear();
    for (const auto& entry : TableStorePackage::GetPackageItems(id)) {
        const engine::ValueMap& m = entry.asValueMap();
        auto obj = m.find("mObjID");
        auto amount = m.find("mAmount");
        // A field missing from the table entry reads as 0.
        addPkgObjCount(obj == m.end() ? 0 : obj->second.asInt(),
                       amount == m.end() ? 0 : amount->second.asInt());
    }
    if (id == Pkg_UnlockItems) {
        for (int item : {kSlowTimeItemId, kAutoFireItemId, kStrikeItemId}) {
            // Adds a level on top of the present one, so an item at level 2 goes to 3, and lists
            // the item as new in either case.
            addItemLevel(item, 1);
            mNewObjects.push_back(item);
        }
    }
    if (id == Pkg_Login) setInt("hasBuyPkg_Login", 1);
}

// Looks in the in-memory mArgs, not in the saver.
std::string GameDataCenter::GetArg(const std::string& key, const std::string& defaultValue) const
{
    auto it = mArgs.find(key);
    return it == mArgs.end() ? defaultValue : it->second;
}
