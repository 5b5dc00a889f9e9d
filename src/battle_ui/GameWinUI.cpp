/*
 * Drives the victory dialog as a small state machine. OnOwnerEnter resets it, copies the three
 * results, moves the buttons out of reach and schedules StartCounting, which sets mCountIndex to
 * 0. Update then counts one label after another and calls ShowButtons after the last. The
 * handlers, the grant and Update share mLeft, so that only one way out of the dialog is taken.
 */
#include "battle_ui/GameWinUI.h"

#include <algorithm>
#include <cstdio>

#include "battle/LevelDataCenter.h"
#include "data/GameDataCenter.h"
#include "data/PkgType.h"
#include "engine/action/Actions.h"
#include "engine/core/Random.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "framework/DialogSeam.h"
#include "framework/SceneManager.h"
#include "framework/YmTween.h"
#include "platform/PlatformManager.h"

using engine::Node;
using engine::Vec2;

namespace {
constexpr const char* kSparks = "Fx/xx.plist";
// Added to a button's y to hide it and subtracted again to show it, so both places must use the
// same value.
constexpr float kHidden = 10000.f;
/// Buttons that stay out of reach until the counting is done.
const char* const kButtons[] = {"Btn_Store", "Btn_Continue", "Btn_Pkg"};
// Equals 0.25 + 0.15, the two figures given to the pop tween in ShowButtons; change them together.
constexpr float kButtonPopSeconds = 0.4f;
constexpr int kStartTag = 0x5717;

void ShowNumber(engine::Label* label, int value)
{
    if (!label) return;
    // The longest int, "-2147483648", needs 12 bytes with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    label->setString(text);
}
} // namespace

bool GameWinUI::init()
{
    GameDialogBase::init();
    AnswerButton("OnStore", [this](engine::Node*) {
        mGate.Finish();
        mLeft = true;
        SceneManager::getInstance()->PushScene(ESceneName::Store);
    });
    AnswerButton("OnContinue", [this](engine::Node*) {
        mGate.Finish();
        mLeft = true;
        SceneManager::getInstance()->PushScene(ESceneName::Map);
    });
    AnswerButton("OnTakePkg", [this](engine::Node*) {
        // The grant comes back as PkgGranted(Pkg_Prop), which starts the next level.
        mGate.Finish();
        // mLeft stays false here, because OnPkgGranted ignores a grant once it is set and the next
        // level would not start.
        PlatformManager::GrantPkg(Pkg_Prop);
    });
    BindMessage("PkgGranted", &GameWinUI::OnPkgGrantedMessage);
    return true;
}

void GameWinUI::OnOwnerEnter()
{
    GameDialogBase::OnOwnerEnter();
    // No button acts until the counting is over and the buttons have come back.
    mGate.Finish();
    mReload = false;
    mLeft = false;
    // kIdle (10) is not below kCounters (3), so Update leaves the labels at 0 until StartCounting
    // runs.
    mCountIndex = kIdle;
    mCountTimer = 0.f;
    GameDataCenter::getInstance()->SaveData();
    LevelDataCenter* level = LevelDataCenter::getInstance();
    // The order matches the labels: kills in Label_Info_1, combo in Label_Info_2, gold in
    // Label_Info_3.
    const int values[kCounters] = {level->mKillCount, level->mMaxCombo, level->mAwardGold};
    for (int k = 0; k < kCounters; ++k) {
        char path[32];
        std::snprintf(path, sizeof path, "Label_Info_%d/Label_Num", k + 1);
        fillSelfChildNode(mLabels[k], path);
        mValues[k] = values[k];
        ShowNumber(mLabels[k], 0);
    }
    if (Node* title = findChildNode("Win_Title")) {
        // A flight still running from an earlier showing would pull against the new one.
        title->stopAllActions();
        title->setPosition(0.f, 0.f);
        title->setScale(4.f);
        // The shrink follows the flight's ease-out: a title shrinking evenly while it races to its
        // corner would run off the screen's edge on its way there.
        title->runAction(engine::EaseOut::create(engine::MoveTo::create(0.5f, Vec2(kTitleX, kTitleY)), 5.f));
        title->runAction(engine::EaseOut::create(engine::ScaleTo::create(0.5f, 1.f), 5.f));
    }
    // Shifts the buttons only if they are not shifted already. A second entry would otherwise
    // leave them 20000 up, and ShowButtons takes only 10000 off.
    if (!mButtonsHidden) {
        for (const char* name : kButtons)
            if (Node* button = findChildNode(name)) button->setPositionY(button->getPositionY() + kHidden);
        mButtonsHidden = true;
    }
    // On the dialog's own node, so the call goes wherever the dialog goes; tagged so that a dialog shown
    // again never counts twice.
    if (Node* owner = getOwner()) {
        owner->stopActionByTag(kStartTag);
        engine::Action* start = engine::Sequence::create(
            {engine::DelayTime::create(kCountDelay), engine::CallFunc::create([this] { StartCounting(); })});
        start->setTag(kStartTag);
        owner->runAction(start);
    }
}

// Adds a burst at a point given in the coordinates of the dialog's node. Without an owner or a
// particle system it does nothing.
void GameWinUI::AddSparks(const Vec2& at, float seconds)
{
    Node* owner = getOwner();
    engine::ParticleSystemQuad* sparks = owner ? engine::ParticleSystemQuad::create(kSparks) : nullptr;
    if (!sparks) return;
    sparks->setPosition(at);
    sparks->setDuration(seconds);
    sparks->setAutoRemoveOnFinish(true);
    owner->addChild(sparks, 10);
}

// Runs 0.5 s after entry, just as the title's 0.5 s flight ends, and scatters three bursts up to
// 30 units either way around its resting place.
void GameWinUI::StartCounting()
{
    for (int k = 0; k < 3; ++k) {
        const float dx = static_cast<float>(engine::Random::rangeInt(-30, 30));
        const float dy = static_cast<float>(engine::Random::rangeInt(-30, 30));
        AddSparks(Vec2(kTitleX + dx, kTitleY + dy), 0.25f);
    }
    mCountIndex = 0;
    mCountTimer = kCountSeconds;
}

void GameWinUI::Update(float dt)
{
    GameDialogBase::Update(dt);
    if (mCountIndex < kCounters) {
        mCountTimer -= dt;
        engine::Label* label = mLabels[mCountIndex];
        const int value = mValues[mCountIndex];
        if (mCountTimer > 0.f) {
            // The share of elapsed time, cut to a whole number: with value 50 and 0.125 s left, 50
            // * 0.375 / 0.5 = 37.5 shows 37.
            const double shown = static_cast<double>(value) * (kCountSeconds - mCountTimer) / kCountSeconds;
            ShowNumber(label, static_cast<int>(shown));
        } else {
            // Writes the exact value, since the last running figure may have fallen short of it.
            ShowNumber(label, value);
            // The next counter gets its full time; the excess of a long frame is dropped, so one
            // update finishes at most one counter.
            mCountTimer = kCountSeconds;
            if (label) {
                Vec2 at = label->getPosition();
                // The label's position is relative to its parent, while the sparks hang on the
                // dialog's node, so the parent's offset is added.
                if (label->getParent()) at = at + label->getParent()->getPosition();
                AddSparks(at, 0.2f);
            }
            ++mCountIndex;
            // At index 3 the counting block no longer runs, so this call comes once per count.
            if (mCountIndex >= kCounters) ShowButtons();
        }
    }
    // The grant handler only sets the flag; the scene is loaded from here, on the next update.
    if (mReload) {
        mReload = false;
        // Whatever ended the dialog first wins: a second scene load would start two battles.
        if (!mLeft) {
            mLeft = true;
            SceneManager::getInstance()->LoadScene(ESceneName::Battle);
        }
    }
}

void GameWinUI::ShowButtons()
{
    if (!mButtonsHidden) return;
    mButtonsHidden = false;
    for (const char* name : kButtons) {
        Node* button = findChildNode(name);
        if (!button) continue;
        button->setPositionY(button->getPositionY() - kHidden);
        button->setScale(0.5f);
        YmTween::scaleToExt(button, 0.25f, 2.2f, 0.15f, 2.f, false);
    }
    // Once the player has been sent on, the gate stays shut even though the buttons are back.
    if (!mLeft) mGate.Open(kButtonPopSeconds);
    DialogSeam* dialogs = DialogSeam::get();
    // Until tutorial step 8 is marked as passed, that step takes the place of the roll.
    if (GameDataCenter::getInstance()->hasPassTutorial(8))
        dialogs->ShowRollGame();
    else
        dialogs->ShowTutorial(8);
}

void GameWinUI::OnPkgGranted(int id)
{
    // A second grant before the reload must not skip a further level.
    if (id != 17 || mLeft || mReload) return;
    LevelDataCenter* level = LevelDataCenter::getInstance();
    // Level 30 is the cap: 12 becomes 13, but 30 stays 30 and is played again.
    level->SetGameLevel(std::min(level->mLevel + 1, 30));
    mReload = true;
}

// Unpacks the message; whoever sends PkgGranted must pass the package id as an int in first place.
void GameWinUI::OnPkgGrantedMessage(va_list args)
{
    OnPkgGranted(va_arg(args, int));
}
