/*
 * Runs the two-tab shop: it makes the cards, brings the gold or gem row into view and tells the
 * cards when a buy may go through. OnOwnerEnter finds the groups and places the remembered tab at
 * once through SetTab, while a tap on a tab goes through the "OnSetTab" answer to ShiftTab, which
 * slides the rows. Both store mShopTab and pass the tab on to ShopUIDrager, so dragging follows
 * the row in view. Cards reach CanBuy through their mShop pointer, and it refuses until Update has
 * run mShiftTime down.
 */
#include "menus/ShopUI.h"

#include <string>

#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "framework/YmNodeReader.h"
#include "menus/GlobalDialog.h"
#include "menus/ShopCardUI.h"
#include "menus/ShopUIDrager.h"

using engine::Node;

namespace {

const char* const kTabOn = "StoreUI_Tab_On";
const char* const kTabOff = "StoreUI_Tab_Off";
const char* const kCardFile = "Jsons/ShopCardUI.json";
// The row of the other tab is parked at this height instead of being made invisible; the current
// row rests at 0.
constexpr float kHiddenY = -600.f;
/// Tag of the tab change's moves, so a quick second change replaces the first.
constexpr int kShiftTag = 0x5a0b;

void SetFrame(Node* node, const char* frame)
{
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) sprite->setSpriteFrame(frame);
}

/// The tab number at the end of a sender's name ("Tab_2" -> 2), or 0.
int TabFromName(const std::string& name)
{
    size_t cut = name.rfind('_');
    // Exactly one character must follow the last underscore: in "Tab_2" the cut is 3 and 3 + 2
    // equals the length 5, while "Tab_12" has length 6 and gives 0.
    if (cut == std::string::npos || cut + 2 != name.size()) return 0;
    char c = name[cut + 1];
    int tab = c - '0';
    return tab == ShopUI::kGoldTab || tab == ShopUI::kGemTab ? tab : 0;
}

bool IsTab(int tab)
{
    return tab == ShopUI::kGoldTab || tab == ShopUI::kGemTab;
}

} // namespace

bool ShopUI::init()
{
    BindMessage("YmButtonMessage", &ShopUI::OnYmButtonMessage);
    AnswerButton("OnClose", [](Node*) { GlobalDialog::getInstance()->HideShop(); });
    AnswerButton("OnSetTab", [this](Node* sender) {
        if (!sender) return;
        int tab = TabFromName(sender->getName());
        if (tab && tab != mShopTab) ShiftTab(tab);
    });
    return true;
}

ShopUIDrager* ShopUI::GetDrager() const
{
    Node* panel = findChildNode("Panel_Card");
    return panel ? dynamic_cast<ShopUIDrager*>(panel->getComponent("ShopUIDrager")) : nullptr;
}

Node* ShopUI::GetTabSprite(int tab) const
{
    return findChildNode(tab == kGemTab ? "Tab_2" : "Tab_1");
}

void ShopUI::OnOwnerEnter()
{
    ListenMessage();
    if (!mGoldGroup) mGoldGroup = findChildNode("Group_Gold");
    if (!mGemGroup) mGemGroup = findChildNode("Group_Gem");
    // SetTab below stops any slide left from the last showing, so its buy lock must end too.
    mShiftTime = 0.f;
    SetTab(mShopTab);
}

void ShopUI::OnOwnerExit()
{
    UnListenMessage();
}

void ShopUI::Start()
{
    // Cards are made once per shop, in the groups that OnOwnerEnter has looked up. The flag is set
    // before loading, so a failed load isn't tried again.
    if (mCardsAdded) return;
    mCardsAdded = true;
    AddCards(mGoldGroup, kGoldFirstId);
    AddCards(mGemGroup, kGemFirstId);
}

void ShopUI::AddCards(Node* group, int firstId)
{
    if (!group) {
        YM_LOG_WARN("menus", "shop: no card group for exchanges %d..%d", firstId, firstId + kCardsPerTab - 1);
        return;
    }
    // Counting down adds the cards from left to right: 2105 at x = -350, 2104 at -125, and so on
    // up to 2101 at 550.
    for (int id = firstId + kCardsPerTab - 1; id >= firstId; --id) {
        Node* card = YmNodeReader::ReadNodeFromJson(kCardFile);
        if (!card) return; // the reader has said why
        card->setPosition(550.f - 225.f * static_cast<float>(id - firstId), 0.f);
        group->addChild(card);
        if (auto* ui = dynamic_cast<ShopCardUI*>(card->getComponent("ShopCardUI"))) {
            // A plain pointer back to this shop, so a card must not outlive the shop while it is
            // set.
            ui->mShop = this;
            ui->SetExchangeId(id);
        } else
            YM_LOG_WARN("menus", "%s has no ShopCardUI component", kCardFile);
    }
}

void ShopUI::Update(float dt)
{
    if (mShiftTime > 0.f) mShiftTime -= dt;
}

void ShopUI::SetTab(int tab)
{
    if (!IsTab(tab)) return;
    mShopTab = tab;
    for (int t : {kGoldTab, kGemTab}) {
        SetFrame(GetTabSprite(t), t == tab ? kTabOn : kTabOff);
        if (Node* group = GetGroup(t)) {
            // A slide still running would go on moving the group away from the height set next.
            // Only y is set, so the row keeps the x it was dragged to.
            group->stopAllActionsByTag(kShiftTag);
            group->setPositionY(t == tab ? 0.f : kHiddenY);
        }
    }
    if (ShopUIDrager* drager = GetDrager()) drager->SetTab(tab);
}

void ShopUI::ShiftTab(int tab)
{
    if (!IsTab(tab) || tab == mShopTab) return;
    SetFrame(GetTabSprite(mShopTab), kTabOff);
    if (Node* sprite = GetTabSprite(tab)) {
        SetFrame(sprite, kTabOn);
        sprite->stopAllActionsByTag(kShiftTag);
        // A squash stopped halfway leaves the sprite flattened; the new one should start from full
        // height.
        sprite->setScale(1.f);
        engine::Action* squash = engine::Sequence::create(
            {engine::ScaleTo::create(0.1f, 1.f, 0.8f), engine::ScaleTo::create(0.05f, 1.f, 1.f)});
        squash->setTag(kShiftTag);
        sprite->runAction(squash);
    }
    // mShopTab still names the old tab here and must not change before this loop. From gold to
    // gem, the gold row moves from 0 to -600 and the gem row from -600 to 0.
    for (int t : {mShopTab, tab}) {
        Node* group = GetGroup(t);
        if (!group) continue;
        group->stopAllActionsByTag(kShiftTag);
        engine::Action* move = engine::MoveTo::create(
            kShiftDuration, engine::Vec2(group->getPositionX(), t == tab ? 0.f : kHiddenY));
        move->setTag(kShiftTag);
        group->runAction(move);
    }
    mShopTab = tab;
    mShiftTime = kShiftDuration;
    if (ShopUIDrager* drager = GetDrager()) drager->SetTab(tab);
}

bool ShopUI::CanBuy() const
{
    return mShiftTime <= 0.f && GlobalDialog::getInstance()->IsShowing(getOwner());
}

void ShopUI::OnYmButtonMessage(va_list args)
{
    // The arguments must be read in the order they were sent, name and then sender; "OnSetTab"
    // needs the sender to learn which tab was tapped.
    const char* name = va_arg(args, const char*);
    Node* sender = va_arg(args, Node*);
    if (!name) return;
    AnswerButtonMessage(name, sender);
}
