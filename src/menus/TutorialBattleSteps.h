#pragma once
// The steps of the first battle: 1 and 2 show a picture for a while, 3 and 5
// pause the battle to show a new weapon and item, 4 and 6 open offers, 14 is
// its last word and leads to the map.
#include <functional>

#include "data/PkgType.h"
#include "data/TableCodes.h"
#include "engine/core/Ref.h"
#include "menus/TutorialStep.h"

namespace engine {
class Node;
}

/// A pause of the running battle that a step takes and gives back once; a battle that has
/// been left meanwhile (or a later one) is not touched.
class TutorialBattlePause {
public:
    void Pause();
    void Resume();
    bool mPaused = false;

private:
    /// Resumes the battle paused, if it is still the current one.
    std::function<void()> mResume;
};

class TutorialStep_1 : public TutorialStep {
public:
    static constexpr float kShowTime = 5.f;
    void Start() override;
    void Update(float dt) override;
    float mTimer = 0.f;
};

class TutorialStep_2 : public TutorialStep {
public:
    /// A touch counts only after this long, so the one that ended the last step does not.
    static constexpr float kShowTime = 0.5f;
    void Start() override;
    void Update(float dt) override;
    float mTimer = 0.f;
};

class TutorialStep_3 : public TutorialStep {
public:
    static constexpr int kSlot = 4;
    static constexpr int kWeapon = 104;
    void Start() override;
    void OnNext() override;
    /// Replaced before its finish: the battle it paused goes on.
    void End() override;
    TutorialBattlePause mPause;
};

class TutorialStep_4 : public TutorialStep {
public:
    static constexpr int kPkg = Pkg_Weapon_104;
    void Start() override;
};

class TutorialStep_5 : public TutorialStep {
public:
    static constexpr int kItem = kStrikeItemId;
    static constexpr const char* kLockerPath = "//Group_Items/Item_4/Sprite_Locker";
    void Start() override;
    void OnNext() override;
    /// Replaced before its finish: the battle it paused goes on, the lock shows again.
    void End() override;
    /// The item's lock, made transparent while the step shows.
    engine::RefPtr<engine::Node> mLocker;
    TutorialBattlePause mPause;
};

class TutorialStep_6 : public TutorialStep {
public:
    static constexpr int kPkg = Pkg_UnlockItems;
    void Start() override;
};

/// The tutorial's end, shown by the tutorial battle once it is over: what happened (the swarm
/// was too strong for the ship, or the ship held out) and what to do next, over the paused
/// battle; its button goes to the map.
class TutorialStep_14 : public TutorialStep {
public:
    /// The picture's words for a ship that is still flying (the script was outlasted).
    static constexpr const char* kHeldOutText = "Label_TextHeldOut";
    void Start() override;
    void OnNext() override;
    void End() override;
    TutorialBattlePause mPause;
};
