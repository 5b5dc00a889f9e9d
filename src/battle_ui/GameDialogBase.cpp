/*
 * Carries a button press from the message bus through the gate to the answer a dialog registered.
 * Entering joins the bus and opens the gate, Update runs the settle time down, and leaving quits
 * the bus. A subclass that overrides init, OnOwnerEnter or Update must call the version here, or
 * presses stay unbound or the gate does not settle.
 */
#include "battle_ui/GameDialogBase.h"

#include "battle_ui/GameDialogManager.h"
#include "engine/scene/Node.h"
#include "framework/YmTween.h"

bool GameDialogBase::init()
{
    BindMessage("YmButtonMessage", &GameDialogBase::OnYmButtonMessage);
    return true;
}

void GameDialogBase::OnOwnerEnter()
{
    ListenMessage();
    mGate.Open(mSettleSeconds);
}

void GameDialogBase::OnOwnerExit()
{
    UnListenMessage();
}

void GameDialogBase::Update(float dt)
{
    mGate.Advance(dt);
}

YmBackAction GameDialogBase::GetBackAction()
{
    if (mBackButton.empty() || !mGate.IsSettled() || mGate.IsFinished() || !getOwner())
        return YmBackAction::Ignore();
    return YmBackAction::Press(getOwner()->getChildByPath("//" + mBackButton));
}

BattleFlow* GameDialogBase::GetBattle() const
{
    return mDialogs ? mDialogs->GetBattle() : nullptr;
}

void GameDialogBase::PopIn(engine::Node* node)
{
    if (!node) return;
    node->stopAllActions();
    node->setScale(0.5f);
    // The factors multiply the scale set just above: 0.5 times 2.2 is 1.1, then 0.5 times 2 is 1.
    YmTween::scaleToExt(node, kPopInSeconds * 0.6f, 2.2f, kPopInSeconds * 0.4f, 2.f, false);
}

void GameDialogBase::Grey(engine::Node* button)
{
    if (!button) return;
    button->setCascadeColorEnabled(true);
    button->setColor(engine::Color3B(150, 150, 150));
}

void GameDialogBase::OnYmButtonMessage(va_list args)
{
    const char* name = va_arg(args, const char*);
    if (!name) return;
    // Only the message naming the button is dispatched: the button's own message is not bound, so one
    // press reaches the dialog once.
    if (!mGate.TryPress()) return;
    AnswerButtonMessage(name, nullptr);
}
