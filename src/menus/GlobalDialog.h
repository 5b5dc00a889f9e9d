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
#include <vector>

#include "data/PkgType.h"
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
    /// True while the package hide callback runs (an offer opened from it must outlive the keep rule).
    bool mRunningPkgHideCallback = false;
    /// Hide callbacks dropped because the scene they were set in was replaced.
    int mDroppedCallbacks = 0;

    static constexpr int kFirstPkgId = Pkg_Weapon_104;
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
    /// Shown without animation; hiding removes it at once, runs the hide callback and clears it
    /// whatever mHideCallbackKeep says (the count is left for the offers).
    void ShowTitleGemPkg(bool show);
    /// False when the overlay cannot be read (or has no TutorialUI): no step runs.
    bool ShowTutorial(int step);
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
    engine::Node* GetShopNode() const { return mPanels[kShop].node.get(); }
    engine::Node* GetTitleGemPkgNode() const { return mPanels[kTitleGem].node.get(); }
    engine::Node* GetUnlockSlotNode() const { return mPanels[kUnlockSlot].node.get(); }
    engine::Node* GetRollGameNode() const { return mPanels[kRollGame].node.get(); }
    engine::Node* GetTutorialNode() const { return mPanels[kTutorial].node.get(); }
    engine::Node* GetLoginPkgNode() const { return mPanels[kLoginPkg].node.get(); }
    engine::Node* GetLoginAwardNode() const { return mPanels[kLoginAward].node.get(); }
    /// True while node is in the running scene and not on its way out.
    bool IsShowing(engine::Node* node) const;
    /// True while node is shrinking before its removal.
    bool IsHiding(engine::Node* node) const;
    /// True while node pops in or shrinks out.
    bool IsMoving(engine::Node* node) const;
    /// Closes whichever kept dialog node is, the way that dialog is shown (a package
    /// offer, the title gem package, the login package, the unlock-slot dialog, ...).
    void HideDialog(engine::Node* node);

    /// The running scene is being left: pending hide callbacks point into it, so they
    /// are dropped (counted in mDroppedCallbacks) and the dialogs forget their pending hides.
    void OnSceneReplaced();

    /// Releases every kept dialog and clears the callbacks (tests start clean with it).
    void Reset();

    /// Local z-order of dialogs in the scene; the tutorial overlay goes above them.
    static constexpr int kDialogZ = 1000;
    static constexpr int kTutorialZ = 1100;

private:
    GlobalDialog() = default;

    struct Panel {
        engine::RefPtr<engine::Node> node;
        bool hiding = false;
    };
    enum EPanel {
        kShop,
        kTitleGem,
        kUnlockSlot,
        kRollGame,
        kTutorial,
        kLoginPkg,
        kLoginAward,
        kFirstPkgPanel,
        kPanelCount = kFirstPkgPanel + kLastPkgId - kFirstPkgId + 1
    };
    /// What a dialog that could not be shown owes its caller, run on the next frame so a
    /// caller that sets its callback right after the show still gets it.
    enum ERefusal { kRefusePkg, kRefuseShop, kRefuseUnlockSlot };

    /// Reads a dialog file into panel once; null (logged) when it cannot be read.
    engine::Node* ReadPanel(int panel, const std::string& file);
    Panel* FindPanel(engine::Node* node);
    const Panel* FindPanel(engine::Node* node) const;
    /// Adds node to the running scene at the window centre (moving it from a scene left behind).
    bool Attach(engine::Node* node, int z);
    void PopIn(Panel& panel);
    /// Shrinks the panel's node and removes it 0.25 s later, then runs after.
    void PopOut(Panel& panel, std::function<void()> after);
    void Refuse(ERefusal what);
    void RunRefusals();
    /// Runs and empties the slot; with keepRule a kept count puts the callback back.
    void RunPkgHideCallback(bool keepRule = true);
    void RunUnlockSlotCallback();
    void RunShopCallback();
    /// Makes sure the running scene tells us when it is left.
    void WatchScene();

    std::array<Panel, kPanelCount> mPanels;
    std::vector<ERefusal> mRefusals;
    int mShopTab = 1;
};
