#pragma once
// The chosen level and the counters of the battle being played, carried
// between the world map, the battle and its result dialogs.
#include <string>
#include <vector>

/// How the last battle ended, for result dialogs and hosts that report it.
enum class EBattleResult { Running = 0, Won = 1, Lost = 2 };

class LevelDataCenter {
public:
    static LevelDataCenter* getInstance();

    /// The ship has five weapon slots; the battle's weapon list never holds more.
    static constexpr int kWeaponSlots = 5;
    /// The levels that exist: 0 (the tutorial) to this.
    static constexpr int kLastLevel = 30;

    /// Sets mLevel and mLevelName ("Level_%d").
    void SetGameLevel(int level);
    /// Ten levels to an area: area (L - 1) / 10 + 1, level in area (L - 1) mod 10 + 1, truncating toward
    /// zero.
    int getCurrentArea() const { return AreaOf(mLevel); }
    int getCurrentAreaLevel() const { return AreaLevelOf(mLevel); }
    static int AreaOf(int level);
    static int AreaLevelOf(int level);

    /// Back to what a process starts with: level 1 chosen, no battle counted.
    void Reset() { *this = LevelDataCenter(); }
    /// Resets the per-battle data at the start of every battle, rebuilds the weapon list, takes the pet.
    void DemoInit();
    /// Equipped weapons in slot order (empty, repeated and surplus entries dropped), then the missing ones of
    /// 101-105; never more than five.
    void InitSelectWeapon();
    void SetComboKill(int combo);
    /// One more kill (every dying enemy counts 1).
    void AddKillEnemy(int count);

    /// "won", "lost" or "running".
    const char* GetBattleResultName() const;

    int mLevel = 1;
    int mAwardGold = 0;
    std::string mLevelName = "Level_1";
    std::vector<int> mSelectWeapons;
    int mSelectPet = -1;
    int mKillCount = 0;
    int mMaxCombo = 0;
    bool mLowHPPkgShown = false;
    bool mChestPkgShown = false;
    int mUnlockObject = -1;
    /// Outcome of the battle last started; Running until it is won or lost.
    EBattleResult mBattleResult = EBattleResult::Running;
    /// Why the level last chosen could not be played ("" when it could); the map shows it and clears it.
    std::string mRefusal;

private:
    LevelDataCenter() = default;
};
