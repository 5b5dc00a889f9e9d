#pragma once
// --shop: a steady player's visit to the store between battles, by touches
// only. From the map it taps the store button, then buys what its policy
// names, one purchase at a time, through the store's own tabs, good buttons
// and action buttons, and taps home. The policy, in order, for as long as
// the first thing on it that applies can be paid for:
//   1. one level of the weapon in use (the default weapon), up to the top level;
//   2. an owned weapon that does more damage a second than the one in use (as
//      the store's labels tell) becomes the weapon in use (carried and
//      default); with the one in use at the top level, the next weapon of the
//      store's row below the top is bought and raised one level at a time;
//   3. a level of the ship: while the next weapon is still locked, with up to
//      half of the gold; otherwise once gold piles up (the level costs at most
//      a third of it);
//   4. items: with what is left, three of each item owned (gems: above 20,
//      kept for a revive).
// A guided first visit is followed where the guide points; offers that pop
// up are refused. It reads the profile and the price tables
// as a player reads the store's labels, and changes nothing but by tapping.
#include <string>
#include <vector>

#include "TouchHand.h"

namespace engine {
class Application;
class Node;
class View;
} // namespace engine
class StoreView;

namespace host {

struct HostOptions;

class StoreShopper {
public:
    /// One step of the policy: press message on the good at place (1-based) of tab.
    struct Purchase {
        int id = 0;
        int tab = 0, place = 0;
        std::string message; ///< "BuyLevelUp", "BuyUnlock", "BuyItemCount", "SetDefaultWeapon", "Enquip"
        bool valid() const { return id != 0; }
    };
    /// What the policy buys next with the profile as it is, passing over the goods in skip; invalid when
    /// nothing.
    static Purchase NextPurchase(const std::vector<int>& skip);

    /// Decides and delivers this frame's touch, before the frame runs.
    void act(engine::View& view);
    /// Back on the map after the visit (or given up).
    bool done() const { return mPhase == Phase::Done; }
    bool leftStore() const { return mLeft; }

    /// The JSON report of the visit.
    std::string reportJson() const;

private:
    enum class Phase { ToStore, Shopping, Leaving, Done };
    bool tapNamed(engine::View& view, engine::Node* root, const std::string& name);
    bool tapNode(engine::View& view, engine::Node* node);
    /// Closes a shared dialog that has come up (an offer, the shop); true when one is up.
    bool closeDialogs(engine::View& view);
    void shop(engine::View& view, const StoreView& store);
    /// True when the purchase shows in the profile (level, count, default or slot changed).
    bool happened(const Purchase& p) const;
    std::string snapshot() const;

    Phase mPhase = Phase::ToStore;
    int mFrame = 0;
    int mWaitUntil = 0; ///< no touch before this frame
    TouchHand mHand;
    Purchase mPending; ///< pressed, not yet seen in the profile
    std::string mPendingBefore;
    int mPendingTries = 0;
    std::vector<int> mGivenUp; ///< goods whose button did nothing
    std::vector<std::string> mBought, mFailed;
    int mGoldBefore = -1, mGemBefore = -1;
    bool mLeft = false;
    int mGuidedTaps = 0; ///< taps where the store's tutorial pointed
};

/// Runs a visit headless: start-up, the map, the store, back to the map; writes --report. The exit code.
int runShop(engine::Application& app, const HostOptions& options);

} // namespace host
