/*
 * Visits the store as a player would, by touches on its nodes, and reports what was bought. The
 * act method runs once a frame and moves through phases: from the map to the store, shopping, back
 * to the map, done. While shopping, a policy that reads only the player's profile and the price
 * tables picks one purchase at a time; the tab, the place and the action button are then tapped in
 * turn. A purchase counts as made once a text snapshot of the profile differs from the one taken
 * before the first press. The runner feeds frames until the visit is done, saves the screenshots
 * asked for and writes the JSON report.
 */
#include "StoreShopper.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>

#include "Host.h"
#include "ScreenReading.h"
#include "battle_ui/GameReviveUI.h"
#include "data/GameDataCenter.h"
#include "data/GoodKind.h"
#include "data/TableCodes.h"
#include "data/TableManager.h"
#include "data/TableRecords.h"
#include "engine/app/Director.h"
#include "engine/core/FrameClock.h"
#include "engine/core/StringUtils.h"
#include "engine/platform/View.h"
#include "engine/render/backend/SdlRenderBackend.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "framework/SceneManager.h"
#include "game/StoreView.h"
#include "menus/GlobalDialog.h"
#include "menus/StoreManager.h"
#include "menus/TutorialUI.h"

namespace host {
namespace {

constexpr int kTopLevel = StoreManager::kFullLevel;
// Items are restocked while fewer than this many are held.
constexpr int kItemStock = 3;
// Gems a careful player keeps for one revive.
constexpr int kGemReserve = GameReviveUI::kPrice;
// Pauses of a person who looks at what a touch did before the next one.
constexpr int kAfterTab = 30;
// Like the other pauses, a number of frames added to the current one to give mWaitUntil.
constexpr int kAfterSelect = 25;
constexpr int kAfterBuy = 25;
constexpr int kAfterScene = 45;
// Presses tried for one purchase before its id is given up for the rest of the visit.
constexpr int kTries = 3;
// Game time, not wall time: act turns it into a number of frames.
constexpr double kMaxSeconds = 180.0;

// The store's rows: the weapons of the first tab, then the ship and the items of the second.
const std::vector<int> kWeaponRow(StoreManager::ID_LIST, StoreManager::ID_LIST + 5);
// The list is cut by position: entries 0 to 4 are the weapons, 5 the ship, 6 to 9 the items. A
// change of order in ID_LIST changes what this player buys.
const int kShip = StoreManager::ID_LIST[5];
const std::vector<int> kItems(StoreManager::ID_LIST + 6, StoreManager::ID_LIST + 10);

// The order matters: shownOnScreen is false for null, so isRunning is not reached without a node.
bool visible(engine::Node* node)
{
    return shownOnScreen(node) && node->isRunning();
}

// Any type other than Price_Gold is paid in gems, and the reserve applies to gems alone. With 12
// gems and a reserve of 5, a price of 7 can be paid and one of 8 cannot.
bool canPay(int type, int value, int reserveGems)
{
    GameDataCenter* profile = GameDataCenter::getInstance();
    if (!StoreManager::ValidPrice(type, value)) return false;
    return type == Price_Gold ? profile->getGold() >= value : profile->getGem() - reserveGems >= value;
}

/// The price of one more of an owned item: its store record at its level (the top one past the table).
bool itemPrice(int id, int level, int& type, int& value)
{
    // Steps down until a level has both an item row and a store record. A level of 0 or less finds
    // nothing, and on false the caller's type and value are left as they were.
    for (int l = std::min(level, kTopLevel); l >= 1; --l)
        if (TItem* item = TableManager::GetItem(id, l))
            if (TSItem* store = item->getStoreItem()) {
                type = store->mPriceType();
                value = store->mPriceValue();
                return true;
            }
    return false;
}

/// What the store's labels tell of a weapon at a level: damage a second (the fan gun fires three bolts).
float damagePerSecond(int id, int level)
{
    // The rate is the time between shots, so it divides: an attack of 40 at a rate of 0.5 gives
    // 80. A missing row or a rate that is not above zero gives 0, which avoids the division and
    // keeps such a weapon from looking stronger than another.
    TBWeapon* w = TableManager::GetWeapon(id, level);
    const float rate = w ? w->_float("mShootRate") : 0.f;
    if (!w || !(rate > 0.f)) return 0.f;
    return float(w->mAttack()) * (id == kFanWeaponId ? float(kFanWeaponBolts) : 1.f) / rate;
}

// Ties an id to what must be tapped for it: the tab, the place counted from 1 as in the Select_
// node names, and the message by which shop finds the action button.
StoreShopper::Purchase make(int id, const char* message)
{
    StoreShopper::Purchase p;
    p.id = id;
    p.tab = KindOfGood(id) == EGoodKind::Weapon ? 1 : KindOfGood(id) == EGoodKind::Pet ? 3 : 2;
    p.place = StoreManager::GetSelectIDByGoodID(id) + 1;
    p.message = message;
    return p;
}

// Nothing is escaped, so the entries must hold no quotes or backslashes; those passed here are
// built from fixed words and numbers. An empty list gives [].
std::string jsonList(const std::vector<std::string>& items)
{
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i)
        out += (i ? ", \"" : "\"") + items[i] + "\"";
    return out + "]";
}

} // namespace

// The first rule that applies wins, so the order of the blocks is the order of priority. No plan
// is kept between calls: each purchase changes the profile, and the next call reads the new state.
// An id in skip is passed over by all the rules, which keeps a purchase that did not work from
// being chosen for ever.
StoreShopper::Purchase StoreShopper::NextPurchase(const std::vector<int>& skip)
{
    GameDataCenter* profile = GameDataCenter::getInstance();
    auto skipped = [&](int id) { return std::find(skip.begin(), skip.end(), id) != skip.end(); };
    int inUse = profile->getDefaultWeapon();
    // If the default weapon is not owned, the first of the row stands in for it.
    if (profile->getWeaponLevel(inUse) <= 0) inUse = kWeaponRow.front();
    const int level = profile->getWeaponLevel(inUse);
    int type = 0, value = 0;
    if (!skipped(inUse)) {
        // Putting the weapon in a free slot comes before raising its level, and is passed over
        // when no slot is free.
        if (level > 0 && !profile->isWeaponEnquip(inUse) && profile->getEmptyWeaponSlot() >= 0)
            return make(inUse, "Enquip");
        // NextLevelPrice fills type and value, so it must stay ahead of canPay in the condition.
        if (level > 0 && level < kTopLevel && StoreManager::NextLevelPrice(inUse, level, type, value) &&
            canPay(type, value, 0))
            return make(inUse, "BuyLevelUp");
    }
    // Any owned weapon whose store labels promise more damage a second than the one in use takes over.
    for (int id : kWeaponRow)
        if (id != inUse && !skipped(id) && profile->getWeaponLevel(id) > 0 &&
            damagePerSecond(id, profile->getWeaponLevel(id)) > damagePerSecond(inUse, level))
            return make(id, "SetDefaultWeapon");
    // With the one in use at the top: the next weapon of the row not at the top yet is bought and raised.
    int next = 0;
    // The search starts at the weapon in use and looks only further along the row. With the third
    // in use, the fourth at the top and the fifth locked, next is the fifth. If the one in use is
    // not in the row, next stays 0.
    for (auto at = std::find(kWeaponRow.begin(), kWeaponRow.end(), inUse); at != kWeaponRow.end() && !next;
         ++at)
        if (*at != inUse && profile->getWeaponLevel(*at) < kTopLevel) next = *at;
    const int nextLevel = next ? profile->getWeaponLevel(next) : 0;
    if (level >= kTopLevel && next && !skipped(next) &&
        StoreManager::NextLevelPrice(next, nextLevel, type, value) && canPay(type, value, 0))
        return make(next, nextLevel > 0 ? "BuyLevelUp" : "BuyUnlock");
    // The hull, with what the weapons' next step cannot use yet: while the next weapon is still locked,
    // up to half the gold; otherwise once gold piles up (the level costs at most a third of it).
    const int shipLevel = profile->getShipLevel(kShip);
    // Also true when no weapon further along is left to raise, so the hull may then take the
    // larger share too. With 900 gold that share is a level costing up to 450, otherwise up to
    // 300.
    const bool nextLocked = level >= kTopLevel && (!next || nextLevel <= 0);
    // The hull is raised for gold only; a level priced in gems is left alone.
    if (!skipped(kShip) && shipLevel > 0 && StoreManager::NextLevelPrice(kShip, shipLevel, type, value) &&
        type == Price_Gold && canPay(type, value, 0) && value * (nextLocked ? 2 : 3) <= profile->getGold())
        return make(kShip, "BuyLevelUp");
    // Only items already owned are restocked, and only here is the gem reserve held back; the
    // weapon rules above may spend down to the last gem.
    for (int id : kItems) {
        const int itemLevel = profile->getItemLevel(id);
        if (skipped(id) || itemLevel <= 0 || profile->getItemCount(id) >= kItemStock) continue;
        if (itemPrice(id, itemLevel, type, value) && canPay(type, value, kGemReserve))
            return make(id, "BuyItemCount");
    }
    // An empty purchase is not valid, which shop takes as the sign to leave.
    return Purchase();
}

// Covers what the purchases above can change: default weapon, slots, levels, item counts and hull.
// Gold and gems are left out, so a change in them alone does not count as success. A new kind of
// purchase must show up here, or it will be reported as having done nothing.
std::string StoreShopper::snapshot() const
{
    GameDataCenter* profile = GameDataCenter::getInstance();
    std::string s = engine::format("default %d slots", profile->getDefaultWeapon());
    for (int id : profile->getEnquipWeaponList())
        s += engine::format(" %d", id);
    for (int id : kWeaponRow)
        s += engine::format(" w%d:%d", id, profile->getWeaponLevel(id));
    for (int id : kItems)
        s += engine::format(" i%d:%d/%d", id, profile->getItemLevel(id), profile->getItemCount(id));
    return s + engine::format(" ship:%d", profile->getShipLevel(kShip));
}

// Any difference from the snapshot counts, whichever purchase is pending; this works because only
// one is under way at a time.
bool StoreShopper::happened(const Purchase&) const
{
    return snapshot() != mPendingBefore;
}

bool StoreShopper::tapNode(engine::View& view, engine::Node* node)
{
    return visible(node) && mHand.tapNode(view, node);
}

bool StoreShopper::tapNamed(engine::View& view, engine::Node* root, const std::string& name)
{
    return root && tapNode(view, root->getChildByPath("//" + name));
}

// True means that something is in the way, even if this frame's tap did not land; act then does
// nothing more and tries again on a later frame. At most one dialog is dealt with per call.
bool StoreShopper::closeDialogs(engine::View& view)
{
    GlobalDialog* shared = GlobalDialog::getInstance();
    // A first visit is guided: the player taps where the finger points (the step's button lies over the
    // real one) until the guide lets go.
    if (engine::Node* guide = shared->GetTutorialNode(); guide && shared->IsShowing(guide)) {
        auto* tutorial = dynamic_cast<TutorialUI*>(guide->getComponent("TutorialUI"));
        // A guide that is showing without a next button does not block: the panels below are
        // checked and the visit can go on.
        if (tutorial && tutorial->HasNextButton()) {
            if (tapNode(view, StoreView::ButtonSending(guide, TutorialUI::kNextMessage))) {
                ++mGuidedTaps;
                mWaitUntil = mFrame + kAfterSelect;
            }
            return true;
        }
    }
    std::vector<engine::Node*> panels = {shared->GetShopNode(),       shared->GetRollGameNode(),
                                         shared->GetUnlockSlotNode(), shared->GetLoginAwardNode(),
                                         shared->GetLoginPkgNode(),   shared->GetTitleGemPkgNode()};
    for (int id = GlobalDialog::kFirstPkgId; id <= GlobalDialog::kLastPkgId; ++id)
        panels.push_back(shared->GetPkgNode(id));
    for (engine::Node* panel : panels) {
        if (!panel || !shared->IsShowing(panel)) continue;
        // Offers are refused and the rest closed: this player pays with what the battles give.
        if (tapNamed(view, panel, "Btn_Close")) mWaitUntil = mFrame + kAfterSelect;
        return true;
    }
    return false;
}

void StoreShopper::act(engine::View& view)
{
    ++mFrame;
    // Comes before the early returns below, so the hand is told of each frame during pauses and
    // dialogs too.
    mHand.beginFrame(view);
    if (mPhase == Phase::Done) return;
    GameDataCenter* profile = GameDataCenter::getInstance();
    // A negative amount means not read yet. It is read on the first frame, before any tap, so that
    // the report compares against the untouched profile.
    if (mGoldBefore < 0) {
        mGoldBefore = profile->getGold();
        mGemBefore = profile->getGem();
    }
    if (mFrame > int(kMaxSeconds / engine::kFrameInterval)) {
        mFailed.push_back("the visit did not end");
        mPhase = Phase::Done;
        return;
    }
    // No decision is made while a pause lasts or a tap is still under way.
    if (mFrame < mWaitUntil || mHand.tapping()) return;
    // Dialogs come before the phases, since one lying over the scene would take the touches meant
    // for it.
    if (closeDialogs(view)) return;
    const ESceneName scene = SceneManager::getInstance()->GetCurrentScene();
    engine::Node* root = engine::Director::getInstance()->getRunningScene();
    switch (mPhase) {
    case Phase::ToStore:
        // The phase changes only once the store is there. Until then the map's button is tapped
        // again after each pause, so a touch that had no effect is repeated.
        if (StoreView::Current().present()) {
            mPhase = Phase::Shopping;
            mWaitUntil = mFrame + kAfterScene;
        } else if (scene == ESceneName::Map && tapNamed(view, root, "Btn_Store")) {
            mWaitUntil = mFrame + kAfterScene;
        }
        return;
    case Phase::Shopping:
        if (const StoreView store = StoreView::Current(); store.present()) shop(view, store);
        return;
    case Phase::Leaving:
        if (scene == ESceneName::Map) {
            // Set only on arrival at the map; a visit cut short by the time limit leaves it false,
            // and runShop then returns 1.
            mLeft = true;
            mPhase = Phase::Done;
        } else if (tapNamed(view, root, "Btn_Home")) {
            mWaitUntil = mFrame + kAfterScene;
        }
        return;
    case Phase::Done:
        return;
    }
}

// Takes at most one step towards the purchase per call: tab, then place, then action button. Each
// step is checked against what the store shows on a later call, so a lost tap is simply made
// again.
void StoreShopper::shop(engine::View& view, const StoreView& store)
{
    // The outcome of the last press is judged first. With three tries, presses one to three are
    // made and the next call gives up if the snapshot is still the same; either way a new purchase
    // can be chosen in that call.
    if (mPending.valid()) {
        if (happened(mPending)) {
            mBought.push_back(engine::format("%s %d", mPending.message.c_str(), mPending.id));
            mPending = Purchase();
        } else if (mPendingTries >= kTries) {
            mFailed.push_back(engine::format("%s %d did nothing", mPending.message.c_str(), mPending.id));
            mGivenUp.push_back(mPending.id);
            mPending = Purchase();
        }
    }
    // A pending purchase is kept for its retries rather than chosen again.
    Purchase p = mPending.valid() ? mPending : NextPurchase(mGivenUp);
    if (!p.valid()) {
        mPhase = Phase::Leaving;
        return;
    }
    if (store.switchingTab()) return;
    if (store.tab() != p.tab) {
        if (tapNamed(view, store.node(), engine::format("Tab_%d", p.tab))) mWaitUntil = mFrame + kAfterTab;
        return;
    }
    if (store.selectedPlace(p.tab) != p.place) {
        if (tapNamed(view, store.node(), engine::format("Select_%d_%d", p.tab, p.place)))
            mWaitUntil = mFrame + kAfterSelect;
        return;
    }
    // Taken once, right before the first press, so that retries are measured against the same
    // state.
    if (!mPending.valid()) {
        mPending = p;
        mPendingBefore = snapshot();
        mPendingTries = 0;
    }
    // Counted even when no button with this message is found, so a missing button also ends in
    // giving up instead of holding the visit here.
    ++mPendingTries;
    mWaitUntil = mFrame + kAfterBuy;
    // The action button that says what the policy wants (its press sends that message).
    if (engine::Node* button = store.actionButton(p.message)) tapNode(view, button);
}

// Weapons are written as id to level, items as id to level and count: an item 7 at level 2 with 3
// held gives "7": [2, 3]. The amounts after the visit are read from the profile at the time of the
// call.
std::string StoreShopper::reportJson() const
{
    GameDataCenter* profile = GameDataCenter::getInstance();
    std::string weapons, items;
    for (int id : kWeaponRow)
        weapons +=
            engine::format("%s\"%d\": %d", weapons.empty() ? "" : ", ", id, profile->getWeaponLevel(id));
    for (int id : kItems)
        items += engine::format("%s\"%d\": [%d, %d]", items.empty() ? "" : ", ", id,
                                profile->getItemLevel(id), profile->getItemCount(id));
    return engine::format(
        "{\n  \"left_store\": %s,\n  \"gold_before\": %d,\n  \"gold_after\": %d,\n"
        "  \"gem_before\": %d,\n  \"gem_after\": %d,\n  \"bought\": %s,\n  \"failed\": %s,\n"
        "  \"default_weapon\": %d,\n  \"weapons\": {%s},\n  \"items\": {%s},\n  \"ship\": %d,\n"
        "  \"unlock_level\": %d,\n  \"guided_taps\": %d,\n  \"frames\": %d\n}\n",
        mLeft ? "true" : "false", mGoldBefore, profile->getGold(), mGemBefore, profile->getGem(),
        jsonList(mBought).c_str(), jsonList(mFailed).c_str(), profile->getDefaultWeapon(), weapons.c_str(),
        items.c_str(), profile->getShipLevel(kShip), profile->getUnlockLevel(), mGuidedTaps, mFrame);
}

int runShop(engine::Application& app, const HostOptions& options)
{
    if (!launch(app, options)) {
        std::fprintf(stderr, "kestrafin: the game did not start\n");
        return 1;
    }
    // The map, as the title's start button leads to it.
    SceneManager::getInstance()->LoadScene(ESceneName::Map);
    engine::Director* director = engine::Director::getInstance();
    engine::View* view = director->getView();
    StoreShopper shopper;
    std::map<int, std::string> shots;
    std::vector<std::string> lastShots;
    // Shots of the last frame are kept apart, as its number is not known until the visit ends. Two
    // files for the same numbered frame leave only the later one.
    for (const auto& s : options.screenshots)
        (s.first == kLastFrame ? lastShots.push_back(s.second) : void(shots[s.first] = s.second));
    engine::SoftwareRenderBackend software;
    int failures = 0;
    auto draw = [&](const std::string& file) {
        if (!software.savePNG(file)) ++failures;
    };
    int frame = 0;
    while (!shopper.done()) {
        ++frame;
        if (view) shopper.act(*view);
        const bool shoot = shots.count(frame) != 0;
        // The backend is attached only for frames to be saved; the others run undrawn.
        director->setRenderBackend(shoot ? &software : nullptr);
        director->mainLoop(float(engine::kFrameInterval));
        if (shoot) draw(shots[frame]);
    }
    if (!lastShots.empty()) {
        director->setRenderBackend(&software);
        // A step of zero time draws the final state without moving the game on, and the files
        // asked for all get this one picture.
        director->mainLoop(0.f);
        for (const std::string& file : lastShots)
            draw(file);
    }
    // The backend is local to this function, so the director must not keep it after the return.
    director->setRenderBackend(nullptr);
    if (!options.reportPath.empty()) {
        std::ofstream out(options.reportPath);
        out << shopper.reportJson();
        // A report file that cannot be opened leaves the stream in a failed state, so it is
        // counted here too.
        if (!out) ++failures;
    } else {
        std::fputs(shopper.reportJson().c_str(), stdout);
    }
    // Success needs every attempted file written and the player back on the map; purchases that
    // did nothing show in the report but do not change the exit code.
    return failures == 0 && shopper.leftStore() ? 0 : 1;
}

} // namespace host
