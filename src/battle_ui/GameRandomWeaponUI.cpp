/*
 * A single frame counter drives the roll. Entering draws the result and parks the counter at -1,
 * the start button sets it to kFrames, and each Update shows the icons for the current count
 * before lowering it. Once the count falls below zero the battle start is scheduled with the
 * result drawn on entry, so the flicker has no influence on it.
 */
#include "battle_ui/GameRandomWeaponUI.h"

#include <cstdio>

#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "framework/ResourceManager.h"
#include "framework/YmUtils.h"

namespace {
constexpr uint8_t kNothingOpacity = 70;
}

bool GameRandomWeaponUI::init()
{
    GameDialogBase::init();
    AnswerButton("OnStartGame", [this](engine::Node*) {
        // The flag stays set after the roll has ended, so a later press cannot restart the counter
        // until the dialog is entered again.
        if (mStarted) return;
        mStarted = true;
        Grey(findChildNode("Btn_Start"));
        mCounter = kFrames;
    });
    return true;
}

void GameRandomWeaponUI::OnOwnerEnter()
{
    GameDialogBase::OnOwnerEnter();
    mOutcome = BonusRollOutcome::Draw(5);
    mCounter = -1;
    mStarted = false;
    mUpdates = 0;
}

void GameRandomWeaponUI::Update(float dt)
{
    GameDialogBase::Update(dt);
    if (mCounter < 0) return;
    // Showing comes before counting down, so the counts 180 to 0 each get an update, 181 in all,
    // and the card that settles at 0 is still reached.
    UpdateChangeIcons();
    ++mUpdates;
    --mCounter;
    if (mCounter < 0) OnRollEnd();
}

void GameRandomWeaponUI::ShowIcon(int icon, int objectId)
{
    char name[32];
    std::snprintf(name, sizeof name, "Card_Icon_%d", icon);
    auto* sprite = findChildNode<engine::Sprite>(name);
    if (!sprite) return;
    const std::string frame = ResourceManager::GetIconName(objectId);
    // Nothing rolled for this card: it settles faded.
    const bool shown = !frame.empty() && sprite->setSpriteFrame(frame);
    sprite->setOpacity(shown ? 255 : kNothingOpacity);
}

void GameRandomWeaponUI::UpdateChangeIcons()
{
    const int c = mCounter;
    auto entry = [this](size_t i) { return i < mOutcome.size() ? mOutcome[i].first : 0; };
    // A card takes its drawn entry on one exact count and is left alone below it: the pet card is
    // random from 180 to 121 and fixed at 120.
    if (c > kPetSettles)
        ShowIcon(1, engine::Random::rangeInt(401, 403));
    else if (c == kPetSettles)
        ShowIcon(1, entry(0));
    if (c > kSecondSettles)
        ShowIcon(2, engine::Random::rangeInt(101, 105));
    else if (c == kSecondSettles)
        ShowIcon(2, entry(1));
    if (c > kFirstSettles)
        ShowIcon(3, engine::Random::rangeInt(101, 105));
    else if (c == kFirstSettles)
        ShowIcon(3, entry(2));
}

void GameRandomWeaponUI::OnRollEnd()
{
    // The counter is already -1 here, so Update stays idle during the delay and this runs once per
    // roll.
    if (engine::Node* owner = getOwner())
        YmUtils::Invoke(owner, kStartDelay, [this] {
            // A copy: closing the roll frees this component before the call returns.
            const BonusRollOutcome::Outcome outcome = mOutcome;
            BonusRollOutcome::StartBattle(GetBattle(), mDialogs, outcome);
        });
}
