/*
 * Fills a shop card from its exchange record and carries out the purchase when the card is tapped.
 * SetExchangeId stores the id and draws icon, amount, price and tags; Buy looks the record up
 * again, checks it, then either hands the id to PlatformManager or moves price and goods inside
 * the profile. Taps arrive as YmButtonMessage between OnOwnerEnter and OnOwnerExit and reach Buy
 * through the "OnBuy" answer set up in init. Buy starts a cooldown that Update runs down, and a
 * shop set in mShop can hold a buy back.
 */
#include "menus/ShopCardUI.h"

#include <cstdio>
#include <string>

#include "data/GameDataCenter.h"
#include "data/ProfileGains.h"
#include "data/StringTable.h"
#include "data/TableManager.h"
#include "data/TableRecords.h"
#include "engine/core/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/resources/SpriteFrameCache.h"
#include "framework/YmEngine.h"
#include "framework/YmScene.h"
#include "platform/PlatformManager.h"

using engine::Node;

namespace {

const char* const kLog = "menus";

void SetText(Node* node, const std::string& text)
{
    if (auto* label = dynamic_cast<engine::Label*>(node)) label->setString(text);
}

// False when the node is null or no sprite, the name is empty, or the frame can't be set; the
// icon's visibility hangs on this result.
bool SetFrame(Node* node, const std::string& frame)
{
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    return sprite && !frame.empty() && sprite->setSpriteFrame(frame);
}

std::string Number(int n)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d", n);
    return text;
}

} // namespace

bool ShopCardUI::init()
{
    BindMessage("YmButtonMessage", &ShopCardUI::OnYmButtonMessage);
    AnswerButton("OnBuy", [this](engine::Node*) { Buy(); });
    return true;
}

void ShopCardUI::OnOwnerEnter()
{
    ListenMessage();
}

void ShopCardUI::OnOwnerExit()
{
    UnListenMessage();
}

void ShopCardUI::Update(float dt)
{
    // May end a little below zero, which the > 0 tests allow: with frames of 0.25 s, 0.4 goes to
    // 0.15, then -0.1, and stays there.
    if (mCooldown > 0.f) mCooldown -= dt;
}

TStoreExchange* ShopCardUI::GetExchange() const
{
    return mExchangeId ? TableManager::GetStoreExchange(mExchangeId) : nullptr;
}

void ShopCardUI::SetExchange(TStoreExchange* record)
{
    SetExchangeId(record ? record->mID() : 0);
}

void ShopCardUI::SetExchangeId(int id)
{
    // Stored before the look-up, because GetExchange reads mExchangeId.
    mExchangeId = id;
    TStoreExchange* record = GetExchange();
    Node* icon = findChildNode("Card_Icon");
    Node* banner = findChildNode("Card_Banner");
    Node* bannerLabel = banner ? banner->getChildByName("Label") : nullptr;
    Node* priceIcon = findChildNode("Price_Icon");
    Node* priceValue = findChildNode("Price_Value");
    if (!record) {
        if (id) YM_LOG_WARN(kLog, "shop card: no exchange record %d; the card stays blank", id);
        if (icon) icon->setVisible(false);
        SetText(bannerLabel, "");
        SetText(priceValue, "");
        if (priceIcon) priceIcon->setVisible(false);
        return;
    }
    if (icon) icon->setVisible(SetFrame(icon, record->_string("mIcon")));
    SetText(bannerLabel, Number(record->mItemAmount()));
    if (priceIcon) priceIcon->setVisible(true);
    int buyType = record->mBuyType();
    // Type 3 is a price in yuan, 1 in gold, and any other value is drawn as gems, though Buy
    // accepts only 1, 2 and 3.
    if (buyType == 3) {
        SetFrame(priceIcon, "Global_RMB");
        SetText(priceValue, Number(record->mBuyPrice()) + StringTable::GetString("Text_Yuan"));
    } else {
        SetFrame(priceIcon, buyType == 1 ? "Global_Gold" : "Global_Gem");
        SetText(priceValue, Number(record->mBuyPrice()));
    }
    const std::string tags[] = {record->mTag_1(), record->mTag_2()};
    for (int i = 0; i < 2; ++i) {
        Node* tip = findChildNode(i == 0 ? "Card_Tips_1" : "Card_Tips_2");
        if (!tip) continue;
        Node* tipLabel = tip->getChildByName("Label");
        if (tags[i].empty()) {
            tip->setOpacity(0);
            SetText(tipLabel, "");
            continue;
        }
        // An earlier record without this tag may have left the tip at opacity 0.
        tip->setOpacity(255);
        // A tag names a frame of its own, or is the ribbon's text.
        if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(tags[i]))
            SetFrame(tip, tags[i]);
        else
            SetText(tipLabel, tags[i]);
    }
}

bool ShopCardUI::Buy()
{
    if (mCooldown > 0.f) return false;           // the second tap of a double tap
    if (mShop && !mShop->CanBuy()) return false; // tab change under way, or the shop is closing
    TStoreExchange* record = GetExchange();
    if (!record) return false;
    // Started before the checks below, so a refused exchange also blocks taps for kBuyCooldown; a
    // blank card or a shop that says no doesn't start it.
    mCooldown = kBuyCooldown;

    const int id = record->mID();
    const int itemType = record->_int("mItemType");
    const int amount = record->mItemAmount();
    const int buyType = record->mBuyType();
    const int price = record->mBuyPrice();
    // The item type is later passed to addPrice as the currency to credit, so only 1 and 2 may
    // pass, and an amount of zero or less would give nothing or take away.
    if ((itemType != 1 && itemType != 2) || amount <= 0) {
        YM_LOG_WARN(kLog, "shop: exchange %d grants type %d x %d; refused", id, itemType, amount);
        return false;
    }
    if (buyType == 3) {
        // The grant knows gem exchanges only; anything else would be announced and saved as
        // granted while giving nothing.
        if (id <= 2200 || itemType != 2) {
            YM_LOG_WARN(kLog, "shop: exchange %d cannot be granted at once (only gem exchanges above 2200)",
                        id);
            return false;
        }
        PlatformManager::GrantPkg(id);
        return true;
    }
    // The price is negated for the payment: a record price of -50 would turn into a credit of 50,
    // so anything not above zero stops here.
    if ((buyType != 1 && buyType != 2) || price <= 0) {
        YM_LOG_WARN(kLog, "shop: exchange %d has price type %d and price %d; refused", id, buyType, price);
        return false;
    }
    GameDataCenter* profile = GameDataCenter::getInstance();
    // The payment comes first, and a failed one leaves before any goods are given. Only a gem
    // shortage changes the tab; a gold shortage just returns false.
    if (!profile->addPrice(buyType, -price)) {
        if (buyType == 2 && mShop) mShop->ShowGemTab();
        return false;
    }
    {
        // The scope covers the goods alone; the payment above stays outside it, and it closes
        // before the save.
        GainScope gains;
        profile->addPrice(itemType, amount);
    }
    // Saved before anyone redraws: the payment and the goods reach the file together.
    profile->SaveData();
    if (YmScene* scene = YmEngine::getInstance()->getCurrentScene()) {
        // Keeps the scene alive until the message has gone round, even if a receiver replaces the
        // current scene.
        engine::RefPtr<YmScene> hold(scene);
        scene->sendMessageToAll("UpdateUI");
    }
    return true;
}

void ShopCardUI::OnYmButtonMessage(va_list args)
{
    AnswerButtonMessage(va_arg(args, const char*), nullptr);
}
