#pragma once
// One level button of the world map: its level from the area's and its own
// node name, its state (locked, current, cleared) with the featured icon, and
// the level start, with an offer before every second counted start.
#include <string>

#include "framework/YmComponent.h"

class UILevelBtn : public YmComponent {
public:
    YM_CREATE_FUNC(UILevelBtn)

    bool init() override;
    void OnOwnerEnter() override;

    /// (a - 1) * 10 + k from the parent "Area_<a>" and the own "<word>_<k>" names;
    /// 0 when either name holds no number in range (a 1..3, k 1..10).
    int GetCurrentLevel() const;
    void OnStartLevel(va_list args);

    /// The level's drawn state.
    enum EState { Locked, Current, Cleared };
    EState GetState() const;

    int mLevel = 0;

    /// Starts counted so far in this process (level 1 on a new profile is not counted).
    static int mStartCounter;
    /// The shop package alternates 1, 2, 1, 2 with each counted offer once package 18 is owned.
    static int mShopPkgType;

protected:
    UILevelBtn() = default;
    void Draw();
    static void StartBattle(int level);
    /// True, with the map's notice shown, when the level cannot be played.
    static bool RefuseUnplayable(int level);
};
