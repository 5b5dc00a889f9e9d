/*
 * Runs the store screen from its first entry to the way home. OnOwnerEnter fills the widgets once;
 * after that, button messages reach the handlers bound in init, which change the selection or the
 * profile and then redraw. A good is found by open tab and chosen place, a pair that ID_LIST turns
 * into an id. A purchase reads its price from the tables, charges it, changes the profile, saves
 * and redraws, while mTabCooldown holds it back during a tab change. The full-level offer works in
 * two steps: the press notes a target, and the PkgGranted message raises it.
 */
#include "menus/StoreManager.h"

#include <cstring>

#include "data/GameDataCenter.h"
#include "data/GoodKind.h"
#include "data/TableManager.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/resources/SpriteFrameCache.h"
#include "engine/skeleton/Armature.h"
#include "framework/ResourceManager.h"
#include "framework/SceneManager.h"
#include "framework/YmButtonMessage.h"
#include "framework/YmNodeReader.h"
#include "framework/YmTween.h"
#include "framework/YmUtils.h"
#include "menus/GlobalDialog.h"
#include "menus/NameNumber.h"
#include "platform/PlatformManager.h"

using engine::Node;
using engine::Vec2;

// The index is (tab - 1) * 5 + (place - 1): tab 3, place 2 gives 11, which is pet 402. The ship,
// 301, heads the item row, so the items start at place 2. The zeros pad the pet row to five and
// lie beyond its kRowButtons count of 3.
const int StoreManager::ID_LIST[15] = {101, 102, 103, 104, 105, 301, 201, 202, 203, 204, 401, 402, 403, 0, 0};

namespace {

// Indexed by tab - 1, like kSlotNames and the rows of ID_LIST; the order must stay the same in all
// of them.
const char* const kInfoPanelFiles[StoreManager::kTabCount] = {
    "Jsons/Store/Info_Weapon.json", "Jsons/Store/Info_Ship.json", "Jsons/Store/Info_Pet.json"};
const char* const kSlotNames[StoreManager::kTabCount] = {"Slot_Weapon", "Slot_Item", "Slot_Pet"};
const char* const kScrollBtnFile = "Jsons/Store/ScrollBtn.json";
const Vec2 kDescHome(160, 0);
// The shown and hidden places share their x, so a slot panel slides straight up or down by 450
// units.
const Vec2 kSlotShown(160, -250);
const Vec2 kSlotHidden(160, -700);

} // namespace

// Gives back the references taken in FillWidgets. The panels of closed tabs have no parent, so
// those references are what keeps them alive until here.
StoreManager::~StoreManager()
{
    for (Node* panel : mInfoPanels)
        if (panel) panel->release();
}

// Only binds handlers; no widget is looked up yet. The handlers therefore read the members at the
// time of the press, and the methods they call cope with a null widget.
bool StoreManager::init()
{
    // Bound now, heard from the first frame on (Start joins the bus).
    BindMessage("YmButtonMessage", &StoreManager::OnYmButtonMessage);
    BindMessage("UpdateUI", &StoreManager::OnUpdateUI);
    BindMessage("PkgGranted", &StoreManager::OnPkgGranted);
    // The tab number comes from the pressed node's name: "Tab_2" gives 2. A name without a number
    // from 1 to kTabCount gives a negative result and is ignored.
    AnswerButton("OnTab", [this](Node* sender) {
        if (mTabCooldown > 0.f || !sender) return;
        int tab = NameNumber(sender->getName(), 1, 1, kTabCount);
        if (tab < 0) return;
        OnSelectTab(tab, sender);
        // Also runs when the pressed tab is already open and OnSelectTab returned early, so a
        // press on the first tab clears its bubble too.
        if (mOwner) mOwner->removeChildByName(engine::format("Tab_Bubble_%d", tab));
    });
    AnswerButton(kSelectMessage, [this](Node* sender) {
        if (!sender || mTabCooldown > 0.f) return;
        // "Select_<tab>_<place>": only the open tab's own buttons count.
        if (NameNumber(sender->getName(), 1, 1, kTabCount) != mCurTab) return;
        // The test above has matched the name's tab to mCurTab, so the index into kRowButtons is
        // in range. "Select_2_4" with tab 2 open gives place 4, which is item 203.
        int place = NameNumber(sender->getName(), 2, 1, kRowButtons[mCurTab - 1]);
        if (place < 0) return;
        OnChangeSelect(place);
    });
    // The level test keeps a late unlock message from buying an ordinary upgrade: once the first
    // purchase has made the level 1, a second press does nothing.
    AnswerButton("BuyUnlock", [this](Node*) {
        // An unlock is an upgrade from level 0; the ship has no unlock.
        const int id = mCurrentSelectGoodID();
        if (KindOfGood(id) != EGoodKind::Ship && GoodLevel(id) == 0) OnUpgradeSelectGood();
    });
    // The counterpart of BuyUnlock: other goods must be owned, while the ship passes at level 0
    // too. Both messages end in the same purchase, which buys the current level + 1.
    AnswerButton("BuyLevelUp", [this](Node*) {
        const int id = mCurrentSelectGoodID();
        if (KindOfGood(id) == EGoodKind::Ship || GoodLevel(id) > 0) OnUpgradeSelectGood();
    });
    AnswerButton("BuyItemCount", [this](Node*) { OnBuySelectItem(); });
    AnswerButton("SetDefaultWeapon", [this](Node*) { OnSetDefaultWeapon(); });
    AnswerButton("Enquip", [this](Node*) { OnEnquip(); });
    AnswerButton("UnEnquip", [this](Node*) { OnUnEnquip(); });
    // The pressed button sits inside a slot box, so the place is read from the parent's name: a
    // parent called "Weapon_3" gives place 3.
    AnswerButton("OnUnTickWeapon", [this](Node* sender) {
        if (!sender || !sender->getParent()) return;
        int place = NameNumber(sender->getParent()->getName(), 1, 1, kRowButtons[0]);
        if (place > 0) OnUnTickWeapon(place);
    });
    AnswerButton("OnHome", [this](Node*) { OnHome(); });
    // Two buttons share this message and are told apart by name; any other sender opens nothing.
    AnswerButton("OnShop", [](Node* sender) {
        if (!sender) return;
        if (sender->getName() == "Btn_Jewel") GlobalDialog::getInstance()->ShowShop(2);
        if (sender->getName() == "Btn_Gold") GlobalDialog::getInstance()->ShowShop(1);
    });
    // This button message refreshes the gold and gem labels alone. The bus message "UpdateUI" goes
    // to OnUpdateUI, which redraws much more.
    AnswerButton("OnUpdateUI", [this](Node*) { UpdateUI(); });
    AnswerButton("TakeFullLevel", [this](Node*) { OnTakeFullLevel(); });
    return true;
}

// Picks the row by kind, then searches its five places. The result is 0-based, unlike the places
// in mSelected: item 203 is in row 1 at index 3, so it returns 3.
int StoreManager::GetSelectIDByGoodID(int id)
{
    int row;
    switch (KindOfGood(id)) {
    case EGoodKind::Weapon:
        row = 0;
        break;
    case EGoodKind::Item:
    case EGoodKind::Ship:
        row = 1;
        break;
    case EGoodKind::Pet:
        row = 2;
        break;
    default:
        return -1;
    }
    for (int i = 0; i < 5; ++i)
        if (ID_LIST[row * 5 + i] == id) return i;
    return -1;
}

// Returns 0 when the tab or the place is out of range, so callers can treat 0 as no good. Places
// in mSelected count from 1, hence the - 1 in the index.
int StoreManager::mCurrentSelectGoodID() const
{
    if (mCurTab < 1 || mCurTab > kTabCount) return 0;
    int place = mSelected[static_cast<size_t>(mCurTab - 1)];
    if (place < 1 || place > kRowButtons[mCurTab - 1]) return 0;
    return ID_LIST[(mCurTab - 1) * 5 + place - 1];
}

// The selection as a 0-based place, or -1 for a bad tab. Unlike mCurrentSelectGoodID it does not
// check the place against the row's length.
int StoreManager::mCurrentSelectID() const
{
    if (mCurTab < 1 || mCurTab > kTabCount) return -1;
    return mSelected[static_cast<size_t>(mCurTab - 1)] - 1;
}

// A kind that is not sold here gives 0, the same as a good not owned; NextLevelPrice then refuses
// it by its kind.
int StoreManager::GoodLevel(int id)
{
    GameDataCenter* profile = GameDataCenter::getInstance();
    switch (KindOfGood(id)) {
    case EGoodKind::Weapon:
        return profile->getWeaponLevel(id);
    case EGoodKind::Item:
        return profile->getItemLevel(id);
    case EGoodKind::Ship:
        return profile->getShipLevel(id);
    case EGoodKind::Pet:
        return profile->getPetLevel(id);
    default:
        return 0;
    }
}

// The tab counts from 1 but the place from 0. Null comes back for a bad index, for a row left
// empty because Panel_Scroll is missing, and for a button whose file could not be read, so every
// caller has to test the result.
Node* StoreManager::ScrollBtn(int tab, int place) const
{
    if (tab < 1 || tab > kTabCount) return nullptr;
    const auto& row = mScrollBtns[static_cast<size_t>(tab - 1)];
    if (place < 0 || static_cast<size_t>(place) >= row.size()) return nullptr;
    return row[static_cast<size_t>(place)];
}

// ---------------------------------------------------------------- lifecycle

void StoreManager::OnOwnerEnter()
{
    // Entering again must not refill: that would retain a second set of panels and add the good
    // buttons to the scroll panel twice.
    if (mFilled) return;
    mFilled = true;
    ResourceManager::PreloadSkeletonsUI();
    FillWidgets();
    // Only the first tab's panel is attached. The others wait unparented until OnSelectTab swaps
    // them in.
    mCurInfoPanel = mInfoPanels[0];
    if (mCurInfoPanel && mGroupDesc) mGroupDesc->addChild(mCurInfoPanel);
    // Remembered so that the first tab change can switch this sprite to its "off" frame.
    mCurTabNode = findChildNode<engine::Sprite>("Tab_1");
    for (int t = 1; t <= kTabCount; ++t)
        if (Node* slot = mSlots[static_cast<size_t>(t - 1)])
            slot->setPosition(t == 1 ? kSlotShown : kSlotHidden);
    UpdateUI();
    if (Node* light = findChildNode("Sprite_Light")) {
        using namespace engine;
        // Two half turns of 5 seconds each make one full turn in 10 seconds, repeated for as long
        // as the node runs its actions.
        light->runAction(RepeatForever::create(
            Sequence::create({RotateBy::create(5.f, 180.f), RotateBy::create(5.f, 180.f)})));
    }
    UpdateSlotPanels();
    UpdateSelectDesc(true);
    CheckNewUnlockBubble();
}

void StoreManager::Start()
{
    ListenMessage();
    GlobalDialog::getInstance()->CheckShowTutorial(9);
}

// The cooldown may end slightly below zero, which is why it is tested with > 0 everywhere and
// never compared with zero exactly.
void StoreManager::Update(float dt)
{
    if (mTabCooldown > 0.f) mTabCooldown -= dt;
}

// Looks up the widgets and loads the three info panels. A missing widget leaves its member null
// and the store goes on without that part, so later code must keep its null tests.
void StoreManager::FillWidgets()
{
    fillSelfChildNode(mLabelGold, "Label_Gold");
    fillSelfChildNode(mLabelGem, "Label_Gem");
    mGroupDesc = findChildNode("Group_Desc");
    mScrollPanel = findChildNode("Panel_Scroll");
    mFullLevelGroup = findChildNode("Group_FullLevel");
    for (int t = 0; t < kTabCount; ++t) {
        mSlots[static_cast<size_t>(t)] = findChildNode(kSlotNames[t]);
        // The rest position is recorded before any animation has moved the tab; OnSelectTab puts
        // the sprite back there before each bounce.
        if (Node* tab = findChildNode(engine::format("Tab_%d", t + 1)))
            mTabRest[static_cast<size_t>(t)] = tab->getPosition();
        Node* panel = YmNodeReader::ReadNodeFromJson(kInfoPanelFiles[t]);
        if (panel) {
            // Panels go in and out of Group_Desc as tabs change. Without this reference a panel
            // would be destroyed when it is taken out, or before it was first shown.
            panel->retain();
            mInfoPanels[static_cast<size_t>(t)] = panel;
        } else {
            YM_LOG_WARN("menus", "store: info panel %s cannot be read", kInfoPanelFiles[t]);
        }
    }
    if (Node* icon = findChildNode("Group_Desc/Sprite_Icon")) mIconRest = icon->getPosition();
    if (!mGroupDesc) YM_LOG_WARN("menus", "store: no Group_Desc; goods cannot be described");
    // Needs mScrollPanel, which was looked up above.
    InitScrollBtns();
    UpdatePkgIcons();
}

void StoreManager::InitScrollBtns()
{
    // Place 1 is selected in every row, matching the marker put on each row's first button below.
    mSelected = {{1, 1, 1}};
    for (auto& row : mScrollBtns)
        row.clear();
    if (!mScrollPanel) {
        YM_LOG_WARN("menus", "store: no Panel_Scroll; the goods have no buttons");
        return;
    }
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (int t = 1; t <= kTabCount; ++t) {
        auto& row = mScrollBtns[static_cast<size_t>(t - 1)];
        for (int c = 0; c < kRowButtons[t - 1]; ++c) {
            Node* btn = YmNodeReader::ReadNodeFromJson(kScrollBtnFile);
            // A missing button keeps its place in the row, so places and goods stay paired.
            row.push_back(btn);
            if (!btn) {
                YM_LOG_WARN("menus", "store: %s cannot be read", kScrollBtnFile);
                continue;
            }
            // The open tab's row stands at x = 0 and the others wait at x = -500. The y values
            // step down by 90: 180, 90, 0, -90 and -180 for a row of five.
            btn->setPosition(t == 1 ? 0.f : -500.f, 180.f - 90.f * static_cast<float>(c));
            const int id = ID_LIST[(t - 1) * 5 + c];
            if (auto* icon = dynamic_cast<engine::Sprite*>(btn->getChildByName("Icon"))) {
                std::string name = ResourceManager::GetIconName(id);
                if (engine::SpriteFrame* frame = frames->getSpriteFrameByName(name)) {
                    icon->setSpriteFrame(frame);
                    // Scales the icon to 72 units high whatever its frame: a frame 144 high gets
                    // 0.5. A frame without height keeps the scale from the file, which avoids
                    // dividing by zero.
                    if (frame->getRect().size.height > 0) icon->setScale(72.f / frame->getRect().size.height);
                }
            }
            if (auto* bm = dynamic_cast<YmButtonMessage*>(btn->getComponent("YmButtonMessage"))) {
                bm->mTarget = mOwner;
                bm->mMessage = kSelectMessage;
                bm->mTrigger = "OnClick";
            }
            // The name carries the tab and the 1-based place, and the "OnSelect" handler in init
            // reads both back from it.
            btn->setName(engine::format("Select_%d_%d", t, c + 1));
            mScrollPanel->addChild(btn);
            // These calls find the button through ScrollBtn, so it must already be in its row.
            // They take the 0-based c, not the place written in the name.
            if (t == 1) UpdateWeaponScrollBtn(c);
            if (t == 2) UpdateItemScrollBtn(c);
            if (t == 3) UpdatePetScrollBtn(c);
        }
        // Hidden rows get their marker now too, so changing tabs never has to move one.
        if (!row.empty() && row[0]) AddSelectMarker(row[0]);
    }
}

// The name "ScrollBtnSelect" is how OnChangeSelect finds the marker again. An existing marker is
// not looked for, so the caller must remove it from the old button first.
void StoreManager::AddSelectMarker(Node* button)
{
    if (!button) return;
    skeleton::Armature* marker = YmUtils::BuildSkeletonArmature("UISelectEffect");
    if (!marker) {
        YM_LOG_WARN("menus", "store: armature UISelectEffect is missing; the selection has no marker");
        return;
    }
    marker->getAnimation()->play("Idle");
    marker->setPosition(116, 36);
    marker->setName("ScrollBtnSelect");
    marker->setScaleY(0.8f);
    button->addChild(marker);
}

// ---------------------------------------------------------------- messages

void StoreManager::OnYmButtonMessage(va_list args)
{
    // The arguments must be read in the order they were sent. Two statements fix that order;
    // inside one call the compiler could evaluate them either way round.
    const char* text = va_arg(args, const char*);
    Node* sender = va_arg(args, Node*);
    // "OnSelectSlot" and any other name: nothing.
    AnswerButtonMessage(text, sender);
}

// Something outside the store's own handlers may have changed the profile, so everything that
// depends on it is redrawn, without the text animation.
void StoreManager::OnUpdateUI(va_list)
{
    UpdateUI();
    UpdateSelectDesc(false);
    UpdatePkgIcons();
    UpdateScrollBtns();
    UpdateSlotPanels();
}

void StoreManager::OnPkgGranted(va_list args)
{
    if (va_arg(args, int) != Pkg_FullLevel) return;
    // The target is taken and cleared in one go, so another grant without a new press finds 0 and
    // raises nothing.
    const int target = mFullLevelTarget;
    mFullLevelTarget = 0;
    if (target <= 0) return;
    // Applied now, inside the grant: its save covers it, and leaving the store at once keeps it.
    GameDataCenter::getInstance()->UpgradeToFullLevel(target);
    HideFullLevelGroup();
    // Only the drawing waits. The member is already 0, so the callback carries its own copy of the
    // target; the description is drawn for whatever good is selected by then, and the button for
    // the good that was raised.
    YmUtils::Invoke(mOwner, 0.2f, [this, target]() {
        UpdateSelectDesc(false);
        RedrawGoodButton(target);
        UpdateSlotPanels();
        PlaySplash();
    });
}

// ---------------------------------------------------------------- tabs and selection

void StoreManager::OnSelectTab(int tab, Node* tabNode)
{
    if (tab < 1 || tab > kTabCount || tab == mCurTab || mTabCooldown > 0.f) return;
    // The old row and slot leave while mCurTab still names the old tab; it changes further down.
    HideScrollBtns(mCurTab);
    HideSlot(mCurTab);
    ShowScrollBtns(tab);
    ShowSlot(tab);
    // At 0.4 seconds this outlasts the 0.2-second wait before the info panel is swapped. In
    // between, mCurTab already names the new tab while the old panel and buttons are still on
    // screen.
    mTabCooldown = kTabCooldown;

    if (mCurTabNode) mCurTabNode->setSpriteFrame("StoreUI_Tab_Off");
    auto* pressed = dynamic_cast<engine::Sprite*>(tabNode);
    // Without a sprite as sender, the tab is looked up by its number.
    if (!pressed) pressed = findChildNode<engine::Sprite>(engine::format("Tab_%d", tab));
    mCurTabNode = pressed;
    if (pressed) {
        const Vec2 rest = mTabRest[static_cast<size_t>(tab - 1)];
        // Ends a bounce still running and starts from rest; otherwise the new one would begin from
        // a raised or squashed tab.
        pressed->stopAllActions();
        pressed->setPosition(rest);
        pressed->setSpriteFrame("StoreUI_Tab_On");
        YmTween::scaleToExt(pressed, 0.1f, engine::Size(1.f, 0.8f), 0.05f, engine::Size(1.f, 1.f));
        // Timed to follow the squash, which takes 0.1 + 0.05 seconds: the lift starts at 0.15 and
        // ends at 0.19, and the fall starts at 0.2 and ends at 0.25.
        YmTween::moveToDelay(pressed, 0.04f, rest + Vec2(0, 10), 0.15f);
        YmTween::moveToDelay(pressed, 0.05f, rest, 0.2f);
    }

    if (mGroupDesc) {
        mGroupDesc->stopAllActions();
        // Slides the group out to x = 900 in 0.2 seconds and back in another 0.2. The callback
        // below swaps the panel at the turning point, when the group is farthest from home.
        YmTween::moveToExt(mGroupDesc, 0.2f, Vec2(900, 0), 0.2f, kDescHome, false);
    }
    mCurTab = tab;
    YmUtils::Invoke(mOwner, 0.2f, [this]() {
        // Taken out without cleanup because the panel will be used again; the reference from
        // FillWidgets keeps it alive meanwhile.
        if (mCurInfoPanel) mCurInfoPanel->removeFromParentAndCleanup(false);
        mCurInfoPanel = mInfoPanels[static_cast<size_t>(mCurTab - 1)];
        if (mCurInfoPanel && mGroupDesc) mGroupDesc->addChild(mCurInfoPanel);
        UpdateSelectDesc(true);
    });

    GameDataCenter* profile = GameDataCenter::getInstance();
    // The weapon tab's flag is spent when the store opens; the items' and the pets' when their tab does.
    const bool flagged = tab == kShipTab || tab == kPetTab;
    const EGoodKind flagKind = tab == kShipTab ? EGoodKind::Item : EGoodKind::Pet;
    // The flag is cleared and the profile saved only when it was set, so ordinary tab changes
    // write nothing.
    if (flagged && profile->hasObjectTypeNewUnlock(flagKind)) {
        profile->setObjectTypeNewUnlock(flagKind, false);
        profile->SaveData();
    }
}

void StoreManager::OnChangeSelect(int place)
{
    if (mCurTab < 1 || mCurTab > kTabCount || place < 1 || place > kRowButtons[mCurTab - 1]) return;
    // A reference into mSelected, so the assignment below changes the open tab's stored choice.
    // Each tab keeps its own choice while another one is open.
    int& selected = mSelected[static_cast<size_t>(mCurTab - 1)];
    if (place == selected) return;
    // The marker is removed through the old place, so this must come before selected is
    // overwritten.
    if (Node* old = ScrollBtn(mCurTab, selected - 1)) old->removeChildByName("ScrollBtnSelect");
    AddSelectMarker(ScrollBtn(mCurTab, place - 1));
    selected = place;
    UpdateSelectDesc(true);
}

void StoreManager::ShowSlot(int tab)
{
    if (tab < 1 || tab > kTabCount) return;
    if (Node* slot = mSlots[static_cast<size_t>(tab - 1)]) YmTween::moveTo(slot, 0.3f, kSlotShown);
}

void StoreManager::HideSlot(int tab)
{
    if (tab < 1 || tab > kTabCount) return;
    if (Node* slot = mSlots[static_cast<size_t>(tab - 1)]) YmTween::moveTo(slot, 0.3f, kSlotHidden);
}

// Slides the row in from the left, keeping each button's height. Button i starts 0.05 * i seconds
// late, so the fifth starts 0.2 seconds after the first.
void StoreManager::ShowScrollBtns(int tab)
{
    if (tab < 1 || tab > kTabCount) return;
    const auto& row = mScrollBtns[static_cast<size_t>(tab - 1)];
    for (size_t i = 0; i < row.size(); ++i)
        if (Node* btn = row[i])
            YmTween::moveToDelay(btn, 0.3f, Vec2(0, btn->getPositionY()), 0.05f * static_cast<float>(i));
}

void StoreManager::HideScrollBtns(int tab)
{
    if (tab < 1 || tab > kTabCount) return;
    const auto& row = mScrollBtns[static_cast<size_t>(tab - 1)];
    for (size_t i = 0; i < row.size(); ++i)
        if (Node* btn = row[i])
            YmTween::moveToDelay(btn, 0.3f, Vec2(-500, btn->getPositionY()), 0.05f * static_cast<float>(i));
}

void StoreManager::ShowFullLevelGroup()
{
    if (mFullLevelGroup) mFullLevelGroup->setPosition(0, 0);
}

// The group is parked far outside the screen rather than made invisible; ShowFullLevelGroup brings
// it back to (0, 0).
void StoreManager::HideFullLevelGroup()
{
    if (mFullLevelGroup) mFullLevelGroup->setPosition(9999, 9999);
}

// ---------------------------------------------------------------- purchases and choices

bool StoreManager::NextLevelPrice(int id, int level, int& type, int& value)
{
    // Both outputs are cleared first, so a failed lookup leaves 0 and 0. ValidPrice rejects that
    // pair, and a button drawn from it comes out disabled.
    type = value = 0;
    // Level 0 asks for the unlock price, held by the level 1 record; level 9 asks for level 10;
    // level 10 and above have no next price.
    if (level < 0 || level >= kFullLevel) return false;
    switch (KindOfGood(id)) {
    case EGoodKind::Weapon: {
        TBWeapon* next = TableManager::GetWeapon(id, level + 1);
        TSWeapon* store = next ? next->getStoreWeapon() : nullptr;
        if (!store) return false;
        type = store->mPriceType();
        value = store->mPriceValue();
        return true;
    }
    case EGoodKind::Item: {
        TItem* next = TableManager::GetItem(id, level + 1);
        TSItem* store = next ? next->getStoreItem() : nullptr;
        if (!store) return false;
        // Items have two prices: this one raises the level, while mPriceValue, used in
        // OnBuySelectItem, buys one more piece.
        type = store->mLvupPriceType();
        value = store->mLvupPriceValue();
        return true;
    }
    case EGoodKind::Ship: {
        TBBoat* next = TableManager::GetBoat(id, level + 1);
        TSBoat* store = next ? next->getStoreBoat() : nullptr;
        if (!store) return false;
        type = store->mPriceType();
        value = store->mPriceValue();
        return true;
    }
    case EGoodKind::Pet: {
        TSPet* next = TableManager::GetStorePet(id, level + 1);
        if (!next) return false;
        type = next->mPriceType();
        value = next->mPriceValue();
        return true;
    }
    default:
        return false;
    }
}

void StoreManager::OnUpgradeSelectGood()
{
    // During a tab change the buttons on screen belong to the old good: nothing is bought.
    if (mTabCooldown > 0.f) return;
    const int id = mCurrentSelectGoodID();
    const int level = GoodLevel(id);
    int type = 0, value = 0;
    // The price is the selected good's own, read now: never a price set for another good.
    if (!NextLevelPrice(id, level, type, value)) return;
    // The charge is made by adding -value, so a zero price would give the good away and a negative
    // one would add money on top.
    if (!ValidPrice(type, value)) {
        YM_LOG_WARN("menus", "store: good %d level %d has price type %d value %d; not sold", id, level + 1,
                    type, value);
        return;
    }
    SetUpgradePrice(type, value);
    GameDataCenter* profile = GameDataCenter::getInstance();
    // The level rises only after the charge has gone through. When it fails, nothing has been
    // changed or saved, and the shop opens for the missing currency.
    if (!profile->addPrice(type, -value)) {
        GlobalDialog::getInstance()->ShowShopPkg(type);
        return;
    }
    switch (KindOfGood(id)) {
    case EGoodKind::Weapon:
        profile->addWeaponLevel(id, 1);
        break;
    case EGoodKind::Item:
        profile->addItemLevel(id, 1);
        break;
    case EGoodKind::Ship:
        profile->addShipLevel(id, 1);
        break;
    case EGoodKind::Pet:
        profile->addPetLevel(id, 1);
        break;
    default:
        break;
    }
    // One save covers both the charge and the new level, so it has to follow both.
    profile->SaveData();
    UpdateSelectDesc(true);
    if (KindOfGood(id) != EGoodKind::Ship) RedrawGoodButton(id);
    UpdateSlotPanels();
    UpdateUI();
    PlaySplash();
}

void StoreManager::OnBuySelectItem()
{
    if (mTabCooldown > 0.f) return;
    const int id = mCurrentSelectGoodID();
    if (KindOfGood(id) != EGoodKind::Item) return;
    GameDataCenter* profile = GameDataCenter::getInstance();
    const int level = profile->getItemLevel(id);
    if (level <= 0) return; // a locked item is unlocked, not bought
    // One more item costs what its button shows: the store record of its current level (the top
    // record for a level past the table).
    TSItem* store = nullptr;
    // Starts at the item's level, capped at 10, and steps down until a store record turns up:
    // level 12 starts at 10, and a gap at 10 falls back to 9.
    for (int l = level > kFullLevel ? kFullLevel : level; l >= 1 && !store; --l)
        if (TItem* item = TableManager::GetItem(id, l)) store = item->getStoreItem();
    if (!store) return;
    const int type = store->mPriceType(), value = store->mPriceValue();
    if (!ValidPrice(type, value)) {
        YM_LOG_WARN("menus", "store: item %d has price type %d value %d; not sold", id, type, value);
        return;
    }
    SetBuyPrice(type, value);
    if (!profile->addPrice(type, -value)) {
        GlobalDialog::getInstance()->ShowShopPkg(type);
        return;
    }
    profile->addItemCount(id, 1);
    profile->SaveData();
    RedrawGoodButton(id);
    UpdateSlotPanels();
    UpdateUI();
}

void StoreManager::OnSetDefaultWeapon()
{
    const int id = mCurrentSelectGoodID();
    GameDataCenter* profile = GameDataCenter::getInstance();
    // Only an owned weapon, whoever sends the message.
    if (KindOfGood(id) != EGoodKind::Weapon || profile->getWeaponLevel(id) <= 0) return;
    // Kept so that the old weapon's button can be redrawn without its tick.
    const int old = profile->getDefaultWeapon();
    if (old == id) return;
    profile->setDefaultWeapon(id);
    UpdateSelectDesc(false);
    RedrawGoodButton(old);
    RedrawGoodButton(id);
    profile->SaveData();
}

void StoreManager::OnEnquip()
{
    const int id = mCurrentSelectGoodID();
    GameDataCenter* profile = GameDataCenter::getInstance();
    switch (KindOfGood(id)) {
    case EGoodKind::Weapon: {
        if (profile->getWeaponLevel(id) <= 0 || profile->isWeaponEnquip(id)) return;
        const int slot = profile->getEmptyWeaponSlot();
        if (slot < 0) {
            // With every slot taken, the unlock dialog opens only while there are fewer than four
            // slots; with four, the press does nothing.
            if (profile->getWeaponSlotCount() < 4) GlobalDialog::getInstance()->ShowUnlockSlotUI(true);
            return;
        }
        profile->setEnquipWeapon(slot, id);
        break;
    }
    case EGoodKind::Pet: {
        if (profile->getPetLevel(id) <= 0) return;
        const int old = profile->getPetEnquip();
        if (old == id) return;
        profile->setPetEnquip(id);
        // Only one pet is carried, so the old one loses its tick here. When none was carried, old
        // is -1, which is in no row and is ignored.
        RedrawGoodButton(old);
        break;
    }
    default:
        return;
    }
    UpdateSelectDesc(false);
    RedrawGoodButton(id);
    UpdateSlotPanels();
    profile->SaveData();
}

void StoreManager::OnUnEnquip()
{
    const int id = mCurrentSelectGoodID();
    GameDataCenter* profile = GameDataCenter::getInstance();
    switch (KindOfGood(id)) {
    case EGoodKind::Weapon: {
        const int slot = profile->getSlotByWeapon(id);
        if (slot < 0) return;
        // An emptied weapon slot holds 0, while having no pet is stored as -1 below.
        profile->setEnquipWeapon(slot, 0);
        break;
    }
    case EGoodKind::Pet:
        if (profile->getPetEnquip() != id) return;
        profile->setPetEnquip(-1);
        break;
    default:
        return;
    }
    UpdateSelectDesc(false);
    RedrawGoodButton(id);
    UpdateSlotPanels();
    profile->SaveData();
}

// Works on the box pressed in the slot panel, which need not be the selected good. The weapon row
// comes first in ID_LIST, so place - 1 is the index as it stands.
void StoreManager::OnUnTickWeapon(int place)
{
    if (place < 1 || place > kRowButtons[0]) return;
    const int id = ID_LIST[place - 1];
    if (id == 101) return; // the base weapon always rides along
    GameDataCenter* profile = GameDataCenter::getInstance();
    const int slot = profile->getSlotByWeapon(id);
    if (slot < 0) return;
    profile->setEnquipWeapon(slot, 0);
    // With a weapon selected, the description shows an equip or unequip button that may now be out
    // of date. On the other tabs it has nothing to do with weapon slots.
    if (KindOfGood(mCurrentSelectGoodID()) == EGoodKind::Weapon) UpdateSelectDesc(false);
    UpdateWeaponScrollBtn(place - 1);
    UpdateSlotPanels();
}

void StoreManager::OnTakeFullLevel()
{
    if (mTabCooldown > 0.f) return;
    const int id = mCurrentSelectGoodID();
    const int level = GoodLevel(id);
    int type = 0, value = 0;
    // Offered only for an owned good below the top level; a second press after the raise does nothing.
    if ((level <= 0 && KindOfGood(id) != EGoodKind::Ship) || !NextLevelPrice(id, level, type, value)) return;
    // Noted before the request, so a grant answered inside the call finds it. The grant uses this
    // id even if the player has selected another good by then.
    mFullLevelTarget = id;
    PlatformManager::GrantPkg(Pkg_FullLevel);
}

void StoreManager::OnHome()
{
    // A second press before the scene is gone would pop or load once more.
    if (mLeaving) return;
    mLeaving = true;
    SceneManager* scenes = SceneManager::getInstance();
    if (!scenes->mSceneStack.empty() && scenes->mSceneStack.back() == ESceneName::Battle) {
        // Opened from a battle's result: the battle is over, so home is the map.
        scenes->mSceneStack.pop_back();
        scenes->LoadScene(ESceneName::Map);
    } else if (scenes->mSceneStack.empty()) {
        scenes->LoadScene(ESceneName::Map);
    } else {
        scenes->PopScene();
    }
}

void StoreManager::PlaySplash()
{
    Node* icon = findChildNode("Group_Desc/Sprite_Icon");
    if (!icon || !icon->getParent() || !mOwner) return;
    // The splash is a child of mOwner, not of the description group, so the icon's position goes
    // from its parent's space to world space and then into the owner's.
    Vec2 at = mOwner->convertToNodeSpace(icon->getParent()->convertToWorldSpace(icon->getPosition())) +
              Vec2(150, -80);
    if (skeleton::Armature* splash = YmUtils::CreateOnceSkeletonAnimation(at, "UIEffect", "Splash"))
        mOwner->addChild(splash, 20);
    else
        YM_LOG_WARN("menus", "store: armature UIEffect (Splash) is missing");
}
