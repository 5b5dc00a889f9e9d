/*
 * Runs the world map: it slides between areas, starts levels and keeps the column of package icons
 * up to date. init() registers the messages and buttons, OnOwnerEnter finds the area nodes, and
 * Start builds the icons, moves to the player's area and opens at most one greeting. Swipes,
 * arrows and area buttons all end in OnSelectArea, which changes mCurArea and starts the cooldown
 * that Update counts down. A level press is checked before the battle scene loads; a refused level
 * leaves the player on the map with a notice.
 */
#include "menus/MapManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "battle/LevelDataCenter.h"
#include "battle/LevelScriptRunner.h"
#include "data/GameDataCenter.h"
#include "data/StringTable.h"
#include "data/TableManager.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/Armature.h"
#include "framework/ResourceManager.h"
#include "framework/SceneManager.h"
#include "framework/YmEngine.h"
#include "framework/YmInput.h"
#include "framework/YmNodeReader.h"
#include "framework/YmScene.h"
#include "framework/YmTween.h"
#include "framework/YmUtils.h"
#include "menus/GlobalDialog.h"
#include "menus/NameNumber.h"
#include "menus/PackageIcon.h"
#include "menus/ShortNotice.h"

using engine::Node;
using engine::Vec2;

MapManager* MapManager::mInstance = nullptr;

namespace {
constexpr int kLastLevel = 30;
const char* const kPkgIconFile = "Jsons/PackageIcon.json";
} // namespace

// The comparison matters when a newer map was created before this one is destroyed: the newer one
// stays registered.
MapManager::~MapManager()
{
    // The lucky roll and other dialogs outlive the map: they must never reach a freed manager.
    if (mInstance == this) mInstance = nullptr;
}

bool MapManager::init()
{
    BindMessage("MapManager::OnStartLevel", &MapManager::OnStartLevel);
    BindMessage("YmButtonMessage", &MapManager::OnYmButtonMessage);
    BindMessage("PkgGranted", &MapManager::OnPkgGranted);
    AnswerButton("OnBack", [](Node*) { SceneManager::getInstance()->LoadScene(ESceneName::Title); });
    AnswerButton("OnStore", [](Node*) { SceneManager::getInstance()->PushScene(ESceneName::Store); });
    AnswerButton("OnSelectArea", [this](Node* sender) {
        if (!sender) return;
        int area = NameNumber(sender->getName(), 1, 1, kAreaCount);
        if (area < 0) return;
        // A higher area number slides in as forward, a lower one as backward: from area 2, area 3
        // passes -1 and area 1 passes 1. The shown area itself is rejected by OnSelectArea.
        OnSelectArea(area, area >= mCurArea ? -1 : 1);
    });
    AnswerButton("OnPreArea", [this](Node*) { OnPreArea(); });
    AnswerButton("OnNextArea", [this](Node*) { OnNextArea(); });
    AnswerButton("OnRollGame", [this](Node*) { ShowRollGame(true); });
    AnswerButton("ClearTalbes", [](Node*) {
        TableManager::ClearAllTables();
        TableManager::CheckAllTables();
    });
    mInstance = this;
    return true;
}

void MapManager::OnOwnerEnter()
{
    // Joined here as well as at creation: the scene being built is the bus only once it runs.
    ListenMessage();
    // "Area_1" goes to index 0. An area that is not found stays null, which OnSelectArea
    // tolerates.
    for (int a = 0; a < kAreaCount; ++a)
        mAreas[static_cast<size_t>(a)] = findChildNode(engine::format("Area_%d", a + 1));
    Node* store = findChildNode("Btn_Store");
    // The mark keeps a second entering from starting another tween, which would also take a
    // position in mid-bob as its resting point.
    if (store && !hasArg("StoreBobbing")) {
        mArgs["StoreBobbing"] = engine::Value(true);
        Vec2 at = store->getPosition();
        YmTween::moveToExt(store, 1.f, at - Vec2(0, 10), 1.f, at, true);
    }
}

void MapManager::Start()
{
    ResourceManager::PreloadSkeletonsUI();
    mPkgIcons.fill(nullptr);
    // Every slot has just been emptied, so this builds the icons from scratch.
    UpdatePkgIcons();

    GameDataCenter* profile = GameDataCenter::getInstance();
    const int unlock = profile->getUnlockLevel();
    // A player past the last level stays on the last area rather than on the first.
    const int area = std::min(std::max(ResourceManager::GetAreaByLevel(unlock), 1), kAreaCount);
    // The map starts on area 1, so that area needs no move. The slide also starts the switch
    // cooldown.
    if (area != 1) OnSelectArea(area, -1);

    GlobalDialog* dialogs = GlobalDialog::getInstance();
    // One chain of else branches, so no two greetings open together: the login package goes first,
    // then the tutorial on level 1, then the gold package after the first win.
    if (!profile->hasBuyPkg(Pkg_Login))
        dialogs->ShowLoginPkg(true);
    else if (unlock == 1)
        dialogs->ShowTutorial(7);
    else if (unlock == 2 && profile->GetArg("WinFirstLevel", "false") == "true")
        dialogs->ShowPkg(Pkg_Gold, true);
    CheckNewUnlockBubble();
    ShowLevelRefusal();
}

void MapManager::ShowLevelRefusal()
{
    LevelDataCenter* level = LevelDataCenter::getInstance();
    if (level->mRefusal.empty()) return;
    // Cleared before showing, so coming back to the map does not repeat the notice.
    level->mRefusal.clear();
    std::string text = StringTable::GetString("Notice_LevelRefused");
    if (text.empty()) text = "This level cannot be played: its data is damaged.";
    // Over the whole screen, in its coordinates: the scene itself.
    Node* scene = YmEngine::getInstance()->getCurrentScene();
    ShortNotice::Show(scene ? scene : getOwner(), text);
}

void MapManager::Update(float dt)
{
    // May end slightly below zero; OnSelectArea tests for values above zero, so that does no harm.
    if (mSwitchCooldown > 0.f) mSwitchCooldown -= dt;
    YmInput* input = YmInput::getInstance();
    if (!input) return;
    if (input->getMouseButtonDown(0)) {
        Node* touched = input->getTouchNode();
        // Buttons other than the level buttons keep their touches; a swipe may start on a level.
        if (!touched || touched->getName().find("Level") != std::string::npos) {
            mTouchStart = input->position;
            mTouchHeld = true;
        }
    }
    // mTouchHeld is set by an accepted press, so releasing a touch that began on another button
    // never turns the map.
    if (input->getMouseButtonUp(0) && mTouchHeld) {
        mTouchHeld = false;
        // Positive when the finger moved left: from x = 600 to 450 gives 150, more than
        // kSwipeDistance, and the next area comes. A move of 100 or less either way does nothing.
        float d = mTouchStart.x - input->position.x;
        if (d > kSwipeDistance)
            OnNextArea();
        else if (d < -kSwipeDistance)
            OnPreArea();
    }
}

void MapManager::OnSelectArea(int area, int dir)
{
    // Past this line both area numbers lie in 1..kAreaCount and differ, so the two lookups below
    // stay inside mAreas and never give the same slot.
    if (area < 1 || area > kAreaCount || area == mCurArea || mSwitchCooldown > 0.f) return;
    Node* from = mAreas[static_cast<size_t>(mCurArea - 1)];
    Node* to = mAreas[static_cast<size_t>(area - 1)];
    // With dir -1 the old area leaves to x = -1024 while the new one starts at 1024 and moves to
    // 0; dir 1 mirrors both.
    if (from) YmTween::moveTo(from, kSwitchTime, Vec2(1024.f * dir, 0));
    if (to) {
        // A slide still running on this node would pull against the new start position.
        to->stopAllActions();
        to->setPosition(-1024.f * dir, 0);
        YmTween::moveTo(to, kSwitchTime, Vec2(0, 0));
    }

    if (Node* ship = findChildNode("Area_Ship")) {
        ship->stopAllActions();
        // The size comes from the Y scale because the X scale may already be negative from an
        // earlier turn. dir -1 gives a positive X scale, dir 1 a negative one.
        ship->setScaleX(static_cast<float>(-dir) * std::fabs(ship->getScaleY()));
        YmTween::scaleToExt(ship, kSwitchTime * 0.5f, 1.3f, kSwitchTime * 0.5f, 1.f, false);
        if (Node* btn = findChildNode(engine::format("AreaBtn_%d", area))) {
            // This position is in the space of the button's parent; when the ship hangs under
            // another parent it is converted through world space, or the ship would stop in the
            // wrong place.
            Vec2 target = btn->getPosition();
            if (btn->getParent() && ship->getParent() && btn->getParent() != ship->getParent())
                target = ship->getParent()->convertToNodeSpace(btn->getParent()->convertToWorldSpace(target));
            YmTween::moveTo(ship, kSwitchTime, target);
        }
    }

    // Set before the title callback is queued, since that callback reads mCurArea when it runs.
    mCurArea = area;
    mSwitchCooldown = kSwitchTime;
    if (Node* title = findChildNode("Label_Title")) {
        title->stopAllActions();
        // Height goes to 0 in 0.15 s and back to 1.5 in another 0.15 s, together as long as
        // kSwitchTime.
        YmTween::scaleToExt(title, 0.15f, engine::Size(1.5f, 0.f), 0.15f, engine::Size(1.5f, 1.5f));
        // The name changes while the label is flat.
        YmUtils::Invoke(mOwner, 0.15f, [this]() {
            // Looked up again instead of keeping the pointer from above, so a label removed
            // meanwhile is just skipped.
            if (auto* label = dynamic_cast<engine::Label*>(findChildNode("Label_Title")))
                label->setString(StringTable::GetString(engine::format("AreaName_%d", mCurArea)));
        });
    }
}

void MapManager::OnNextArea()
{
    // Wraps from the last area to the first but still passes -1, so area 1 comes in from the right
    // like any next area.
    OnSelectArea(mCurArea >= kAreaCount ? 1 : mCurArea + 1, -1);
}

void MapManager::OnPreArea()
{
    // The mirror case: from area 1 it wraps to the last area, which comes in from the left.
    OnSelectArea(mCurArea <= 1 ? kAreaCount : mCurArea - 1, 1);
}

Node* MapManager::CreatePkgIcon(const Vec2& position)
{
    Node* icon = YmNodeReader::ReadNodeFromJson(kPkgIconFile);
    if (!icon) {
        YM_LOG_WARN("menus", "map: package icon file %s cannot be read", kPkgIconFile);
        return nullptr;
    }
    icon->setPosition(position);
    AddChild(icon);
    // The glow is optional: without its armature the icon is still returned and usable.
    if (skeleton::Armature* fx = YmUtils::BuildSkeletonArmature("PkgEffect")) {
        fx->getAnimation()->play("IconEffect");
        fx->setPosition(65, 20);
        icon->addChild(fx);
    } else {
        YM_LOG_WARN("menus", "map: armature PkgEffect is missing; the package icon has no glow");
    }
    return icon;
}

float MapManager::PkgIconSpacing(float winHeight)
{
    // The third icon keeps its margin above the bottom edge on the shortest screens; taller ones
    // keep the full spacing.
    const float lowest = -winHeight / 2.f + kPkgIconMargin;
    // Two gaps separate three icons, hence the division by 2. At height 480 the lowest centre is
    // -194 and the spacing (100 + 194) / 2 = 147; at 640 the result would be 187, so the full 150
    // is used.
    return std::min(kPkgIconSpacing, (kPkgIconTop - lowest) / 2.f);
}

void MapManager::UpdatePkgIcons()
{
    GameDataCenter* profile = GameDataCenter::getInstance();
    std::vector<int> kinds;
    // The weapon icon stays while either weapon package is missing; kinds 4 and 5 are listed
    // regardless of purchases.
    if (!profile->hasBuyPkg(Pkg_Weapon_104) || !profile->hasBuyPkg(Pkg_Weapon_105)) kinds.push_back(2);
    kinds.push_back(4);
    kinds.push_back(5);
    for (size_t i = 0; i < mPkgIcons.size(); ++i) {
        // A reference, so building or removing an icon below updates the array itself.
        Node*& slot = mPkgIcons[i];
        if (i < kinds.size()) {
            if (!slot) {
                Vec2 at = YmEngine::getWinPoint(-0.5f, 0.f) +
                          Vec2(80.f, kPkgIconTop - PkgIconSpacing(YmEngine::getWinSize().height) *
                                                       static_cast<float>(i));
                // A failed build leaves the slot null, and the next call tries again.
                slot = CreatePkgIcon(at);
            }
            if (slot)
                if (auto* icon = dynamic_cast<PackageIcon*>(slot->getComponent("PackageIcon")))
                    icon->SetInfo(kinds[i]);
        } else if (slot) {
            // Once both weapons are bought, kinds shrinks from 2, 4, 5 to 4, 5: slots 0 and 1 are
            // given new kinds where they stand and the last slot is removed. Nulling the slot
            // keeps no pointer to the removed node.
            slot->removeFromParent();
            slot = nullptr;
        }
    }
}

void MapManager::CheckNewUnlockBubble()
{
    if (!GameDataCenter::getInstance()->hasAnyTypeNewUnlock()) return;
    Node* holder = findChildNode("Btn_Store/Bubble");
    // A bubble already present under that name is kept rather than stacked with a second one.
    if (!holder || holder->getChildByName("UnlockBubble")) return;
    if (engine::Sprite* bubble = ResourceManager::CreateNewUnlockBubble(1.f)) holder->addChild(bubble);
}

void MapManager::ShowRollGame(bool show)
{
    GlobalDialog::getInstance()->ShowRollGame(show);
}

void MapManager::OnStartLevel(va_list args)
{
    Node* pressed = va_arg(args, Node*);
    if (!pressed) return;
    const std::string& name = pressed->getName();
    // The pressed node's name picks the action: "Back", "Clear", or otherwise a name holding a
    // level number.
    if (name == "Back") {
        SceneManager::getInstance()->LoadScene(ESceneName::Title);
    } else if (name == "Clear") {
        TableManager::ClearAllTables();
        TableManager::CheckAllTables();
    } else {
        int level = NameNumber(name, 1, 0, kLastLevel);
        // Names without a usable level number are ignored.
        if (level < 0) return;
        // Checked before the scene changes; an empty string means the level can be played.
        std::string why = LevelScriptRunner::CheckLevel(level);
        if (!why.empty()) {
            // ShowLevelRefusal returns early on an empty mRefusal, so the reason has to be stored
            // before the call.
            LevelDataCenter::getInstance()->mRefusal = why;
            ShowLevelRefusal();
            return;
        }
        // The level has to be chosen before the battle scene is requested.
        LevelDataCenter::getInstance()->SetGameLevel(level);
        SceneManager::getInstance()->LoadScene(ESceneName::Battle);
    }
}

void MapManager::OnYmButtonMessage(va_list args)
{
    const char* message = va_arg(args, const char*);
    Node* sender = va_arg(args, Node*);
    AnswerButtonMessage(message, sender);
}

void MapManager::OnPkgGranted(va_list)
{
    // The arguments are not read: whichever package was granted, the column is worked out again
    // from the profile.
    UpdatePkgIcons();
}
