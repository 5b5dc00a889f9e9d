/*
 * Pays out the daily login goods and keeps the day cards in step with the profile. Entering starts
 * listening, builds the cards if needed and repaints them; after that, taps arrive through
 * OnYmButtonMessage and run the handlers registered in init(). The day's goods and the ten-fold
 * gold are two steps, each with its own guard, so a handler can call both without paying twice in
 * one showing. Closing is a request: ClosePanel sets a flag and saves, and Update hides the dialog
 * afterwards.
 */
#include "menus/LoginAwardUI.h"

#include <string>

#include "data/GameDataCenter.h"
#include "data/ProfileGains.h"
#include "data/StringTable.h"
#include "data/TableLoginAward.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Value.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "framework/YmButtonMessage.h"
#include "framework/YmEngine.h"
#include "framework/YmNodeReader.h"
#include "framework/YmScene.h"
#include "menus/GlobalDialog.h"
#include "platform/PlatformManager.h"

using engine::Node;

namespace {

const char* const kLog = "login";
const char* const kCardFile = "Jsons/LoginAwardCard.json";

struct CardLook {
    float x, y;
    const char* frame;
    float scale;
};

// One row for each day in order, read as kCardLooks[day - 1]: day 5 takes index 4, the first card
// of the lower row. Changing kDays means changing the rows too.
const CardLook kCardLooks[LoginAwardUI::kDays] = {
    {-234.f, 85.f, "Shop_Gold_1", 0.55f},  {-78.f, 85.f, "Shop_Gold_7", 0.75f},
    {78.f, 85.f, "Shop_Gold_2", 0.55f},    {234.f, 85.f, "Shop_Gold_6", 0.55f},
    {-234.f, -40.f, "Shop_Gold_3", 0.45f}, {-78.f, -40.f, "Shop_Gold_4", 0.45f},
    {78.f, -40.f, "Shop_Gold_5", 0.45f},
};

void SetText(Node* node, const std::string& text)
{
    // The cast yields null for a missing node as well as for one that is not a label, so both are
    // skipped.
    if (auto* label = dynamic_cast<engine::Label*>(node)) label->setString(text);
}

/// A part of a card, at any depth (the file may hold parts inside holders).
Node* Part(Node* card, const char* name)
{
    return card ? card->getChildByPath(std::string("//") + name) : nullptr;
}

void SetShown(Node* node, bool shown)
{
    if (node) node->setVisible(shown);
}

/// The goods of day as (object id, amount) maps; empty when the table has none.
engine::ValueVector DayGoods(int day)
{
    return TableLoginAward::GetLoginAward(day);
}

int Field(const engine::Value& entry, const char* key)
{
    // A malformed entry or a missing key reads as 0, which never matches the object id 1 that the
    // gold loops look for.
    if (entry.getType() != engine::Value::Type::MAP) return 0;
    const engine::ValueMap& map = entry.asValueMap();
    auto it = map.find(key);
    return it == map.end() ? 0 : it->second.asInt();
}

} // namespace

bool LoginAwardUI::init()
{
    BindMessage("YmButtonMessage", &LoginAwardUI::OnYmButtonMessage);
    BindMessage("PkgGranted", &LoginAwardUI::OnPkgGranted);
    AnswerButton("OnClose", [this](Node*) {
        GetTodayAward();
        GetTenAward();
        ClosePanel();
    });
    AnswerButton(kGetAwardMessage, [this](Node* sender) {
        // Cards carry their day in their name, so on day 3 just "Day_3" passes; taps on past or
        // coming days end here.
        if (!sender || sender->getName() != engine::format("Day_%d", GetLoginDay())) return;
        GetTodayAward();
        GetTenAward();
        SetCardStatus(sender, kTaken);
        // Kept at once: the dialog may stay open until the app is closed.
        GameDataCenter::getInstance()->SaveData();
    });
    AnswerButton("OnTakePkg", [this](Node*) {
        // An owner of the package is paid at once. Otherwise nothing is given here: the award
        // follows in OnPkgGranted, when a PkgGranted message names this package.
        if (GameDataCenter::getInstance()->getHasTenLoginAward()) {
            GetTodayAward();
            GetTenAward();
            ClosePanel();
        } else {
            PlatformManager::GrantPkg(kPkgTenAward);
        }
    });
    return true;
}

// --- cards -------------------------------------------------------------------

int LoginAwardUI::GetLoginDay()
{
    const int days = GameDataCenter::getInstance()->getContinueLoginDays();
    // Counts outside the cycle fall back to the first day: 7 stays 7, while 0 and 8 both give 1.
    // The result can therefore index the seven cards after subtracting 1.
    return days >= 1 && days <= kDays ? days : 1;
}

Node* LoginAwardUI::GetCard(int day) const
{
    return day >= 1 && day <= kDays ? mCards[static_cast<size_t>(day - 1)] : nullptr;
}

void LoginAwardUI::BuildCards()
{
    // Once for the life of the dialog node: a second showing must not stack a second layer
    // of cards whose older ones would catch the taps.
    if (mCardsBuilt) return;
    // Set before the group is looked up, so a missing group is logged once and not tried again at
    // every showing.
    mCardsBuilt = true;
    Node* group = findChildNode("Group_Card");
    if (!group) {
        YM_LOG_WARN(kLog, "LoginAwardUI: no \"Group_Card\"; the days are not shown");
        return;
    }
    for (int day = 1; day <= kDays; ++day) {
        Node* card = YmNodeReader::ReadNodeFromJson(kCardFile);
        if (!card) {
            YM_LOG_WARN(kLog, "%s cannot be read; day %d has no card", kCardFile, day);
            // The day's slot in mCards stays null; GetCard then returns null and SetCardStatus
            // ignores it, so the other days still work.
            continue;
        }
        const CardLook& look = kCardLooks[day - 1];
        card->setPosition(look.x, look.y);
        group->addChild(card, 0);
        mCards[static_cast<size_t>(day - 1)] = card;
        InitCardInfo(card, day);
    }
}

void LoginAwardUI::InitCardInfo(Node* card, int day)
{
    if (!card || day < 1 || day > kDays) return;
    const CardLook& look = kCardLooks[day - 1];
    SetText(Part(card, "Label_Title"), StringTable::GetString(engine::format("Day_%d", day)));
    if (auto* icon = dynamic_cast<engine::Sprite*>(Part(card, "Sprite_Icon"))) {
        if (!icon->setSpriteFrame(look.frame))
            YM_LOG_WARN(kLog, "no frame %s for the card of day %d; the file's picture is kept", look.frame,
                        day);
        // Applied even when the frame was not found, so the file's own picture is scaled too.
        icon->setScale(look.scale);
    }
    // The price shows the amount of object 1 alone. A day without such an entry keeps the text
    // from the card file.
    for (const engine::Value& entry : DayGoods(day))
        if (Field(entry, "mObjID") == 1)
            SetText(Part(card, "Label_Price"), engine::format("%d", Field(entry, "mAmount")));
    // This name is what the kGetAwardMessage handler compares with the login day; both must use
    // the same format.
    card->setName(engine::format("Day_%d", day));
    if (auto* button = dynamic_cast<YmButtonMessage*>(card->getComponent("YmButtonMessage"))) {
        // All days share one card file, so the receiver and the message are filled in here rather
        // than in the file.
        button->mTarget = getOwner();
        button->mMessage = kGetAwardMessage;
    } else {
        YM_LOG_WARN(kLog, "%s has no YmButtonMessage; day %d cannot be taken by its card", kCardFile, day);
    }
}

void LoginAwardUI::SetCardStatus(Node* card, int status)
{
    if (!card) return;
    // The three tests exclude each other, so a card shows one of mask, tick and light, and the
    // other two are hidden again when its status changes.
    SetShown(Part(card, "Texture_Mask"), status == kComing);
    SetShown(Part(card, "Sprite_Tick"), status == kTaken);
    SetShown(Part(card, "Texture_Light"), status == kToday);
}

void LoginAwardUI::RefreshCards()
{
    const int today = GetLoginDay();
    // Today's card is lit only while its goods wait; once taken it shows its tick.
    const bool pending = GameDataCenter::getInstance()->getHasLoginAward();
    for (int day = 1; day <= kDays; ++day) {
        // With today = 3, days 1 and 2 are taken, 3 is lit and 4 to 7 are masked; without a
        // pending award the next line turns day 3 into taken as well.
        int status = day < today ? kTaken : day > today ? kComing : kToday;
        if (day == today && !pending) status = kTaken;
        SetCardStatus(GetCard(day), status);
    }
}

// --- entering and leaving ----------------------------------------------------

void LoginAwardUI::OnOwnerEnter()
{
    ListenMessage();
    // The dialog is reused, so a request left from an earlier showing would make the first Update
    // close it again.
    mCloseRequested = false;
    BuildCards();
    RefreshCards();
}

void LoginAwardUI::OnOwnerExit()
{
    UnListenMessage();
}

YmBackAction LoginAwardUI::GetBackAction()
{
    if (mCloseRequested) return YmBackAction::Ignore(); // closing on the next frame
    // Going through the button runs the OnClose handler, so the back key gives the awards too.
    return YmBackAction::Press(findChildNode("Btn_Close"));
}

void LoginAwardUI::Update(float)
{
    if (!mCloseRequested) return;
    // Cleared first, so one request closes the dialog once.
    mCloseRequested = false;
    GlobalDialog* dialogs = GlobalDialog::getInstance();
    if (!GameDataCenter::getInstance()->hasTitlePkg()) {
        dialogs->ShowTitleGemPkg(true);
        // The scene is looked up when the callback runs, not captured now, because it may have
        // changed by then.
        GlobalDialog::mHidePkgCallback = [] {
            if (YmScene* scene = YmEngine::getInstance()->getCurrentScene())
                scene->sendMessageToComponent("TitleManager", "OnStartGame");
        };
        // Without its dialog the player keeps the start button (the refusal starts the game anyway).
        if (dialogs->IsShowing(dialogs->GetTitleGemPkgNode())) {
            if (YmScene* scene = YmEngine::getInstance()->getCurrentScene())
                if (Node* start = scene->findNode("//TitleManager/Btn_Start")) start->removeFromParent();
        }
    }
    dialogs->ShowLoginAwardUI(false);
}

// --- giving ------------------------------------------------------------------

bool LoginAwardUI::GetTodayAward()
{
    GameDataCenter* profile = GameDataCenter::getInstance();
    // The pending flag is the guard against paying twice: after a tap on the card, the close
    // button finds it cleared and gives nothing more.
    if (!profile->getHasLoginAward()) return false;
    const int day = GetLoginDay();
    // A count that left the cycle (a damaged or old save) starts it again, so it never stays out.
    if (profile->getContinueLoginDays() != day) profile->setContinueLoginDays(day);
    for (const engine::Value& entry : DayGoods(day))
        profile->addPkgObjCount(Field(entry, "mObjID"), Field(entry, "mAmount"));
    profile->setHasLoginAward(false);
    return true;
}

void LoginAwardUI::GetTenAward()
{
    GameDataCenter* profile = GameDataCenter::getInstance();
    if (!profile->getHasTenLoginAward()) return;
    const std::string day = profile->getLastLogin();
    // The date is compared along with the flag because the component can live past midnight. This
    // guard does not look at the pending flag, so the ten-fold gold can still be paid after the
    // day's goods were taken.
    if (mTenAwardGiven && mTenAwardDay == day) return;
    mTenAwardGiven = true;
    mTenAwardDay = day;
    // If the day holds 100 of object 1, this adds 1000 besides the 100 from GetTodayAward. Other
    // goods are not multiplied.
    for (const engine::Value& entry : DayGoods(GetLoginDay()))
        if (Field(entry, "mObjID") == 1) profile->addPkgObjCount(1, 10 * Field(entry, "mAmount"));
}

void LoginAwardUI::ClosePanel()
{
    // Callers give the awards before this call, so the save below includes them.
    mCloseRequested = true;
    GameDataCenter::getInstance()->SaveData();
}

// --- messages ----------------------------------------------------------------

void LoginAwardUI::OnYmButtonMessage(va_list args)
{
    // Arguments are read by position: the name first, then the sender.
    const char* name = va_arg(args, const char*);
    Node* sender = va_arg(args, Node*);
    // Taps arriving between the request and the closing are dropped.
    if (!name || mCloseRequested) return;
    GainScope gains;
    AnswerButtonMessage(name, sender);
}

void LoginAwardUI::OnPkgGranted(va_list args)
{
    if (va_arg(args, int) != kPkgTenAward) return;
    GainScope gains;
    GameDataCenter* profile = GameDataCenter::getInstance();
    // Must come before GetTenAward, which returns at once while this flag is off.
    profile->setHasTenLoginAward(true);
    GetTodayAward();
    GetTenAward();
    // Level 0 or less counts as not owned, so a repeated grant does not add the weapon again.
    if (profile->getWeaponLevel(kTenAwardWeapon) <= 0) profile->addPkgObjCount(kTenAwardWeapon, 1);
    ClosePanel();
}
