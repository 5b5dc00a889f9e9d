/*
 * Offers the day's goods on a wheel, charges for a roll and hands out the prize. Roll settles the
 * result in the profile before the wheel moves; FinishRoll then brings the wheel to rest and shows
 * what was won, also when the dialog is left mid-turn or has no wheel. mTodayItems holds one roll
 * id per place and is stored in the profile; after a grant InitTodayItems replaces unique goods
 * that are now owned. Icons are redrawn separately by InitTodayIcons, so a change of the list need
 * not show at once. mRolling holds off the buttons and the back key during a turn.
 */
#include "menus/RollGameUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/GameDataCenter.h"
#include "data/GoodKind.h"
#include "data/ProfileGains.h"
#include "data/RollGameProbability.h"
#include "data/StringTable.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtils.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/resources/SpriteFrame.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Armature.h"
#include "framework/ResourceManager.h"
#include "framework/YmUtils.h"
#include "menus/GlobalDialog.h"
#include "menus/RewardNotice.h"
#include "platform/PlatformManager.h"

using engine::Node;

namespace {

const char* const kLog = "roll";
/// Tags of the wheel's turn and of the looping decorations, so they can be stopped alone.
constexpr int kSpinTag = 0x7011;
constexpr int kPulseTag = 0x7012;
/// Name of the splash armatures, so leftovers can be found.
const char* const kSplashName = "RollSplash";
const char* const kRollTextPosKey = "Label_RollText_Pos";

void SetText(Node* node, const std::string& text)
{
    if (auto* label = dynamic_cast<engine::Label*>(node)) label->setString(text);
}

bool IsUnique(int itemId)
{
    // Tests the id in the roll table, not the object id that Owned looks up.
    return itemId >= 1000 && itemId <= 1999;
}

/// True when the good's object is owned already (unique goods are owned at most once).
bool Owned(RollGameItem* item)
{
    return item && GameDataCenter::getInstance()->isObjectUnlock(item->Object_ID());
}

/// An armature playing animation on holder at z-order 10; logged and skipped when it cannot be built.
void AddLoopFx(Node* holder, const char* folder, const char* armature)
{
    if (!holder) return;
    // StartDecorations runs at each entry, so a holder that already has a child of this name is
    // left as it is.
    if (holder->getChildByName(armature)) return;
    ResourceManager::PreloadSkeletonsFolder(folder);
    skeleton::Armature* fx = YmUtils::BuildSkeletonArmature(armature);
    if (!fx) {
        YM_LOG_WARN(kLog, "armature %s (%s) is missing; button left without its light", armature, folder);
        return;
    }
    fx->getAnimation()->play("Idle");
    holder->addChild(fx, 10);
}

} // namespace

bool RollGameUI::init()
{
    BindMessage("YmButtonMessage", &RollGameUI::OnYmButtonMessage);
    BindMessage("UpdateUI", &RollGameUI::OnUpdateUI);
    BindMessage("PkgGranted", &RollGameUI::OnPkgGranted);
    AnswerButton("OnRoll", [this](engine::Node*) { Roll(); });
    AnswerButton("OnClose", [](engine::Node*) { GlobalDialog::getInstance()->ShowRollGame(false); });
    // Only asks for the package; the goods are handed out in OnPkgGranted when the grant is
    // reported.
    AnswerButton("OnRefresh", [](engine::Node*) { PlatformManager::GrantPkg(kPkgGetAll); });
    return true;
}

// --- entering and leaving ----------------------------------------------------

void RollGameUI::FindNodes()
{
    for (int i = 0; i < kItemCount; ++i) {
        // Places count from 0 and node names from 1: place 0 is "RollItem_1".
        mItemIcons[i] = findChildNode<engine::Sprite>(engine::format("RollItem_%d/Icon", i + 1));
        mItemCounts[i] = findChildNode<engine::Label>(engine::format("RollItem_%d/Label_Count", i + 1));
        if (engine::Sprite* icon = mItemIcons[i]) {
            // The file's own picture and scale are kept for goods that have no icon frame.
            mFileIconFrames[i] =
                engine::SpriteFrame::createWithTexture(icon->getTexture(), icon->getTextureRect());
            mFileIconScale[i] = icon->getScale();
        }
    }
    for (int i = 0; i < kLightCount; ++i)
        mLights[i] = findChildNode<engine::Sprite>(engine::format("Light_%d", i + 1));
    mWheel = findChildNode("RollTable");
    if (!mWheel) YM_LOG_WARN(kLog, "RollGameUI: no \"RollTable\"; the wheel will not turn");
}

void RollGameUI::StartDecorations()
{
    AddLoopFx(findChildNode("Btn_RollFX"), "Animation/BtnFx_1", "RollBtnFX");
    AddLoopFx(findChildNode("Btn_GetAllFX"), "Animation/BtnFx_2", "GetAllBtnFX");
    if (Node* getAll = findChildNode("Label_GetAll")) {
        // The dialog can be entered many times; without the stop, several pulses would pull at the
        // same label's scale.
        getAll->stopAllActionsByTag(kPulseTag);
        engine::Action* pulse = engine::RepeatForever::create(engine::Sequence::create(
            {engine::ScaleTo::create(0.5f, 0.8f), engine::ScaleTo::create(0.5f, 0.7f)}));
        pulse->setTag(kPulseTag);
        getAll->runAction(pulse);
    }
}

void RollGameUI::OnOwnerEnter()
{
    ListenMessage();
    // Done once, before InitTodayIcons changes any picture. A second run would record the changed
    // icons as the file's own.
    if (!mInitDone) {
        mInitDone = true;
        FindNodes();
    }
    StartDecorations();
    UpdateUI();
    // Must come before InitTodayIcons, which draws what mTodayItems holds.
    InitTodayItems();
    InitTodayIcons();
    UpdateRollBtn();
}

void RollGameUI::OnOwnerExit()
{
    // Leaving mid-turn: the good is in the profile already; the wheel comes to rest on it and
    // the dialog can be closed again next time.
    if (mRolling) FinishRoll(false);
    for (engine::Sprite* icon : mItemIcons) {
        Node* place = icon ? icon->getParent() : nullptr;
        // Finds one child at a time, so it repeats until no splash of that name is left at the
        // place.
        while (Node* splash = place ? place->getChildByName(kSplashName) : nullptr)
            splash->removeFromParent();
    }
    UnListenMessage();
}

YmBackAction RollGameUI::GetBackAction()
{
    if (mRolling || GlobalDialog::getInstance()->IsMoving(getOwner())) return YmBackAction::Ignore();
    return YmBackAction::Press(findChildNode("Btn_Close"));
}

void RollGameUI::Update(float dt)
{
    mLightTimer -= dt;
    if (mLightTimer > 0.f) return;
    // Starts again from the full interval, so one long frame causes a single swap and not several.
    mLightTimer = kLightInterval;
    // Lights swap places in pairs, 0 with 1, 2 with 3 and so on; a pair with a missing light is
    // skipped.
    for (int i = 0; i + 1 < kLightCount; i += 2) {
        engine::Sprite* a = mLights[i];
        engine::Sprite* b = mLights[i + 1];
        if (!a || !b) continue;
        const engine::Vec2 at = a->getPosition();
        a->setPosition(b->getPosition());
        b->setPosition(at);
    }
}

// --- messages ----------------------------------------------------------------

void RollGameUI::OnYmButtonMessage(va_list args)
{
    const char* name = va_arg(args, const char*);
    // This covers the close button too, so a tap cannot close the dialog during a turn.
    if (!name || mRolling) return;
    AnswerButtonMessage(name, nullptr);
}

void RollGameUI::OnUpdateUI(va_list)
{
    UpdateUI();
    UpdateRollBtn();
}

void RollGameUI::OnPkgGranted(va_list args)
{
    if (va_arg(args, int) != kPkgGetAll) return;
    // From a copy: each gift may replace a place of today's list.
    const std::array<int, kItemCount> ids = mTodayItems;
    // A place whose id has no record gives nothing and gets no splash.
    for (int i = 0; i < kItemCount; ++i)
        if (GiveGoods(ids[i])) Splash(i);
    // Runs once after all the gifts: unique goods just received count as owned now and give up
    // their places.
    InitTodayItems();
    UpdateUI();
    // The old pictures stay for 0.2 seconds, while the splash starts.
    YmUtils::Invoke(getOwner(), 0.2f, [this] { InitTodayIcons(); });
    GameDataCenter::getInstance()->SaveData();
}

// --- screen ------------------------------------------------------------------

void RollGameUI::UpdateUI()
{
    GameDataCenter* profile = GameDataCenter::getInstance();
    SetText(findChildNode("Label_Gold"), engine::format("%d", profile->getGold()));
    SetText(findChildNode("Label_Gem"), engine::format("%d", profile->getGem()));
}

void RollGameUI::UpdateRollBtn()
{
    Node* text = findChildNode("Label_RollText");
    Node* amount = findChildNode("Label_RollAmount");
    // The file's position is noted only once, with a flag in mArgs. Noted again after the shift
    // below, the text would creep 48 further to the right.
    if (text && !hasArg(kRollTextPosKey)) {
        mRollTextPos = text->getPosition();
        mArgs[kRollTextPosKey] = engine::Value(true);
    }
    GameDataCenter* profile = GameDataCenter::getInstance();
    engine::Vec2 at = mRollTextPos;
    // The first roll of the day is free and comes before stored chances, so their number is hidden
    // until it is used.
    if (profile->getTodayRollTimes() <= 0) {
        SetText(text, StringTable::GetString("RollGame_FreeRoll"));
        SetText(amount, "");
    } else if (profile->getRollAmount() > 0) {
        SetText(text, StringTable::GetString("RollGame_Roll"));
        SetText(amount, engine::format("x%d", profile->getRollAmount()));
    } else {
        // Starts from the noted position on each call, so repeated updates do not add up.
        at = at + engine::Vec2(48.f, 0.f);
        SetText(text, StringTable::GetString("RollGame_Roll"));
        SetText(amount, "");
    }
    if (text) text->setPosition(at);
}

void RollGameUI::InitTodayIcons()
{
    for (int i = 0; i < kItemCount; ++i) {
        engine::Sprite* icon = mItemIcons[i];
        RollGameItem* item = GetItem(i);
        SetText(mItemCounts[i], item ? engine::format("x%d", item->Amount()) : "");
        if (!icon) continue;
        icon->setVisible(item != nullptr);
        if (!item) continue;
        const std::string frame = ResourceManager::GetIconName(item->Object_ID());
        // Taken before setSpriteFrame can change the size; it serves only as the last resort for
        // the scale below.
        const float width = icon->getContentSize().width;
        if (!frame.empty() && icon->setSpriteFrame(frame) && icon->getContentSize().width > 0.f) {
            // Brings the picture to the width kIconWidth; the height follows in proportion.
            icon->setScale(kIconWidth / icon->getContentSize().width);
        } else {
            // No picture of its own (roll chances): the file's picture, at the file's scale.
            if (!frame.empty())
                YM_LOG_WARN(kLog, "no icon frame %s; the file's picture is kept", frame.c_str());
            if (mFileIconFrames[i]) icon->setSpriteFrame(mFileIconFrames[i].get());
            icon->setScale(mFileIconScale[i] > 0.f ? mFileIconScale[i]
                                                   : (width > 0.f ? kIconWidth / width : 1.f));
        }
    }
}

// --- today's goods -----------------------------------------------------------

RollGameItem* RollGameUI::GetItem(int index) const
{
    if (index < 0 || index >= kItemCount) return nullptr;
    // Callers have to test for null even with a valid index, because an empty place holds -1.
    return RollGameProbability::GetRollGameItem(mTodayItems[index]);
}

// Draws a new day: up to 2 goods not yet owned from the first list, then goods of the second until
// there are 7, then the head of the third. If the first list yields only 1, the second may supply
// 6. The result is shuffled and saved.
void RollGameUI::RefreshTodayItems()
{
    std::vector<std::vector<int>> lists = RollGameProbability::GetRandomItems();
    // Makes the indexes 0 to 2 valid even when fewer lists come back.
    lists.resize(3);
    std::vector<int> goods;
    for (int id : lists[0]) {
        if (goods.size() >= 2) break;
        RollGameItem* item = RollGameProbability::GetRollGameItem(id);
        if (item && !Owned(item)) goods.push_back(id);
    }
    for (int id : lists[1]) {
        if (goods.size() >= 7) break;
        if (RollGameProbability::GetRollGameItem(id)) goods.push_back(id);
    }
    if (!lists[2].empty() && RollGameProbability::GetRollGameItem(lists[2].front()))
        goods.push_back(lists[2].front());
    const int n = static_cast<int>(goods.size());
    // Swaps the first place with a random one n times. With no goods the body is not entered, so
    // goods[0] is not touched.
    for (int k = 0; k < n; ++k)
        std::swap(goods[0], goods[static_cast<size_t>(engine::Random::rangeInt(0, n - 1))]);
    if (n < kItemCount)
        YM_LOG_WARN(kLog, "the roll table offers %d goods for the day; %d places stay empty", n,
                    kItemCount - n);
    for (int i = 0; i < kItemCount; ++i)
        mTodayItems[i] = i < n ? goods[static_cast<size_t>(i)] : -1;
    SaveRollItems();
}

void RollGameUI::InitTodayItems()
{
    const std::vector<int> stored = GameDataCenter::getInstance()->getRollGameItems();
    // A list of another length, or ids without a record (an older table, placeholders):
    // the day starts again rather than offering places that give nothing.
    bool valid = stored.size() == static_cast<size_t>(kItemCount);
    for (size_t i = 0; valid && i < stored.size(); ++i)
        valid = RollGameProbability::GetRollGameItem(stored[i]) != nullptr;
    if (!valid) {
        if (!stored.empty())
            YM_LOG_INFO(kLog, "today's stored goods (%zu ids) are not eight known goods; new goods drawn",
                        stored.size());
        RefreshTodayItems();
        return;
    }
    std::copy(stored.begin(), stored.end(), mTodayItems.begin());
    for (int i = 0; i < kItemCount; ++i) {
        // Only a unique good that is owned gives up its place; the others can be won again.
        if (!IsUnique(mTodayItems[i]) || !Owned(GetItem(i))) continue;
        std::vector<std::vector<int>> lists = RollGameProbability::GetRandomItems();
        lists.resize(3);
        // The id to be replaced is still in the list here, so it cannot be chosen as its own
        // successor. Replacements made earlier in the loop count as well.
        auto listed = [this](int id) {
            return std::find(mTodayItems.begin(), mTodayItems.end(), id) != mTodayItems.end();
        };
        int replacement = -1;
        for (int id : lists[0]) {
            RollGameItem* item = RollGameProbability::GetRollGameItem(id);
            if (item && !Owned(item) && !listed(id)) {
                replacement = id;
                break;
            }
        }
        // Second choice when the first list has no unowned good that is off the wheel. If this
        // list has none either, the place becomes -1 and stays empty.
        if (replacement < 0) {
            for (int id : lists[1]) {
                if (RollGameProbability::GetRollGameItem(id) && !listed(id)) {
                    replacement = id;
                    break;
                }
            }
        }
        mTodayItems[i] = replacement;
        SaveRollItems();
    }
}

void RollGameUI::SaveRollItems()
{
    // The ids are joined by "_": 3, 17 and -1 become "3_17_-1". Empty places are written too, so
    // the text has one piece for each place.
    std::string text;
    for (int i = 0; i < kItemCount; ++i) {
        if (i) text += "_";
        text += engine::format("%d", mTodayItems[i]);
    }
    GameDataCenter* profile = GameDataCenter::getInstance();
    profile->setRollGameItems(text);
    profile->SaveData();
}

// --- rolling -----------------------------------------------------------------

int RollGameUI::NextRandomRollIItem()
{
    // The weights may depend on how many rolls were made today; Roll draws before it raises that
    // count.
    const int times = GameDataCenter::getInstance()->getTodayRollTimes();
    std::vector<float> weights(kItemCount, 0.f);
    bool any = false;
    for (int i = 0; i < kItemCount; ++i) {
        RollGameItem* item = GetItem(i);
        const float w = item ? item->getProbability(times) : 0.f;
        // A place without a record, and a negative or broken weight, is never drawn.
        if (w > 0.f && std::isfinite(w)) {
            weights[static_cast<size_t>(i)] = w;
            any = true;
        }
    }
    // The -1 tells Roll to stop, and RandomChoose is not asked to choose among weights that are
    // all 0.
    return any ? YmUtils::RandomChoose(weights) : -1;
}

float RollGameUI::WheelAngleFor(int index)
{
    // A place takes 45 degrees. Place 0 rests at 2517, which is 6 full turns and 357 degrees;
    // place 3 rests at 2517 - 135 = 2382, which is 6 turns and 222 degrees.
    return 2517.f - 45.f * static_cast<float>(index);
}

// Returns true once a roll has been made. It returns false during a turn, when no chance is left
// (the offer for more opens instead) and when nothing can be drawn.
bool RollGameUI::Roll()
{
    if (mRolling) return false;
    GameDataCenter* profile = GameDataCenter::getInstance();
    const int times = profile->getTodayRollTimes();
    const bool free = times <= 0;
    if (!free && profile->getRollAmount() <= 0) {
        GlobalDialog::getInstance()->ShowPkg(kPkgRollChances, true);
        return false;
    }
    // Drawn before anything is paid: with nothing to draw the roll costs nothing.
    const int index = NextRandomRollIItem();
    if (index < 0) {
        YM_LOG_WARN(kLog, "every good of today weighs 0 at roll %d; no roll", times + 1);
        return false;
    }
    // Paid, won and saved in one go before the wheel turns: the turn only shows the result.
    if (!free) profile->addRollAmount(-1);
    // A negative count is treated as 0, so the free roll leaves at least 1 and the next one has to
    // be paid for.
    profile->setTodayRollTimes(std::max(times, 0) + 1);
    // Shown once the wheel stops on it, not before: the turn is the surprise.
    const ProfileHoldings before = ProfileHoldings::Take();
    // Must come before InitTodayItems, which may put another id at this index.
    GiveGoods(mTodayItems[static_cast<size_t>(index)]);
    mPendingGains = ProfileHoldings::Between(before, ProfileHoldings::Take());
    // The good just won may be replaced here, but Roll does not redraw the icons, so the wheel
    // turns with the pictures it had.
    InitTodayItems();
    profile->SaveData();
    UpdateRollBtn();

    // Set before the check for the wheel, because FinishRoll does nothing unless mRolling is true.
    mRolling = true;
    mPendingAward = index;
    if (!mWheel) {
        FinishRoll(true);
        return true;
    }
    mWheel->stopAllActionsByTag(kSpinTag);
    // Brings the resting angle into 0 to 359 in whole degrees: a wheel left at 2382 starts from
    // 222. Adding 360 before the second remainder keeps a negative angle in range.
    const float start =
        static_cast<float>(((static_cast<long long>(mWheel->getRotation()) % 360) + 360) % 360);
    mWheel->setRotation(start);
    const float duration = 2.0f + 0.5f * engine::Random::random01();
    // The wheel turns by the difference, so it ends on the prize's angle wherever it started: from
    // 222 to place 0 it is 2517 - 222 = 2295 degrees.
    engine::Action* turn = engine::Sequence::create(
        {engine::EaseInOut::create(engine::RotateBy::create(duration, WheelAngleFor(index) - start), 3.f),
         engine::CallFunc::create([this] { FinishRoll(true); })});
    turn->setTag(kSpinTag);
    mWheel->runAction(turn);
    return true;
}

void RollGameUI::FinishRoll(bool withSplash)
{
    // A call without a roll in progress stops here, so one roll is finished only once.
    if (!mRolling) return;
    const int index = mPendingAward;
    mRolling = false;
    mPendingAward = -1;
    if (mWheel) {
        mWheel->stopAllActionsByTag(kSpinTag);
        // A turn cut short leaves the wheel at some angle in between, so the prize's angle is set
        // outright. After a full turn it is there already.
        mWheel->setRotation(WheelAngleFor(index));
    }
    UpdateUI();
    RewardNotice::getInstance()->Show(mPendingGains);
    mPendingGains.clear();
    if (withSplash) {
        Splash(index);
        YmUtils::Invoke(getOwner(), 0.2f, [this] { InitTodayIcons(); });
    } else {
        // On the way out the icons are redrawn at once rather than by a delayed call on the owner.
        InitTodayIcons();
    }
    GameDataCenter::getInstance()->SaveData();
}

// Gives the good of one place directly: no chance is paid, no roll is counted and the wheel does
// not turn.
void RollGameUI::GetAward(int index)
{
    if (index < 0 || index >= kItemCount) return;
    {
        GainScope gains;
        // The id is read before InitTodayItems below can replace it.
        GiveGoods(mTodayItems[static_cast<size_t>(index)]);
    }
    InitTodayItems();
    UpdateUI();
    Splash(index);
    YmUtils::Invoke(getOwner(), 0.2f, [this] { InitTodayIcons(); });
    GameDataCenter::getInstance()->SaveData();
}

// Adds the good to the profile by the kind of its object. Returns false for an id without a record
// or an object the roll cannot give; for gold and gems the profile's own answer is passed on.
// Saving is left to the callers.
bool RollGameUI::GiveGoods(int itemId)
{
    RollGameItem* item = RollGameProbability::GetRollGameItem(itemId);
    if (!item) return false;
    GameDataCenter* profile = GameDataCenter::getInstance();
    const int object = item->Object_ID();
    const int amount = item->Amount();
    switch (KindOfGood(object)) {
    case EGoodKind::Currency:
        if (object == 1) return profile->addGold(amount);
        if (object == 2) return profile->addGem(amount);
        if (object == 4) {
            profile->addRollAmount(amount);
            return true;
        }
        // A currency with any other number ends in the warning below.
        break;
    case EGoodKind::Weapon:
        // One level per gift; the record's amount is not used here, nor for pets below.
        profile->addWeaponLevel(object, 1);
        return true;
    case EGoodKind::Item:
        // As every grant of an item: units of a locked item unlock it too.
        profile->addPkgObjCount(object, amount);
        return true;
    case EGoodKind::Pet:
        profile->addPetLevel(object, 1);
        return true;
    default:
        break;
    }
    YM_LOG_WARN(kLog, "roll good %d gives object %d, which the roll cannot give", itemId, object);
    return false;
}

void RollGameUI::Splash(int index)
{
    if (index < 0 || index >= kItemCount || !mItemIcons[index]) return;
    Node* place = mItemIcons[index]->getParent();
    if (!place) return;
    ResourceManager::PreloadSkeletonsFolder("Animation/UIEffect");
    skeleton::Armature* splash =
        YmUtils::CreateOnceSkeletonAnimation(engine::Vec2(0.f, -80.f), "UIEffect", "Splash");
    if (!splash) {
        YM_LOG_WARN(kLog, "armature UIEffect (Splash) is missing; the prize shows without it");
        return;
    }
    // OnOwnerExit searches by this name to remove a splash that is still there when the dialog is
    // left.
    splash->setName(kSplashName);
    splash->setScale(0.5f);
    splash->setRotation(180.f);
    // Added to the icon's parent, where OnOwnerExit looks for it; as a child of the icon it would
    // also take on the scale that InitTodayIcons sets.
    place->addChild(splash, -1);
}
