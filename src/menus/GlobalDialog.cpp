/*
 * Shows and hides the dialogs that the screens share, each kept in a slot of mPanels once it has
 * been read. A show attaches the node to the current scene and either pops it in or places it at
 * once; a hide detaches it without releasing it, then runs the callback waiting for that dialog,
 * if it has one. A failed offer, shop or unlock-slot show queues a refusal, which runs the same
 * callback through the scheduler. The shows whose close runs a callback also put a watch on the
 * scene, which drops pending callbacks, refusals and pop actions when that scene leaves.
 */
#include "menus/GlobalDialog.h"
#include "data/TableCodes.h"
#include "menus/RewardNotice.h"

#include "data/GameDataCenter.h"
#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "framework/ResourceManager.h"
#include "framework/YmEngine.h"
#include "framework/YmNodeReader.h"
#include "framework/YmScene.h"
#include "menus/PkgDialogBase.h"
#include "menus/ShopUI.h"
#include "menus/TutorialUI.h"

using engine::Node;

GlobalDialog* GlobalDialog::mInstance = nullptr;
GlobalDialog::Callback GlobalDialog::mHidePkgCallback;
GlobalDialog::Callback GlobalDialog::mHideShopCallback;
GlobalDialog::Callback GlobalDialog::mHideUnlockSlotCallback;

namespace {

const char* const kLog = "dialogs";
// WatchScene looks the component up by this name, so a scene gets one watch however many dialogs
// it shows.
const char* const kWatchName = "GlobalDialogWatch";
// Names the scheduled run of the refusals, so that OnSceneReplaced and Reset can take it back.
const char* const kRefuseKey = "GlobalDialog.refusals";
/// Tag of the pop-in, pop-out and delayed removal actions, so a show can cancel a hide.
constexpr int kPopTag = 0x6d1a;
constexpr float kHalf = 0.5f;

// Indexed by EPanel, so the order must match the enum from kShop to kLoginAward. Package offers
// are not listed: HasPkgDialog builds their paths from the package name.
const char* const kPanelFiles[] = {
    "Jsons/ShopUI.json",     "Jsons/Pkg/Pkg_Gem_2.json", "Jsons/UnlockSlotUI.json", "Jsons/RollGameUI.json",
    "Jsons/TutorialUI.json", "Jsons/Pkg/Pkg_Login.json", "Jsons/LoginAwardUI.json",
};

/// Tells GlobalDialog when the scene it sits on leaves the stage.
class SceneWatch : public engine::Component {
public:
    static SceneWatch* create()
    {
        SceneWatch* watch = new SceneWatch();
        watch->autorelease();
        watch->setName(kWatchName);
        return watch;
    }
    void onOwnerExit() override { GlobalDialog::getInstance()->OnSceneReplaced(); }
};

/// A target for the scheduler that lives as long as the process.
class Timer : public engine::Ref {
public:
    static Timer* get()
    {
        // The reference from new is kept and not released, so the scheduler's target stays valid
        // across scene changes.
        static Timer* timer = new Timer();
        return timer;
    }
};

engine::Scheduler* GetScheduler()
{
    return engine::Director::getInstance()->getScheduler();
}

PkgDialogBase* FindPkgComponent(Node* node)
{
    if (!node) return nullptr;
    for (engine::Component* c : node->getComponents())
        if (auto* pkg = dynamic_cast<PkgDialogBase*>(c)) return pkg;
    return nullptr;
}

} // namespace

GlobalDialog* GlobalDialog::getInstance()
{
    if (!mInstance) mInstance = new GlobalDialog();
    return mInstance;
}

// --- reading and placing -----------------------------------------------------

Node* GlobalDialog::ReadPanel(int panel, const std::string& file)
{
    Panel& p = mPanels[static_cast<size_t>(panel)];
    // A dialog already read is handed back as it is, with the state it had when last hidden. A
    // failed read leaves the slot empty, so the next show tries the file again.
    if (p.node) return p.node.get();
    Node* node = YmNodeReader::ReadNodeFromJson(file);
    if (!node) {
        YM_LOG_WARN(kLog, "dialog %s cannot be read; it counts as closed", file.c_str());
        return nullptr;
    }
    p.node = node;
    p.hiding = false;
    return node;
}

GlobalDialog::Panel* GlobalDialog::FindPanel(Node* node)
{
    if (!node) return nullptr;
    for (Panel& p : mPanels)
        if (p.node.get() == node) return &p;
    return nullptr;
}

// The search changes nothing, so casting const away to share the one loop is harmless.
const GlobalDialog::Panel* GlobalDialog::FindPanel(Node* node) const
{
    return const_cast<GlobalDialog*>(this)->FindPanel(node);
}

// Gives false with no node or no current scene. A node already in the scene keeps its z-order and
// is only centred again.
bool GlobalDialog::Attach(Node* node, int z)
{
    YmScene* scene = YmEngine::getInstance()->getCurrentScene();
    if (!node || !scene) return false;
    if (node->getParent() != scene) {
        // Still a child of a scene that was left: take it over.
        if (node->getParent()) node->removeFromParentAndCleanup(false);
        scene->addChild(node, z);
    }
    node->setPosition(YmEngine::getWinPoint(kHalf, kHalf));
    return true;
}

bool GlobalDialog::IsShowing(Node* node) const
{
    if (!node || !node->getParent()) return false;
    if (node->getParent() != YmEngine::getInstance()->getCurrentScene()) return false;
    const Panel* p = FindPanel(node);
    // A dialog that is shrinking counts as not showing. That lets a show during the shrink go on
    // to PopIn, which cancels the hide, instead of returning early and letting the dialog vanish.
    return !(p && p->hiding);
}

bool GlobalDialog::IsHiding(Node* node) const
{
    const Panel* p = FindPanel(node);
    return p && p->hiding && node->getParent();
}

bool GlobalDialog::IsMoving(Node* node) const
{
    // Both pops carry the same tag, so this covers either direction.
    return node && node->getActionByTag(kPopTag) != nullptr;
}

void GlobalDialog::PopIn(Panel& panel)
{
    Node* node = panel.node.get();
    // Stops a shrink still under way together with its final call. The node is then not removed
    // and the hide callback does not run; it waits in its slot for the next real close.
    node->stopAllActionsByTag(kPopTag);
    panel.hiding = false;
    if (!Attach(node, kDialogZ)) return;
    node->setScale(0.5f);
    engine::Action* pop =
        engine::Sequence::create({engine::ScaleTo::create(0.15f, 1.2f), engine::ScaleTo::create(0.1f, 1.f)});
    pop->setTag(kPopTag);
    node->runAction(pop);
}

// Callers test hiding first. A second call would stop the first shrink and lose the after that was
// to run at its end.
void GlobalDialog::PopOut(Panel& panel, std::function<void()> after)
{
    Node* node = panel.node.get();
    node->stopAllActionsByTag(kPopTag);
    panel.hiding = true;
    // Points into mPanels, an array of fixed size inside the singleton, so the address still holds
    // when the action ends 0.25 s later.
    Panel* slot = &panel;
    engine::Action* shrink =
        engine::Sequence::create({engine::ScaleTo::create(0.15f, 1.2f), engine::ScaleTo::create(0.1f, 0.5f),
                                  engine::CallFunc::create([slot, after = std::move(after)]() {
                                      // Kept for the next show: no clean-up.
                                      engine::RefPtr<Node> keep(slot->node);
                                      // The node is detached and hiding is cleared before after
                                      // runs, so a callback that shows the same dialog again finds
                                      // it closed. The local reference keeps the node alive even
                                      // if the callback empties the slot.
                                      if (keep && keep->getParent()) keep->removeFromParentAndCleanup(false);
                                      slot->hiding = false;
                                      if (after) after();
                                  })});
    shrink->setTag(kPopTag);
    node->runAction(shrink);
}

void GlobalDialog::WatchScene()
{
    YmScene* scene = YmEngine::getInstance()->getCurrentScene();
    if (scene && !scene->getComponent(kWatchName)) scene->addComponent(SceneWatch::create());
}

// --- callbacks ---------------------------------------------------------------

void GlobalDialog::RunPkgHideCallback(bool keepRule)
{
    if (!mHidePkgCallback) return;
    // Moved out first: the callback may install its successor in the slot.
    Callback callback = std::move(mHidePkgCallback);
    mHidePkgCallback = nullptr;
    // Up only during the call, so code reached from the callback can tell that it runs inside a
    // close.
    mRunningPkgHideCallback = true;
    callback();
    mRunningPkgHideCallback = false;
    // The title gem package ends its chain: what ran never stays, whatever the count says.
    if (!keepRule) return;
    // The count is read after the call, so the callback itself can raise it. With a count of 2 the
    // callback runs on three closes: the first two put it back and lower the count to 1 and 0, and
    // the third empties the slot. A successor set by the callback takes precedence over putting
    // the old one back, but it stays only when the count is above 0; at 0 the slot is emptied of
    // it too.
    if (mHideCallbackKeep > 0) {
        --mHideCallbackKeep;
        if (!mHidePkgCallback) mHidePkgCallback = std::move(callback);
    } else {
        mHidePkgCallback = nullptr;
    }
}

void GlobalDialog::RunUnlockSlotCallback()
{
    // Emptied before the call, so a callback set from inside it stays for the next close. Moving
    // from a std::function leaves its state unspecified, hence the explicit null.
    Callback callback = std::move(mHideUnlockSlotCallback);
    mHideUnlockSlotCallback = nullptr;
    if (callback) callback();
}

void GlobalDialog::RunShopCallback()
{
    Callback callback = std::move(mHideShopCallback);
    mHideShopCallback = nullptr;
    if (callback) callback();
}

// Queues what a failed show owes instead of running it inside the show call. The scene watch is
// needed here as well, since the scene may be left before the queue runs.
void GlobalDialog::Refuse(ERefusal what)
{
    // Set at once for code that looks right after the show. RunRefusals sets it again just before
    // the callback.
    if (what == kRefusePkg) PkgDialogBase::mCloseType = EPkgClose::Refused;
    WatchScene();
    mRefusals.push_back(what);
    GetScheduler()->schedule([this](float) { RunRefusals(); }, Timer::get(), 0.f, 0, 0.f, false, kRefuseKey);
}

void GlobalDialog::RunRefusals()
{
    std::vector<ERefusal> refusals;
    // Swapped out so that a callback whose own show is refused adds to a fresh list and does not
    // disturb this loop; that refusal gets a run of its own.
    refusals.swap(mRefusals);
    for (ERefusal what : refusals) {
        if (what == kRefusePkg) {
            PkgDialogBase::mCloseType = EPkgClose::Refused;
            RunPkgHideCallback();
        } else if (what == kRefuseShop) {
            RunShopCallback();
        } else {
            RunUnlockSlotCallback();
        }
    }
}

// Callbacks are dropped here and not run. Each filled slot adds one to the count, so an offer and
// a shop callback pending together add 2.
void GlobalDialog::OnSceneReplaced()
{
    for (Callback* slot : {&mHidePkgCallback, &mHideShopCallback, &mHideUnlockSlotCallback}) {
        if (*slot) {
            ++mDroppedCallbacks;
            *slot = nullptr;
        }
    }
    mHideCallbackKeep = 0;
    mRefusals.clear();
    GetScheduler()->unschedule(kRefuseKey, Timer::get());
    for (Panel& p : mPanels) {
        // Stopping the pop also stops the removal at its end, so the dialog may remain a child of
        // the old scene until Attach moves it. A scale caught half-way is no trouble, as PopIn and
        // ShowPanel set it anew.
        if (p.node) p.node->stopAllActionsByTag(kPopTag);
        p.hiding = false;
    }
}

void GlobalDialog::Reset()
{
    for (Panel& p : mPanels) {
        if (p.node) {
            p.node->stopAllActionsByTag(kPopTag);
            // Detached before the slot lets go, or the scene would go on holding a dialog that no
            // panel knows.
            if (p.node->getParent()) p.node->removeFromParentAndCleanup(false);
        }
        p.node.reset();
        p.hiding = false;
    }
    mRefusals.clear();
    GetScheduler()->unschedule(kRefuseKey, Timer::get());
    RewardNotice::getInstance()->Reset();
    mHidePkgCallback = nullptr;
    mHideShopCallback = nullptr;
    mHideUnlockSlotCallback = nullptr;
    mHideCallbackKeep = 0;
    mDroppedCallbacks = 0;
    mShopTab = 1;
}

// --- package offers ----------------------------------------------------------

bool GlobalDialog::HasPkgDialog(int id)
{
    if (!IsPkgId(id)) return false;
    // The offers follow the seven named panels: with ids 11..40, id 11 takes panel 7, id 19 panel
    // 15 and id 40 panel 36. IsPkgId must pass first, or the index leaves the array.
    int panel = kFirstPkgPanel + id - kFirstPkgId;
    if (mPanels[static_cast<size_t>(panel)].node) return true;
    std::string name = ResourceManager::GetPkgJsonName(static_cast<EPkgType>(id));
    if (name.empty()) return false;
    Node* node = ReadPanel(panel, "Jsons/Pkg/" + name + ".json");
    PkgDialogBase* pkg = FindPkgComponent(node);
    if (node && (!pkg || pkg->getID() != id)) {
        YM_LOG_WARN(kLog, "dialog Jsons/Pkg/%s.json has no package component with \"mID\" %d; refused",
                    name.c_str(), id);
        // ReadPanel has already stored the node. Left there, it would make the next call return
        // true from the check at the top, without the mID test.
        mPanels[static_cast<size_t>(panel)].node.reset();
        return false;
    }
    return node != nullptr;
}

Node* GlobalDialog::GetPkgNode(int id) const
{
    if (!IsPkgId(id)) return nullptr;
    return mPanels[static_cast<size_t>(kFirstPkgPanel + id - kFirstPkgId)].node.get();
}

// Hiding with a bad id only logs, since no close was pending; showing with one also refuses, so
// that the waiting callback runs.
void GlobalDialog::ShowPkg(int id, bool show)
{
    if (!IsPkgId(id)) {
        YM_LOG_WARN(kLog, "package id %d has no offer dialog (ids are %d..%d); refused", id, kFirstPkgId,
                    kLastPkgId);
        if (show) Refuse(kRefusePkg);
        return;
    }
    Panel& panel = mPanels[static_cast<size_t>(kFirstPkgPanel + id - kFirstPkgId)];
    if (!show) {
        if (!panel.node || !panel.node->getParent() || panel.hiding) return; // not up, or already going
        // The callback runs when the shrink has finished and the node is off the scene, not within
        // this call.
        PopOut(panel, [this] { RunPkgHideCallback(); });
        return;
    }
    if (!HasPkgDialog(id)) {
        // A missing name is the one failure that HasPkgDialog does not log, so it is logged here.
        if (ResourceManager::GetPkgJsonName(static_cast<EPkgType>(id)).empty())
            YM_LOG_WARN(kLog, "package %d has no dialog file; refused", id);
        Refuse(kRefusePkg);
        return;
    }
    if (IsShowing(panel.node.get())) return; // already up: one dialog, one close
    WatchScene();
    PopIn(panel);
}

void GlobalDialog::ShowShopPkg(int priceType)
{
    if (priceType == Price_Gold)
        ShowPkg(Pkg_Gold, true);
    else if (priceType == Price_Gem)
        ShowPkg(Pkg_Gem, true);
}

void GlobalDialog::ShowTitleGemPkg(bool show)
{
    Panel& panel = mPanels[kTitleGem];
    if (show) {
        Node* node = ReadPanel(kTitleGem, kPanelFiles[kTitleGem]);
        if (!node) {
            Refuse(kRefusePkg);
            return;
        }
        if (IsShowing(node)) return;
        WatchScene();
        ShowPanel(node, true, false);
        return;
    }
    if (!panel.node || !panel.node->getParent()) return;
    ShowPanel(panel.node.get(), false, false);
    // The removal above was immediate, so the callback runs within this call, after the node has
    // left the scene.
    RunPkgHideCallback(false);
}

// Goes through each dialog's own hide, because taking the node off directly would skip the
// callback that its opener waits for. A node that matches nothing here is left alone.
void GlobalDialog::HideDialog(Node* node)
{
    if (!node) return;
    if (node == mPanels[kTitleGem].node.get()) {
        ShowTitleGemPkg(false);
    } else if (node == mPanels[kLoginPkg].node.get()) {
        ShowLoginPkg(false);
    } else if (node == mPanels[kUnlockSlot].node.get()) {
        ShowUnlockSlotUI(false);
    } else if (node == mPanels[kRollGame].node.get()) {
        ShowRollGame(false);
    } else if (node == mPanels[kLoginAward].node.get()) {
        ShowLoginAwardUI(false);
    } else if (node == mPanels[kShop].node.get()) {
        HideShop();
    } else {
        for (int id = kFirstPkgId; id <= kLastPkgId; ++id)
            if (GetPkgNode(id) == node) {
                ShowPkg(id, false);
                return;
            }
    }
}

// --- other dialogs -----------------------------------------------------------

void GlobalDialog::ShowPanel(Node* node, bool show, bool animate)
{
    if (!node) return;
    Panel* panel = FindPanel(node);
    if (show) {
        if (panel && animate) {
            PopIn(*panel);
            return;
        }
        node->stopAllActionsByTag(kPopTag);
        if (panel) panel->hiding = false;
        Attach(node, kDialogZ);
        // A pop that was just stopped may have left the node at any scale between 0.5 and 1.2.
        node->setScale(1.f);
        return;
    }
    if (!node->getParent()) return;
    if (panel && animate) {
        if (!panel->hiding) PopOut(*panel, nullptr);
        return;
    }
    node->stopAllActionsByTag(kPopTag);
    if (panel) panel->hiding = false;
    node->removeFromParentAndCleanup(false);
}

void GlobalDialog::ShowUnlockSlotUI(bool show)
{
    Panel& panel = mPanels[kUnlockSlot];
    if (show) {
        Node* node = ReadPanel(kUnlockSlot, kPanelFiles[kUnlockSlot]);
        if (!node) {
            Refuse(kRefuseUnlockSlot);
            return;
        }
        if (IsShowing(node)) return;
        WatchScene();
        PopIn(panel);
        return;
    }
    if (!panel.node || !panel.node->getParent() || panel.hiding) return;
    PopOut(panel, [this] { RunUnlockSlotCallback(); });
}

// No callback waits on this dialog, so a failed read is only logged by ReadPanel and nothing is
// refused.
void GlobalDialog::ShowRollGame(bool show)
{
    Panel& panel = mPanels[kRollGame];
    if (show) {
        Node* node = ReadPanel(kRollGame, kPanelFiles[kRollGame]);
        if (!node || IsShowing(node)) return;
        PopIn(panel);
        return;
    }
    if (!panel.node || !panel.node->getParent() || panel.hiding) return;
    PopOut(panel, nullptr);
}

void GlobalDialog::ShowLoginPkg(bool show)
{
    // A hide takes the kept node and does not read the file just to close it. If it was not read
    // before, the node is null and ShowPanel does nothing.
    Node* node = show ? ReadPanel(kLoginPkg, kPanelFiles[kLoginPkg]) : mPanels[kLoginPkg].node.get();
    if (show && IsShowing(node)) return;
    ShowPanel(node, show, false);
}

void GlobalDialog::ShowLoginAwardUI(bool show)
{
    Node* node = show ? ReadPanel(kLoginAward, kPanelFiles[kLoginAward]) : mPanels[kLoginAward].node.get();
    if (show && IsShowing(node)) return;
    ShowPanel(node, show, false);
}

bool GlobalDialog::ShowTutorial(int step)
{
    Node* node = ReadPanel(kTutorial, kPanelFiles[kTutorial]);
    if (!node) return false;
    // The overlay stays up from one step to the next; a further call only changes the step.
    if (!IsShowing(node)) {
        mPanels[kTutorial].hiding = false;
        Attach(node, kTutorialZ);
    }
    // Attach centres the overlay only when it is newly shown, so one that is already up is centred
    // here.
    node->setPosition(YmEngine::getWinPoint(kHalf, kHalf));
    if (auto* tutorial = dynamic_cast<TutorialUI*>(node->getComponent("TutorialUI"))) {
        tutorial->ShowStep(step);
        return true;
    }
    YM_LOG_WARN(kLog, "%s has no TutorialUI component; step %d not shown", kPanelFiles[kTutorial], step);
    return false;
}

void GlobalDialog::CheckShowTutorial(int step)
{
    if (!GameDataCenter::getInstance()->hasPassTutorial(step)) ShowTutorial(step);
}

// --- shop --------------------------------------------------------------------

bool GlobalDialog::ReadShop()
{
    return ReadPanel(kShop, kPanelFiles[kShop]) != nullptr;
}

void GlobalDialog::ShowShop(int tab)
{
    if (!ReadShop()) {
        Refuse(kRefuseShop);
        return;
    }
    Node* node = mPanels[kShop].node.get();
    // A value other than the two tabs, such as -1, leaves the remembered tab as it was.
    if (tab == ShopUI::kGoldTab || tab == ShopUI::kGemTab) mShopTab = tab;
    if (auto* shop = dynamic_cast<ShopUI*>(node->getComponent("ShopUI"))) {
        if (IsShowing(node)) {
            // An open shop moves to the tab in place, and -1 leaves it where it is. A closed one
            // gets its tab through SetTab before it appears.
            if (tab != -1) shop->ShiftTab(mShopTab);
            return;
        }
        shop->SetTab(mShopTab);
    }
    WatchScene();
    ShowPanel(node, true, false);
}

void GlobalDialog::HideShop()
{
    Node* node = mPanels[kShop].node.get();
    if (!node || !node->getParent()) return; // not open: a second close does nothing
    // Reads the tab back from the component, which may have changed it while open, so that a later
    // ShowShop(-1) returns there.
    if (auto* shop = dynamic_cast<ShopUI*>(node->getComponent("ShopUI"))) mShopTab = shop->mShopTab;
    ShowPanel(node, false, false);
    // After the removal: the callback may open the shop again.
    RunShopCallback();
}
