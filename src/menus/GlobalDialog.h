#pragma once
// The dialogs shared by every screen (package offers, shop, lucky roll, login
// award, login package, title gem package, unlock slot, tutorial overlay).
// Each is read from its scene file on first use and kept for the process; a
// show adds it to whichever scene is running, a hide takes it off again.
//
// Whoever opens an offer may set mHidePkgCallback; it runs once the offer has
// closed, taken or refused, and also at once when the dialog cannot be read,
// so a level start, a battle resume or a chain of offers never waits for ever.
#include <array>
#include <functional>
#include <string>

#include "engine/core/Ref.h"

namespace engine {
class Node;
}

class GlobalDialog {
public:
    using Callback = std::function<void()>;

    static GlobalDialog* getInstance();
    static GlobalDialog* mInstance;

    /// Run when a package offer (or the title gem package) has closed; one-shot unless
    /// mHideCallbackKeep is above 0 after it ran.
    static Callback mHidePkgCallback;
    /// Run when the shop closes; cleared each time.
    static Callback mHideShopCallback;
    /// Run when the unlock-slot dialog closes; cleared each time.
    static Callback mHideUnlockSlotCallback;

    /// How many more runs of mHidePkgCallback leave it in place.
    int mHideCallbackKeep = 0;
    /// Hide callbacks dropped because the scene they were set in was replaced.
    int mDroppedCallbacks = 0;

    static constexpr int kFirstPkgId = 11;
    static constexpr int kLastPkgId = 40;
    static bool IsPkgId(int id) { return id >= kFirstPkgId && id <= kLastPkgId; }

    /// Shows or hides the offer of package id 11..40. Other ids, a file that cannot be
    /// read, or a file whose component lacks a matching "mID" are refused (logged): the
    /// offer counts as refused and the hide callback runs.
    void ShowPkg(int id, bool show);
    /// Price type 1: the gold package (19); 2: the gem package (16); others nothing.
    void ShowShopPkg(int priceType);
    void ShowUnlockSlotUI(bool show);
    void ShowRollGame(bool show);
    void ShowLoginPkg(bool show);
    void ShowLoginAwardUI(bool show);
    /// Shown without animation; hiding removes it at once and runs the hide callback.
    void ShowTitleGemPkg(bool show);
    void ShowTutorial(int step);
    /// ShowTutorial unless the profile has passed step.
    void CheckShowTutorial(int step);
    /// The common show/hide of a panel: nothing for a null node.
    void ShowPanel(engine::Node* node, bool show, bool animate);
    /// Opens the shop on tab 1 (gold) or 2 (gems); -1 keeps the last tab.
    void ShowShop(int tab);
    void HideShop();
    /// Reads and keeps "Jsons/ShopUI.json"; false when it cannot be read.
    bool ReadShop();

    /// True when package id has a dialog file that reads (reads and keeps it).
    bool HasPkgDialog(int id);
    /// The kept dialog of package id, or null when not read (yet) or not a package id.
    engine::Node* GetPkgNode(int id) const;
    engine::Node* GetShopNode() const { return mShopNode.get(); }
    engine::Node* GetTitleGemPkgNode() const { return mTitleGemPkgNode.get(); }
    engine::Node* GetUnlockSlotNode() const { return mUnlockSlotNode.get(); }
    engine::Node* GetRollGameNode() const { return mRollGameNode.get(); }
    engine::Node* GetTutorialNode() const { return mTutorialNode.get(); }
    engine::Node* GetLoginPkgNode() const { return mLoginPkgNode.get(); }
    engine::Node* GetLoginAwardNode() const { return mLoginAwardNode.get(); }
    /// True while node is on screen and not on its way out.
    bool IsShowing(engine::Node* node) const;

    /// The running scene is being replaced: pending hide callbacks point into it, so they
    /// are dropped (counted in mDroppedCallbacks) and the dialogs forget their pending hides.
    void OnSceneReplaced();

    /// Releases every kept dialog and clears the callbacks (tests start clean with it).
    void Reset();

private:
    GlobalDialog() = default;

    /// Reads a dialog file and keeps it; null (logged) when it cannot be read.
    engine::Node* ReadDialog(engine::RefPtr<engine::Node>& slot, const std::string& file);
    void PopIn(engine::Node* node);
    /// Shrinks node and removes it 0.25 s later, then runs after (if set).
    void PopOut(engine::Node* node, std::function<void()> after);
    void RunPkgHideCallback();
    void RunUnlockSlotCallback();

    engine::RefPtr<engine::Node> mShopNode;
    std::array<engine::RefPtr<engine::Node>, kLastPkgId - kFirstPkgId + 1> mPkgNodes;
    engine::RefPtr<engine::Node> mTitleGemPkgNode;
    engine::RefPtr<engine::Node> mUnlockSlotNode;
    engine::RefPtr<engine::Node> mRollGameNode;
    engine::RefPtr<engine::Node> mTutorialNode;
    engine::RefPtr<engine::Node> mLoginPkgNode;
    engine::RefPtr<engine::Node> mLoginAwardNode;
    /// Bumped by every show and every scene change: a delayed removal whose generation
    /// is stale does nothing.
    unsigned mGeneration = 0;
    int mShopTab = 1;
};
