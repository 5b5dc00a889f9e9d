#pragma once
// The player's profile: money, owned goods and their levels, equipped
// weapons and pet, progress, daily counters and one-time flags, all stored
// under text keys in the save store. Nothing here writes the file except
// SaveData; callers decide when to save.
#include <map>
#include <string>
#include <vector>

#include "data/GoodKind.h"

class GameSaver;

class GameDataCenter {
public:
    static GameDataCenter* getInstance();
    static GameDataCenter* mInstance;

    /// A profile over its own store (tests and tools); the singleton uses GameSaver::getInstance().
    explicit GameDataCenter(GameSaver* saver);

    GameSaver* mGameSaver;                    ///< not owned
    std::vector<int> mNewObjects;             ///< object ids newly obtained by the last package grant
    bool mCanSave = true;                     ///< SaveData writes only while true
    std::map<std::string, std::string> mArgs; ///< flags passed between scenes

    // Persistence
    /// Reads the save file, then lays down the defaults of a new player.
    void ReadData();
    /// Writes the file when saving is allowed; true only when a file was written.
    bool SaveData();
    void initDefault();

    // Money
    int getGold() const;
    int getGem() const;
    /// Adds n (a payment when negative); false and no change when the result would be below 0.
    bool addGold(int n);
    bool addGem(int n);
    /// Type 1 gold, 2 gems; any other type changes nothing and succeeds.
    bool addPrice(int type, int n);

    // Levels and counts
    int getWeaponLevel(int id) const;
    /// A weapon gained from level 0 first goes into the first empty slot, if any.
    void addWeaponLevel(int id, int n);
    int getItemLevel(int id) const;
    void addItemLevel(int id, int n);
    int getItemCount(int id) const;
    void addItemCount(int id, int n);
    int getShipLevel(int id) const;
    void addShipLevel(int id, int n);
    int getPetLevel(int id) const;
    /// A pet gained from level 0 while no pet is equipped becomes the equipped pet.
    void addPetLevel(int id, int n);
    /// Raises a weapon, item, ship or pet to level 10.
    void UpgradeToFullLevel(int id);
    bool isObjectUnlock(int id) const;

    // Weapon slots: five entries, a weapon id, 0 (open) or -1 (locked).
    /// Always five entries; a damaged stored list reads its missing entries as locked.
    std::vector<int> getEnquipWeaponList() const;
    void setEnquipWeapon(int slot, int value);
    bool isWeaponEnquip(int id) const;
    int getWeaponSlotCount() const;
    int getSlotByWeapon(int value) const;
    int getEmptyWeaponSlot() const { return getSlotByWeapon(0); }
    int getDefaultWeapon() const;
    void setDefaultWeapon(int id);
    int getPetEnquip() const;
    void setPetEnquip(int id);

    // Progress and flags
    int getUnlockLevel() const;
    void addUnlockLevel();
    bool hasPassTutorial(int step) const;
    void addPassTutorial(int step);
    bool hasObjectTypeNewUnlock(EGoodKind kind) const;
    void setObjectTypeNewUnlock(EGoodKind kind, bool flag);
    bool hasAnyTypeNewUnlock() const;
    bool hasTitlePkg() const;
    void setTitlePkg(bool flag);
    bool getIsPopFreePkg() const;
    void setIsPopFreePkg(bool flag);
    bool getHasFreePkg(int id) const;
    void setGetFreePkg(int id);

    // Daily state
    std::vector<int> getRollGameItems() const;
    void setRollGameItems(const std::string& text);
    int getTodayRollTimes() const;
    void setTodayRollTimes(int n);
    int getRollAmount() const;
    void addRollAmount(int n);
    std::string getLastLogin() const;
    void setLastLogin(const std::string& text);
    int getContinueLoginDays() const;
    void setContinueLoginDays(int n);
    bool getHasLoginAward() const;
    void setHasLoginAward(bool flag);
    bool getHasTenLoginAward() const;
    void setHasTenLoginAward(bool flag);

    // Packages (ids 11-30; an EPkgType converts)
    bool hasBuyPkg(int id) const;
    /// Grants a package's contents and fills the new-object list; does not save.
    void BuyPkg(int id);
    /// Grants one entry of a package or a login award.
    void addPkgObjCount(int objectId, int amount);

    // Arguments
    std::string GetArg(const std::string& key, const std::string& defaultValue) const;

private:
    int getInt(const std::string& key, int defaultValue) const;
    void setInt(const std::string& key, int value);
    void addInt(const std::string& key, int n);
};
