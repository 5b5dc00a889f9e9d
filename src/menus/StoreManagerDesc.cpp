// The store's drawing: the description of the selected good with its action
// buttons, the good buttons' states, the slot panels, the package icons and
// the new-unlock bubbles.
#include <cstdio>

#include "data/GameDataCenter.h"
#include "data/GoodKind.h"
#include "data/StringTable.h"
#include "data/TableCodes.h"
#include "data/TableManager.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/resources/SpriteFrameCache.h"
#include "engine/skeleton/Armature.h"
#include "framework/ResourceManager.h"
#include "framework/YmButtonMessage.h"
#include "framework/YmButtonScale.h"
#include "framework/YmNodeReader.h"
#include "framework/YmTween.h"
#include "framework/YmUtils.h"
#include "menus/NameNumber.h"
#include "menus/PackageIcon.h"
#include "menus/StoreManager.h"

using engine::Node;
using engine::Vec2;

namespace {

// Used both for goods not owned in the list and for goods not carried in the slot panels;
// kDisabledTint below is for action buttons.
const engine::Color3B kLockedTint(148, 146, 145);
const engine::Color3B kDisabledTint(150, 150, 150);
const char* const kTitleFrames[StoreManager::kTabCount] = {"StoreUI_Title_Weapon", "StoreUI_Title_Plane",
                                                           "StoreUI_Title_Pet"};
// Indexed by the place given to SetBuyBtn: 0 is on the left, 1 on the right and 2 below, between
// them.
const Vec2 kActionPlaces[3] = {Vec2(-140, -120), Vec2(160, -120), Vec2(6, -210)};

// Returns a string by value, so a c_str() taken from it inside a format call stays valid until
// that whole statement ends.
std::string Text(const char* key)
{
    return StringTable::GetString(key);
}

// A null parent, a missing child or a child that is not a label is skipped silently, so a panel
// may lack some of the labels its callers fill.
void SetLabel(Node* parent, const std::string& name, const std::string& text)
{
    if (!parent) return;
    if (auto* label = dynamic_cast<engine::Label*>(parent->getChildByPath("//" + name)))
        label->setString(text);
}

// The record at the highest level not above level that exists (level 1 at least): a good raised past
// the table's top by repeated grants shows its top record.
template <class T, class F> T* AtOrBelow(F lookup, int id, int level)
{
    // Level 13 starts at 10; if level 7 has no record, level 6 is tried next. The first record
    // found wins.
    for (int l = level > StoreManager::kFullLevel ? StoreManager::kFullLevel : level; l >= 1; --l)
        if (T* r = lookup(id, l)) return r;
    // A good not owned shows its level 1 record. For an owned good, null means the loop found no
    // record from its level down to 1.
    return level < 1 ? lookup(id, 1) : nullptr;
}

// The level-(level + 1) record, none at the top level.
template <class T, class F> T* Next(F lookup, int id, int level)
{
    // Level 9 looks up level 10; level 10 and negative levels give null without a lookup.
    return level >= 0 && level < StoreManager::kFullLevel ? lookup(id, level + 1) : nullptr;
}

// A missing record gives empty text, which blanks the label instead of leaving the previous good's
// words on it.
std::string Cell(const OOFormValue* record, const char* column)
{
    return record ? record->_string(column) : std::string();
}

} // namespace

std::string StoreManager::FormatArgDesc(const std::string& format, const std::string& text, int value)
{
    // Accept exactly "%s" then "%d", with any number of "%%"; anything else would read arguments
    // that are not there, so the text is shown as it stands.
    int seen = 0; // 0: none, 1: %s, 2: %s then %d
    // The first pass only checks. "Heal %s%d%%" takes seen from 0 to 1 to 2 and skips the "%%", so
    // it is accepted; "%d" alone, "%d%s" or a "%" at the very end returns the text unchanged.
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        if (i + 1 >= format.size()) return format;
        char c = format[i + 1];
        if (c == '%') {
            ++i;
        } else if (c == 's' && seen == 0) {
            seen = 1;
            ++i;
        } else if (c == 'd' && seen == 1) {
            seen = 2;
            ++i;
        } else {
            return format;
        }
    }
    // Catches text with no placeholder, or with "%s" but no "%d". It goes back as it is, so any
    // "%%" in it stays doubled.
    if (seen != 2) return format;
    std::string out;
    bool textDone = false;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        // Stepping past the percent sign stays inside the text because the first pass refused one
        // at the end. With "+" and 15, "Heal %s%d%%" becomes "Heal +15%".
        char c = format[++i];
        if (c == '%')
            out += '%';
        else if (c == 's' && !textDone) {
            out += text;
            textDone = true;
        } else
            out += engine::format("%d", value);
    }
    return out;
}

void StoreManager::UpdateUI()
{
    GameDataCenter* profile = GameDataCenter::getInstance();
    if (mLabelGold) mLabelGold->setString(engine::format("%d", profile->getGold()));
    if (mLabelGem) mLabelGem->setString(engine::format("%d", profile->getGem()));
}

// Records the price last shown or about to be charged. OnUpgradeSelectGood reads the tables again
// before a purchase instead of relying on this pair.
void StoreManager::SetUpgradePrice(int type, int value)
{
    mUpgradePriceType = type;
    mUpgradePrice = value;
}

void StoreManager::SetBuyPrice(int type, int value)
{
    mBuyPriceType = type;
    mBuyPrice = value;
}

// ---------------------------------------------------------------- action buttons

void StoreManager::SetBuyBtn(int place, int type, const std::string& text, const std::string& message,
                             bool disabled, int price, int priceType)
{
    if (place < 0 || place > 2) return;
    // A reference to the array entry, so clearing or replacing slot below updates mActionBtns
    // itself.
    Node*& slot = mActionBtns[static_cast<size_t>(place)];
    // The kind of the button in place is read from its node's name. The same kind is reused with
    // new texts; another kind is removed and built anew. Type 0 matches no name, so it always
    // removes.
    if (slot && NameNumber(slot->getName(), 1, 1, 3) != type) {
        slot->removeFromParent();
        slot = nullptr;
    }
    // Type 0 ends here, with its place already emptied above.
    if (type < 1 || type > 3) return;
    if (!slot) {
        if (!mGroupDesc) return;
        std::string file = engine::format("Jsons/Store/BtnType_%d.json", type);
        slot = YmNodeReader::ReadNodeFromJson(file);
        if (!slot) {
            YM_LOG_WARN("menus", "store: action button %s cannot be read", file.c_str());
            return;
        }
        mGroupDesc->addChild(slot, 5);
        // Lets the tint set at the end reach the button's label and sprites, not just the root
        // node.
        slot->setCascadeColorEnabled(true);
    }
    slot->setPosition(kActionPlaces[place]);
    // The text argument is a string table key, not the words to show.
    SetLabel(slot, "Label_Text", StringTable::GetString(text));
    if (type == 1) {
        SetLabel(slot, "Label_BuyPrice", engine::format("%d", price));
        if (Node* old = slot->getChildByPath("//Sprite_PriceType")) {
            // A nine-slice sprite keeps its frame, so the mark is a new one in the old one's place.
            const bool gems = priceType == Price_Gem;
            engine::Scale9Sprite* mark = engine::Scale9Sprite::createWithSpriteFrameName(
                gems ? "Global_Gem" : "Global_Gold",
                gems ? engine::Rect(0, 0, 38, 34) : engine::Rect(0, 0, 46, 44));
            if (mark && old->getParent()) {
                mark->setPreferredSize(engine::Size(26, 29));
                // Anchor, position, parent and depth are copied before the old mark is removed,
                // since removal cuts it from its parent and may destroy it. The new mark takes the
                // same name so the next call finds it.
                mark->setAnchorPoint(old->getAnchorPoint());
                mark->setPosition(old->getPosition());
                mark->setName("Sprite_PriceType");
                Node* parent = old->getParent();
                int z = old->getLocalZOrder();
                old->removeFromParent();
                parent->addChild(mark, z);
            }
        }
    }
    slot->setColor(disabled ? kDisabledTint : engine::Color3B(255, 255, 255));
    // A disabled button neither scales when pressed nor carries a message. The component is set on
    // every call because the same node may be enabled for the next good.
    if (auto* scale = dynamic_cast<YmButtonScale*>(slot->getComponent("YmButtonScale")))
        scale->setEnabled(!disabled);
    if (auto* bm = dynamic_cast<YmButtonMessage*>(slot->getComponent("YmButtonMessage"))) {
        bm->mTarget = mOwner;
        bm->mMessage = disabled ? std::string() : message;
        bm->mTrigger = "OnClick";
    }
}

// Place 1 of an owned good: the upgrade with its price, or the disabled top level; and the full-level
// offer beside it.
void StoreManager::SetUpgradeButton(int id, int level, bool owned)
{
    int type = 0, value = 0;
    if (!owned) {
        // For a good not owned, the price of level 1 is recorded, but place 1 only shows the lock.
        // The unlock button itself stands at place 0, drawn by the caller.
        NextLevelPrice(id, 0, type, value);
        SetUpgradePrice(type, value);
        SetBuyBtn(1, 2, "Store_Lock", "", true, 0, 0);
        HideFullLevelGroup();
        return;
    }
    // At level 9 this offers level 10. At level 10, or where the next record is missing, the
    // disabled "full level" button takes its place and the offer is hidden.
    if (NextLevelPrice(id, level, type, value)) {
        SetUpgradePrice(type, value);
        // A price that ValidPrice rejects leaves the button visible but disabled, in line with the
        // purchase, which refuses it too.
        SetBuyBtn(1, 1, "Store_Upgrade", "BuyLevelUp", !ValidPrice(type, value), value, type);
        ShowFullLevelGroup();
    } else {
        SetUpgradePrice(0, 0);
        SetBuyBtn(1, 2, "Store_FullLevel", "", true, 0, 0);
        HideFullLevelGroup();
    }
}

// ---------------------------------------------------------------- description

void StoreManager::UpdateSelectDesc(bool animate)
{
    // Draws what all kinds share, the icon and the title, then hands over to the method for the
    // good's kind, which sets the buttons, texts and name. With no valid selection or no
    // description group, nothing changes.
    const int id = mCurrentSelectGoodID();
    if (id <= 0 || !mGroupDesc) return;
    if (auto* icon = dynamic_cast<engine::Sprite*>(mGroupDesc->getChildByPath("//Sprite_Icon"))) {
        engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(ResourceManager::GetIconName(id));
        if (frame) {
            icon->setSpriteFrame(frame);
            float w = frame->getRect().size.width;
            // Fits the icon to 120 units wide: a frame 240 wide gets 0.5. The ship keeps its own
            // size, and so does a frame without width, which avoids dividing by zero.
            icon->setScale(id == 301 || w <= 0.f ? 1.f : 120.f / w);
        }
        // A quick second redraw may catch the icon in mid-bounce; stopping it and going back to
        // mIconRest keeps it from drifting upwards.
        icon->stopAllActions();
        icon->setPosition(mIconRest);
        YmTween::moveToExt(icon, 0.1f, mIconRest + Vec2(0, 15), 0.05f, mIconRest, false);
    }
    // A valid id above means mCurTab is from 1 to 3, so the index is in range.
    if (auto* title = dynamic_cast<engine::Sprite*>(mGroupDesc->getChildByPath("//Sprite_Type_Name")))
        title->setSpriteFrame(kTitleFrames[mCurTab - 1]);
    switch (KindOfGood(id)) {
    case EGoodKind::Weapon:
        UpdateSelectDescWeapon(id, animate);
        break;
    case EGoodKind::Item:
        UpdateSelectDescItem(id, animate);
        break;
    case EGoodKind::Ship:
        UpdateSelectDescShip(id, animate);
        break;
    case EGoodKind::Pet:
        UpdateSelectDescPet(id, animate);
        break;
    default:
        break;
    }
}

void StoreManager::SetInfoTexts(bool animate, const std::vector<std::string>& lines, int level)
{
    Node* panel = mCurInfoPanel;
    if (!panel) return;
    // Limits the shown level to 0 to 10, so a profile level of 12 still reads "Lv:10/10".
    const int shown = level < 0 ? 0 : level > kFullLevel ? kFullLevel : level;
    // Each call takes a new number, with or without animation. If a second redraw comes within 0.1
    // seconds, the first callback finds its number outdated and leaves the newer texts alone.
    const unsigned generation = ++mDescGeneration;
    // Captures the lines by value, since it may run after the caller's vector is gone. The panel
    // test covers a tab change in the meantime.
    auto apply = [this, panel, lines, shown, generation]() {
        // A newer redraw has already set the texts.
        if (generation != mDescGeneration || panel != mCurInfoPanel) return;
        for (size_t i = 0; i < lines.size(); ++i)
            SetLabel(panel, engine::format("Label_Info_%d", static_cast<int>(i) + 1), lines[i]);
        SetLabel(panel, "Label_Level", engine::format("Lv:%d/10", shown));
        if (auto* bar = dynamic_cast<engine::Scale9Sprite*>(panel->getChildByPath("//Bar_HP"))) {
            // Each level adds 19 units: level 7 gives 133 and level 10 gives 190. At level 0 the
            // bar is hidden instead of being drawn without width.
            bar->setPreferredSize(engine::Size(19.f * static_cast<float>(shown), 24));
            bar->setVisible(shown > 0);
        }
    };
    if (!animate) {
        apply();
        return;
    }
    for (size_t i = 0; i < lines.size(); ++i)
        if (Node* label = panel->getChildByPath(engine::format("//Label_Info_%d", static_cast<int>(i) + 1))) {
            label->stopAllActions();
            // Flattens each line in 0.1 seconds and opens it again in 0.15; the callback below is
            // timed for the moment between the two.
            YmTween::scaleToExt(label, 0.1f, engine::Size(1.f, 0.f), 0.15f, engine::Size(1.f, 1.f));
        }
    // The texts change while the labels are flat.
    YmUtils::Invoke(mOwner, 0.1f, apply);
}

void StoreManager::UpdateSelectDescWeapon(int id, bool animate)
{
    GameDataCenter* profile = GameDataCenter::getInstance();
    const int level = profile->getWeaponLevel(id);
    const bool owned = level > 0;
    // Wraps the table lookup so that AtOrBelow and Next can call it with just an id and a level.
    auto get = [](int i, int l) { return TableManager::GetWeapon(i, l); };
    TBWeapon* first = get(id, 1);
    TBWeapon* cur = AtOrBelow<TBWeapon>(get, id, level);
    TBWeapon* next = owned ? Next<TBWeapon>(get, id, level) : nullptr;
    if (!first || !cur) YM_LOG_WARN("menus", "store: weapon %d has no record", id);

    // An owned weapon gets the default button on the left and equip or unequip below. One not
    // owned gets the unlock price on the left, and the button below is removed.
    if (owned) {
        const bool isDefault = profile->getDefaultWeapon() == id;
        // The current default weapon keeps the button, but disabled and without a message, as
        // there is nothing left to choose.
        SetBuyBtn(0, 2, "Store_DefaultWeapon", isDefault ? "" : "SetDefaultWeapon", isDefault, 0, 0);
        const bool inSlot = profile->isWeaponEnquip(id);
        SetBuyBtn(2, 3, inSlot ? "Store_UnEnquip" : "Store_Enquip", inSlot ? "UnEnquip" : "Enquip", false, 0,
                  0);
    } else {
        int type = 0, value = 0;
        NextLevelPrice(id, 0, type, value);
        SetBuyBtn(0, 1, "Store_Unlock", "BuyUnlock", !ValidPrice(type, value), value, type);
        SetBuyBtn(2, 0, "", "", false, 0, 0);
    }
    SetUpgradeButton(id, level, owned);

    std::vector<std::string> lines(3);
    // An owned weapon below the top level previews the next record: at level 3 the figures come
    // from level 4 with a "+" in front, printed as they are, not as a difference. Otherwise the
    // current record is shown plain.
    TBWeapon* shown = next ? next : cur;
    const char* plus = next ? "+" : "";
    // Without a record the three lines stay empty, which clears what the previous weapon left on
    // the shared panel.
    if (shown) {
        lines[0] = engine::format("%s %s%d", Text("Store_WeaponInfo_1").c_str(), plus, shown->mAttack());
        // A bullet count of -1 is shown as the Text_Max words instead of a number.
        if (shown->mMaxBulletCount() == -1)
            lines[1] = engine::format("%s  %s", Text("Store_WeaponInfo_2").c_str(), Text("Text_Max").c_str());
        else
            lines[1] =
                engine::format("%s %s%d", Text("Store_WeaponInfo_2").c_str(), plus, shown->mMaxBulletCount());
        // The table holds a fraction: 0.25 becomes 25%. The cast drops anything after the decimal
        // point.
        lines[2] = engine::format("%s %s%d%%", Text("Store_WeaponInfo_3").c_str(), plus,
                                  static_cast<int>(shown->mCritical() * 100.f));
    }
    SetInfoTexts(animate, lines, level);
    // The name comes from the level 1 record whatever the weapon's level.
    SetLabel(mGroupDesc, "Label_Name", Cell(first ? first->getStoreWeapon() : nullptr, "mName"));
}

void StoreManager::UpdateSelectDescPet(int id, bool animate)
{
    GameDataCenter* profile = GameDataCenter::getInstance();
    const int level = profile->getPetLevel(id);
    const bool owned = level > 0;
    auto get = [](int i, int l) { return TableManager::GetStorePet(i, l); };
    TSPet* first = get(id, 1);
    TSPet* cur = AtOrBelow<TSPet>(get, id, level);
    TSPet* next = owned ? Next<TSPet>(get, id, level) : nullptr;
    if (!first || !cur) YM_LOG_WARN("menus", "store: pet %d has no record", id);

    // Pets have no default choice, so place 0 holds the equip toggle when owned and the unlock
    // when not; place 2 is always cleared.
    if (owned) {
        const bool equipped = profile->getPetEnquip() == id;
        SetBuyBtn(0, 2, equipped ? "Store_UnEnquip" : "Store_Enquip", equipped ? "UnEnquip" : "Enquip", false,
                  0, 0);
    } else {
        int type = 0, value = 0;
        NextLevelPrice(id, 0, type, value);
        SetBuyBtn(0, 1, "Store_Unlock", "BuyUnlock", !ValidPrice(type, value), value, type);
    }
    SetBuyBtn(2, 0, "", "", false, 0, 0);
    SetUpgradeButton(id, level, owned);

    std::vector<std::string> lines(2);
    // The store record leads to the battle record, which holds the figures. A store record without
    // one leaves the lines empty.
    TSPet* shownStore = next ? next : cur;
    TBPet* shown = shownStore ? shownStore->getBattlePet() : nullptr;
    const char* plus = next ? "+" : "";
    if (shown) {
        lines[0] = engine::format("%s %s%d", Text("Store_PetInfo_1").c_str(), plus, shown->mAttack());
        lines[1] = engine::format("%s %s%.1f", Text("Store_PetInfo_2").c_str(), plus, shown->mAttackRate());
    }
    SetInfoTexts(animate, lines, level);
    SetLabel(mGroupDesc, "Label_Name", Cell(first, "mName"));
}

void StoreManager::UpdateSelectDescShip(int id, bool animate)
{
    const int level = GameDataCenter::getInstance()->getShipLevel(id);
    auto get = [](int i, int l) { return TableManager::GetBoat(i, l); };
    TBBoat* first = get(id, 1);
    TBBoat* cur = AtOrBelow<TBBoat>(get, id, level);
    // The ship has no unlock: at level 0 the upgrade buys level 1.
    TBBoat* next = Next<TBBoat>(get, id, level);
    if (!first || !cur) YM_LOG_WARN("menus", "store: ship %d has no record", id);

    SetBuyBtn(0, 0, "", "", false, 0, 0);
    SetBuyBtn(2, 0, "", "", false, 0, 0);
    // Passed as owned at every level, so at level 0 the ship shows an upgrade to level 1 instead
    // of a lock.
    SetUpgradeButton(id, level, true);

    std::vector<std::string> lines(2);
    // At level 0, AtOrBelow has put the level 1 record in cur, so its HP is shown plain. From
    // level 1 on, the next level's HP is shown with a "+", and at the top level the current HP.
    if (next && level > 0)
        lines[0] = engine::format("HP: +%d", next->mHP());
    else if (cur)
        lines[0] = engine::format("HP: %d", cur->mHP());
    TSBoat* store = first ? first->getStoreBoat() : nullptr;
    lines[1] = Cell(store, "mDesc");
    SetInfoTexts(animate, lines, level);
    SetLabel(mGroupDesc, "Label_Name", Cell(store, "mName"));
}

void StoreManager::UpdateSelectDescItem(int id, bool animate)
{
    const int level = GameDataCenter::getInstance()->getItemLevel(id);
    const bool owned = level > 0;
    auto get = [](int i, int l) { return TableManager::GetItem(i, l); };
    TItem* first = get(id, 1);
    TItem* cur = AtOrBelow<TItem>(get, id, level);
    TItem* next = owned ? Next<TItem>(get, id, level) : nullptr;
    TSItem* firstStore = first ? first->getStoreItem() : nullptr;
    if (!first || !cur) YM_LOG_WARN("menus", "store: item %d has no record", id);

    // An owned item has two purchases side by side: one more piece at the current level's price on
    // the left, and the next level at the level-up price on the right.
    if (owned) {
        TSItem* curStore = cur ? cur->getStoreItem() : nullptr;
        const int type = curStore ? curStore->mPriceType() : 0,
                  value = curStore ? curStore->mPriceValue() : 0;
        SetBuyPrice(type, value);
        SetBuyBtn(0, 1, "Store_Buy", "BuyItemCount", !ValidPrice(type, value), value, type);
    } else {
        int type = 0, value = 0;
        NextLevelPrice(id, 0, type, value);
        SetBuyBtn(0, 1, "Store_Unlock", "BuyUnlock", !ValidPrice(type, value), value, type);
    }
    SetBuyBtn(2, 0, "", "", false, 0, 0);
    SetUpgradeButton(id, level, owned);

    std::vector<std::string> lines(2);
    // The sentence comes from the level 1 record and only the number from the level shown, so the
    // wording stays the same as the item grows.
    const std::string format = firstStore ? firstStore->mArgDesc() : std::string();
    if (next)
        lines[0] = FormatArgDesc(format, "+", static_cast<int>(next->mTargetArg()));
    else if (cur)
        lines[0] = FormatArgDesc(format, "", static_cast<int>(cur->mTargetArg()));
    lines[1] = Cell(firstStore, "mDesc");
    SetInfoTexts(animate, lines, level);
    SetLabel(mGroupDesc, "Label_Name", Cell(firstStore, "mName"));
}

// ---------------------------------------------------------------- good buttons

namespace {

// Can be run again on the same button: the lock is added only when there is none, and an owned
// good gets its full colours back each time.
void DrawOwned(Node* btn, bool owned)
{
    Node* icon = btn->getChildByName("Icon");
    if (owned) {
        btn->removeChildByName("Locker");
        btn->setColor(engine::Color3B(255, 255, 255));
        if (icon) icon->setColor(engine::Color3B(255, 255, 255));
        return;
    }
    btn->setColor(kLockedTint);
    if (icon) icon->setColor(kLockedTint);
    if (!btn->getChildByName("Locker"))
        if (engine::Sprite* locker = engine::Sprite::createWithSpriteFrameName("Global_Locker")) {
            locker->setPosition(100, 25);
            btn->addChild(locker, 3, std::string("Locker"));
        }
}

void DrawTick(Node* btn, bool marked)
{
    Node* tick = btn->getChildByName("Tick");
    // Acts only when the state changes, so redrawing a button that already has its tick does not
    // play the pop again.
    if (marked && !tick) {
        if (engine::Sprite* t = engine::Sprite::createWithSpriteFrameName("StoreUI_Desc_Determine")) {
            t->setPosition(205, 25);
            btn->addChild(t, 3, std::string("Tick"));
            YmTween::scaleToExt(t, 0.15f, 1.2f, 0.1f, 1.f, false);
        }
    } else if (!marked && tick) {
        // Renamed at once: a mark given back while this one shrinks gets a tick of its own.
        tick->setName("TickLeaving");
        // Stops the growing animation if the tick is still appearing, so that it does not work
        // against the shrinking one.
        tick->stopAllActions();
        YmTween::scaleToExt(tick, 0.15f, 1.2f, 0.1f, 0.f, false);
        // The 0.25 seconds are the sum of the two scale steps, 0.15 and 0.1, so the tick goes once
        // it has shrunk to nothing.
        YmUtils::Invoke(tick, 0.25f, [tick]() { tick->removeFromParent(); });
    }
}

} // namespace

void StoreManager::UpdateWeaponScrollBtn(int place)
{
    Node* btn = ScrollBtn(1, place);
    // The place counts from 0 here. One out of range gives id 0 and the call ends without drawing.
    const int id = place >= 0 && place < 5 ? ID_LIST[place] : 0;
    if (!btn || id <= 0) return;
    GameDataCenter* profile = GameDataCenter::getInstance();
    DrawOwned(btn, profile->getWeaponLevel(id) > 0);
    // The tick marks the default weapon, not every weapon carried; the slot panels show those.
    DrawTick(btn, profile->getDefaultWeapon() == id);
}

void StoreManager::UpdateItemScrollBtn(int place)
{
    Node* btn = ScrollBtn(2, place);
    const int id = place >= 0 && place < 5 ? ID_LIST[5 + place] : 0;
    if (!btn || KindOfGood(id) != EGoodKind::Item) return; // the ship's button stays as its file draws it
    GameDataCenter* profile = GameDataCenter::getInstance();
    const bool owned = profile->getItemLevel(id) > 0;
    DrawOwned(btn, owned);
    // The count label is made the first time the item is seen as owned and kept after that. Later
    // calls only change its number and whether it shows.
    auto* count = dynamic_cast<engine::Label*>(btn->getChildByName("Label_Count"));
    if (owned && !count) {
        if (Node* node = YmNodeReader::ReadNodeFromJson("Jsons/Store/LabelItemCount.json")) {
            // If the file's root is not a label, count stays null and nothing is attached to the
            // button.
            count = dynamic_cast<engine::Label*>(node);
            if (count) {
                count->setName("Label_Count");
                count->setPosition(150, 12);
                btn->addChild(count, 4);
            }
        }
    }
    if (count) {
        count->setVisible(owned);
        count->setString(engine::format("x%d", profile->getItemCount(id)));
    }
}

void StoreManager::UpdatePetScrollBtn(int place)
{
    Node* btn = ScrollBtn(3, place);
    const int id = place >= 0 && place < 5 ? ID_LIST[10 + place] : 0;
    if (!btn || id <= 0) return;
    GameDataCenter* profile = GameDataCenter::getInstance();
    DrawOwned(btn, profile->getPetLevel(id) > 0);
    // For pets the tick marks the one being carried.
    DrawTick(btn, profile->getPetEnquip() == id);
}

void StoreManager::RedrawGoodButton(int id)
{
    // An id found in no row, such as the -1 stored when no pet is carried, gives a negative place
    // and is ignored. The ship has a place but no case below, so nothing is drawn for it.
    const int place = GetSelectIDByGoodID(id);
    if (place < 0) return;
    switch (KindOfGood(id)) {
    case EGoodKind::Weapon:
        UpdateWeaponScrollBtn(place);
        break;
    case EGoodKind::Item:
        UpdateItemScrollBtn(place);
        break;
    case EGoodKind::Pet:
        UpdatePetScrollBtn(place);
        break;
    default:
        break;
    }
}

void StoreManager::UpdateScrollBtns()
{
    // The goods that packages can bring while the store is open.
    for (int id : {104, 105, 403})
        RedrawGoodButton(id);
}

// Shows, for all three tabs, which goods are carried. Closed tabs are drawn as well, so a panel is
// up to date when it slides in.
void StoreManager::UpdateSlotPanels()
{
    GameDataCenter* profile = GameDataCenter::getInstance();
    const char* const names[kTabCount] = {"Weapon_%d", "Item_%d", "Pet_%d"};
    for (int t = 0; t < kTabCount; ++t) {
        Node* panel = mSlots[static_cast<size_t>(t)];
        if (!panel) continue;
        for (int k = 1; k <= 5; ++k) {
            Node* box = panel->getChildByName(engine::format(names[t], k));
            // Boxes are named from 1, hence the - 1: on the item panel, t = 1 and k = 2 give index
            // 6, which is item 201.
            const int id = ID_LIST[t * 5 + k - 1];
            if (!box || KindOfGood(id) == EGoodKind::Currency) continue;
            bool carried = false;
            if (t == 0) carried = profile->isWeaponEnquip(id);
            // The ship always counts as carried; an item counts while at least one piece is left,
            // whatever its level.
            if (t == 1) carried = KindOfGood(id) == EGoodKind::Ship || profile->getItemCount(id) > 0;
            if (t == 2) carried = profile->getPetEnquip() == id;
            if (auto* icon = dynamic_cast<engine::Sprite*>(box->getChildByName("Icon"))) {
                icon->setSpriteFrame(ResourceManager::GetIconName(id));
                icon->setColor(carried ? engine::Color3B(255, 255, 255) : kLockedTint);
                icon->setOpacity(carried ? 255 : 110);
            }
            // The base weapon 101 never shows this button, matching OnUnTickWeapon, which refuses
            // it.
            if (Node* untick = box->getChildByName("Btn_UnTick")) untick->setVisible(carried && id != 101);
            if (t == 1)
                SetLabel(box, "Label_Count",
                         KindOfGood(id) == EGoodKind::Item ? engine::format("x%d", profile->getItemCount(id))
                                                           : "");
        }
    }
}

// ---------------------------------------------------------------- package icons and bubbles

Node* StoreManager::CreatePkgIcon()
{
    // The icon is returned without a parent and the caller must attach it. The glow is optional:
    // without its armature the plain icon is still returned.
    Node* icon = YmNodeReader::ReadNodeFromJson("Jsons/PackageIcon.json");
    if (!icon) {
        YM_LOG_WARN("menus", "store: Jsons/PackageIcon.json cannot be read");
        return nullptr;
    }
    icon->setPosition(0, 0);
    if (skeleton::Armature* fx = YmUtils::BuildSkeletonArmature("PkgEffect")) {
        fx->getAnimation()->play("IconEffect");
        fx->setPosition(65, 20);
        icon->addChild(fx);
    } else {
        YM_LOG_WARN("menus", "store: armature PkgEffect is missing; the package icon has no glow");
    }
    return icon;
}

void StoreManager::UpdatePkgIcons()
{
    for (size_t i = 0; i < mPkgIcons.size(); ++i) {
        // Each icon is made once. A place that has none yet is tried again on every call, so a
        // failed load does not rule it out for good.
        if (mPkgIcons[i]) continue;
        Node* holder = findChildNode(engine::format("PkgIcon_%d", static_cast<int>(i) + 1));
        if (!holder) continue;
        if (Node* icon = CreatePkgIcon()) {
            holder->addChild(icon);
            mPkgIcons[i] = icon;
        }
    }
    GameDataCenter* profile = GameDataCenter::getInstance();
    const bool bothWeapons = profile->hasBuyPkg(Pkg_Weapon_104) && profile->hasBuyPkg(Pkg_Weapon_105);
    // The first icon shows kind 2 until both weapon packages are bought, then 4; the other two
    // stay at 3 and 4. Kinds are set on every call, so a purchase shows at the next refresh.
    const int kinds[3] = {bothWeapons ? 4 : 2, 3, 4};
    for (size_t i = 0; i < mPkgIcons.size(); ++i)
        if (mPkgIcons[i])
            if (auto* icon = dynamic_cast<PackageIcon*>(mPkgIcons[i]->getComponent("PackageIcon")))
                icon->SetInfo(kinds[i]);
}

void StoreManager::CheckNewUnlockBubble()
{
    GameDataCenter* profile = GameDataCenter::getInstance();
    const EGoodKind kinds[3] = {EGoodKind::Weapon, EGoodKind::Item, EGoodKind::Pet};
    for (int t = 1; t <= kTabCount; ++t) {
        const EGoodKind kind = kinds[t - 1];
        if (!profile->hasObjectTypeNewUnlock(kind)) continue;
        Node* anchor = findChildNode(engine::format("Tab_%d/Bubble", t));
        const std::string name = engine::format("Tab_Bubble_%d", t);
        // The name is the one the "OnTab" handler removes, and testing for it first prevents a
        // second bubble on the same tab.
        if (anchor && anchor->getParent() && mOwner && !mOwner->getChildByName(name))
            if (engine::Sprite* bubble = ResourceManager::CreateNewUnlockBubble(0.8f)) {
                // The bubble hangs on mOwner rather than on the tab, so the anchor's position is
                // converted through world space; it does not move with the tab's bounce.
                bubble->setPosition(mOwner->convertToNodeSpace(
                    anchor->getParent()->convertToWorldSpace(anchor->getPosition())));
                bubble->setName(name);
                mOwner->addChild(bubble, 10);
            }
        if (kind == EGoodKind::Weapon) {
            // The weapon tab opens first, so its flag is spent now.
            profile->setObjectTypeNewUnlock(EGoodKind::Weapon, false);
            profile->SaveData();
        }
    }
}
