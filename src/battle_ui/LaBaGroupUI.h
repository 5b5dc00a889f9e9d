#pragma once
// One reel of the slot machine: three icons 100 units apart that scroll down
// through the reel window, each taking the strip's next object as it wraps
// round from the bottom to the top. A roll runs fast for 1.5 s, then slowly,
// for exactly the distance that brings the rolled object to the middle after
// a few full turns.
#include <functional>
#include <vector>

#include "data/GoodKind.h"
#include "framework/YmComponent.h"

namespace engine {
class Sprite;
}

class LaBaGroupUI : public YmComponent {
public:
    YM_CREATE_FUNC(LaBaGroupUI)

    static constexpr int kIcons = 3;
    static constexpr float kIconStep = 100.f;   ///< between icons, and one strip step of travel
    static constexpr float kWrapBelow = -150.f; ///< an icon lower than this wraps to the top
    static constexpr float kWrapBy = 300.f;
    static constexpr float kFastSpeed = 1000.f, kSlowSpeed = 300.f;
    static constexpr float kFastSeconds = 1.5f;

    enum EState { Idle = 0, Rolling = 1, Stopped = 2 };

    /// The objects on a reel of weapons or of pets (the scene's "mTypeID" is the kind's number); empty for
    /// any other kind.
    static std::vector<int> StripFor(EGoodKind kind);
    /// Full turns before the reel settles: 6, 5 and 6 for reels 0, 1 and 2.
    static int TurnsFor(int reelNumber);

    /// Reads "mTypeID", fills the strip, finds the icons and shows three strip entries from a random start.
    void OnOwnerEnter() override;
    void Update(float dt) override;
    /// Starts rolling towards targetId; false (nothing happens) on a reel with an empty strip.
    bool StartRoll(int targetId, int reelNumber);
    /// The icon nearest the middle of the window, or null.
    engine::Sprite* GetMiddleIcon() const;

    /// Told the reel's number when a roll has settled; set by the dialog that holds the reel.
    std::function<void(int reelNumber)> mOnStopped;
    int mTypeID = 0;
    std::vector<int> mStrip;
    engine::Sprite* mIcons[kIcons] = {};
    int mNextIndex = 0;
    int mState = Idle;
    float mTimeLeft = 0.f;
    float mSpeed = 0.f;
    float mDistance = 0.f;
    int mTargetIndex = 0;
    int mTargetID = 0;
    int mReelNumber = 0;

protected:
    LaBaGroupUI() = default;

private:
    void ShowObject(engine::Sprite* icon, int objectId);
    /// The reel has stopped: icons back on the grid, the rolled object in the middle.
    void Settle();
};
