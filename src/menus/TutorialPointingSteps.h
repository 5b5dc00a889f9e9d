#pragma once
// The pointing steps: the map's first level, the victory dialog's store
// button, the store's upgrade, weapon, default weapon and home buttons, and
// the retry and start buttons that level scripts may point at.
#include "menus/TutorialStep_Btn.h"

class TutorialStep_7 : public TutorialStep_Btn {};
class TutorialStep_8 : public TutorialStep_Btn {};

/// Buys the store's first upgrade, then leads on to step 10.
class TutorialStep_9 : public TutorialStep_Btn {
public:
    static constexpr const char* kMessage = "BuyLevelUp";
    void OnStart() override;
    void OnNext() override;
};

/// Selects another gun of the store, then leads on to step 11: the first the player can unlock
/// with what they have, else an owned one that is not the default; with neither, on to step 12.
class TutorialStep_10 : public TutorialStep_Btn {
public:
    void OnStart() override;
    void OnNext() override;
};

/// Makes the selected weapon the default one (unlocking it first when it is not owned and the
/// player can pay), then leads on to step 12; with nothing to do, straight on to step 12.
class TutorialStep_11 : public TutorialStep_Btn {
public:
    static constexpr const char* kMessage = "SetDefaultWeapon";
    static constexpr const char* kUnlockMessage = "BuyUnlock";
    /// The picture's words while the step unlocks the gun.
    static constexpr const char* kUnlockText = "Label_TextUnlock";
    void OnStart() override;
    void OnNext() override;
    bool mUnlock = false;
};

/// Goes home from the store: saving is allowed again and the first level counts as won.
class TutorialStep_12 : public TutorialStep_Btn {
public:
    void OnStart() override;
    void OnNext() override;
};

class TutorialStep_13 : public TutorialStep_Btn {};
class TutorialStep_100 : public TutorialStep_Btn {};
