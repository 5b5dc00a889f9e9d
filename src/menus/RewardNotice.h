#pragma once
// The reward notice: what a grant gave ("+3,000" by a gold coin, "+120" by a
// gem, "NEW!" by a new gun...), shown for a moment at the top of whatever
// screen is running, above every dialog, and taken away by itself. It takes
// no touches, so offers that follow one another go on under it; a grant made
// while it shows adds its goods to it. It follows a scene change (a battle
// restarted by a grant), and it runs on its own clock, so it shows over a
// paused battle too.
#include <string>
#include <vector>

#include "data/ProfileGains.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
}

class RewardNotice {
public:
    static RewardNotice* getInstance();

    static constexpr const char* kFile = "Jsons/RewardNotice.json";
    static constexpr const char* kItemFile = "Jsons/RewardNoticeItem.json";
    /// Above the shared dialogs and the tutorial overlay.
    static constexpr int kZ = 1200;
    static constexpr float kSlideTime = 0.25f;
    static constexpr float kStayTime = 2.4f;
    /// Goods side by side before a second row starts.
    static constexpr int kPerRow = 6;

    /// Shows gains (added to those already shown while the notice is up); nothing for none.
    void Show(const std::vector<Gain>& gains);
    /// Takes the notice away at once.
    void Hide();
    /// True while it is on screen (sliding in, staying or sliding out).
    bool IsShowing() const;
    engine::Node* GetNode() const { return mNode.get(); }
    /// The goods now shown, in their order.
    const std::vector<Gain>& GetGains() const { return mGains; }

    /// What the notice says by a good: "+3,000", "NEW!", "Lv +1".
    static std::string AmountText(const Gain& gain);
    /// The sprite frame that pictures object (money, roll chances, slots and goods).
    static std::string IconOf(int object);

    /// Forgets everything (tests start clean with it).
    void Reset();

private:
    RewardNotice() = default;
    bool Read();
    void Build();
    void Tick(float dt);
    /// Where the notice is at mClock: sliding down from above the top edge, resting, going up.
    void Place();
    /// In the running scene (the one it was in may have been left).
    bool Attach();

    engine::RefPtr<engine::Node> mNode;
    engine::Node* mPanel = nullptr; ///< in mNode; not owning
    engine::Node* mItems = nullptr; ///< in mNode; not owning
    engine::Node* mTitle = nullptr; ///< in mNode; not owning
    std::vector<Gain> mGains;
    float mClock = 0.f;
    float mHeight = 0.f;
    bool mRunning = false;
};
