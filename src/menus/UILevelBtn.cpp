/*
 * Works out a map button's level from node names when its owner enters the scene, draws the button
 * to suit the profile's unlock level, and turns a tap into a battle or into an offer that leads to
 * one. Drawing happens once per button, while a tap reads the unlock level afresh. Both the tap
 * and the final start run the level's script check, so a refused level reaches no battle by either
 * route. The start counter and the shop package type are static, so offers alternate across the
 * whole map rather than per button.
 */
#include "menus/UILevelBtn.h"

#include "battle/LevelDataCenter.h"
#include "battle/LevelScriptRunner.h"
#include "data/GameDataCenter.h"
#include "data/TableManager.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtils.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/resources/SpriteFrameCache.h"
#include "engine/skeleton/Armature.h"
#include "framework/ResourceManager.h"
#include "framework/SceneManager.h"
#include "framework/YmTween.h"
#include "framework/YmUtils.h"
#include "menus/GlobalDialog.h"
#include "menus/MapManager.h"
#include "menus/NameNumber.h"

using engine::Node;
using engine::Vec2;

int UILevelBtn::mStartCounter = 0;
int UILevelBtn::mShopPkgType = 1;

namespace {

constexpr int kAreas = 3;
// Builds the level number in GetCurrentLevel and takes it apart again in Draw, so both must use
// the same value; with 3 areas the levels run from 1 to 30.
constexpr int kLevelsPerArea = 10;
const char* const kIconSheet = "UI/Common.png";

// Forever: scale to a, then to b, each over a duration drawn once from 1..2 s.
void Breathe(Node* node, float a, float b)
{
    using namespace engine;
    const float toA = Random::rangeFloat(1.f, 2.f);
    const float toB = Random::rangeFloat(1.f, 2.f);
    node->runAction(
        RepeatForever::create(Sequence::create({ScaleTo::create(toA, a), ScaleTo::create(toB, b)})));
}

// Forever: up by 10 in 2 s and back in 2 s.
void Bob(Node* node)
{
    // Stopping first also ends a Breathe on the same node, and the position read next becomes the
    // rest point the bob returns to.
    node->stopAllActions();
    Vec2 at = node->getPosition();
    YmTween::moveToExt(node, 2.f, at + Vec2(0, 10), 2.f, at, true);
}

} // namespace

bool UILevelBtn::init()
{
    // The button's YmButtonMessage targets its own node, whatever its message name.
    BindMessage("YmButtonMessage", &UILevelBtn::OnStartLevel);
    AnswerAnyButton();
    return true;
}

// A button ending in _3 under Area_2 gives (2 - 1) * 10 + 3 = 13. Both names are needed, so a
// missing owner or parent also gives 0.
int UILevelBtn::GetCurrentLevel() const
{
    if (!mOwner || !mOwner->getParent()) return 0;
    int area = NameNumber(mOwner->getParent()->getName(), 1, 1, kAreas);
    int place = NameNumber(mOwner->getName(), 1, 1, kLevelsPerArea);
    if (area < 0 || place < 0) return 0;
    return (area - 1) * kLevelsPerArea + place;
}

// With unlock level 5, level 4 is Cleared, 5 is Current and 6 is Locked. A button without a level
// has mLevel 0 and is not told apart here, so check mLevel first.
UILevelBtn::EState UILevelBtn::GetState() const
{
    const int unlock = GameDataCenter::getInstance()->getUnlockLevel();
    if (unlock < mLevel) return Locked;
    return unlock == mLevel ? Current : Cleared;
}

void UILevelBtn::OnOwnerEnter()
{
    ListenMessage();
    ResourceManager::PreloadSkeletonsUI();
    ResourceManager::PreloadSkeletonsFolder("Animation/Enemy");
    ResourceManager::PreloadSkeletonsFolder("Animation/Enemy2");
    // The prize icons live in the common sheet, which the map's own file need not name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kIconSheet + std::string(".plist"),
                                                                     kIconSheet);
    if (hasArg("Drawn")) return; // a second entry keeps what the first drew
    mLevel = GetCurrentLevel();
    if (mLevel <= 0) {
        YM_LOG_WARN("menus", "level button %s under %s: the names give no level; it stays blank",
                    mOwner->getName().c_str(),
                    mOwner->getParent() ? mOwner->getParent()->getName().c_str() : "-");
        // "Drawn" stays unset on this path, so a later entry tries the names again.
        return;
    }
    mArgs["Drawn"] = engine::Value(true);
    Draw();
}

void UILevelBtn::Draw()
{
    const int unlock = GameDataCenter::getInstance()->getUnlockLevel();
    // Place within the area, 1 to 10: level 11 gives 10 % 10 + 1 = 1, and level 20 gives 19 % 10 +
    // 1 = 10. Subtracting 1 first keeps the tenth level from showing 0.
    const int place = (mLevel - 1) % kLevelsPerArea + 1;
    if (auto* sprite = dynamic_cast<engine::Sprite*>(mOwner))
        sprite->setSpriteFrame(unlock < mLevel ? "MapUI_Mapbutton_Off" : "MapUI_Mapbutton_On");
    auto* label = dynamic_cast<engine::Label*>(findChildNode("Label"));
    auto showNumber = [&]() {
        if (label) label->setString(engine::format("%d", place));
    };

    std::string icon;
    if (TLevelInfo* info = TableManager::GetLevelInfo(mLevel))
        icon = info->mIcon();
    else
        YM_LOG_WARN("menus", "level button %d: no LevelInfo record; it shows its number", mLevel);

    Node* featured = nullptr;
    if (icon.empty()) {
        showNumber();
    } else {
        if (label) label->setString("");
        std::vector<std::string> pieces = YmUtils::SpliteString(icon, "_");
        const std::string& kind = pieces[0];
        if (kind == "Pet" || kind == "Weapon" || kind == "Item") {
            // The icon must be exactly two pieces with a number from 100 to 999: Weapon_101 gives
            // 101, while Weapon_101_2 has three pieces and falls back to the number.
            int id = pieces.size() == 2 ? NameNumber(icon, 1, 100, 999) : -1;
            if (id < 0) {
                YM_LOG_WARN("menus", "level %d: icon %s names no object id; it shows its number", mLevel,
                            icon.c_str());
                showNumber();
            } else if (mLevel < unlock) {
                showNumber(); // cleared: the prize is taken
            } else if (engine::Sprite* picture =
                           engine::Sprite::createWithSpriteFrameName(ResourceManager::GetIconName(id))) {
                // Anchored at the bottom middle, so the scaling keeps the picture's base in place.
                picture->setAnchorPoint(Vec2(0.5f, 0.f));
                picture->setPosition(56, 50);
                mOwner->addChild(picture);
                Breathe(picture, 1.05f, 0.95f);
                featured = picture;
            } else {
                YM_LOG_WARN("menus", "level %d: icon frame %s is missing", mLevel,
                            ResourceManager::GetIconName(id).c_str());
                showNumber();
            }
        } else if (kind == "Enemy") {
            if (skeleton::Armature* enemy = YmUtils::BuildSkeletonArmature(icon)) {
                enemy->getAnimation()->play("Idle");
                enemy->setAnchorPoint(Vec2(0.5f, 0.f));
                enemy->setPosition(56, 80);
                enemy->setScale(0.4f);
                // Unlike a prize, the enemy is drawn in every state; only its colour changes.
                if (unlock < mLevel) {
                    // Locked: a silhouette of what waits there.
                    enemy->setCascadeColorEnabled(true);
                    enemy->setColor(engine::Color3B(0, 0, 0));
                }
                mOwner->addChild(enemy);
                // ScaleTo takes absolute scales, so these bounds are 5% either side of the 0.4 set
                // above; change them together.
                Breathe(enemy, 0.42f, 0.38f);
                featured = enemy;
            } else {
                YM_LOG_WARN("menus", "level %d: armature %s is missing", mLevel, icon.c_str());
                showNumber();
            }
        }
    }

    // Only the current level goes on to get the marker and the bob.
    if (mLevel != unlock) return;
    if (skeleton::Armature* select = YmUtils::BuildSkeletonArmature("BtnSelect")) {
        select->getAnimation()->play("Idle");
        select->setPosition(53, 40);
        mOwner->addChild(select, 10);
    } else {
        YM_LOG_WARN("menus", "level %d: armature BtnSelect is missing; the current level has no marker",
                    mLevel);
    }
    // Must come after Breathe, because Bob stops the node's other actions.
    if (featured)
        Bob(featured);
    else if (label)
        Bob(label);
}

bool UILevelBtn::RefuseUnplayable(int level)
{
    const std::string why = LevelScriptRunner::CheckLevel(level);
    if (why.empty()) return false;
    // Stored before the map is asked for its notice, and kept even when there is no map instance.
    LevelDataCenter::getInstance()->mRefusal = why;
    if (MapManager* map = MapManager::getInstance()) map->ShowLevelRefusal();
    return true;
}

void UILevelBtn::StartBattle(int level)
{
    // A level whose script cannot be played never starts a battle: the player stays on the map.
    if (RefuseUnplayable(level)) return;
    LevelDataCenter::getInstance()->SetGameLevel(level);
    SceneManager::getInstance()->LoadScene(ESceneName::Battle);
}

void UILevelBtn::OnStartLevel(va_list)
{
    GameDataCenter* profile = GameDataCenter::getInstance();
    const int unlock = profile->getUnlockLevel();
    if (mLevel <= 0 || unlock < mLevel) return;
    if (RefuseUnplayable(mLevel)) return; // before any offer is shown for it
    // Counted only after the lock and script checks, so a refused tap does not shift the offers.
    // Counted starts 1 and 3 go straight to battle; 2 and 4 show an offer.
    if (!(unlock == 1 && mLevel == 1)) ++mStartCounter;
    if (unlock == 2 && profile->GetArg("WinFirstLevel", "false") == "true")
        profile->mArgs["WinFirstLevel"] = "false";
    // The first test covers the uncounted start of level 1: the counter is then still 0, which is
    // even and would otherwise lead to an offer.
    if (mStartCounter < 1 || mStartCounter % 2 == 1) {
        StartBattle(mLevel);
        return;
    }
    // Every second counted start shows an offer first; the level starts when it closes, taken or not.
    // The callback is set before the offer: an offer that cannot be shown runs it at once.
    const int level = mLevel;
    // Captures the number alone, and StartBattle is static, so the callback does not depend on
    // this button still existing when the offer closes.
    GlobalDialog::mHidePkgCallback = [level]() { StartBattle(level); };
    GlobalDialog* dialogs = GlobalDialog::getInstance();
    if (profile->hasBuyPkg(Pkg_Weapon_Group)) {
        dialogs->ShowShopPkg(mShopPkgType);
        // Flipped after use, so the first shop offer is type 1 and the next type 2; the other
        // branch leaves the type as it is.
        mShopPkgType = mShopPkgType == 1 ? 2 : 1;
    } else {
        dialogs->ShowPkg(Pkg_Weapon_Group, true);
    }
}
