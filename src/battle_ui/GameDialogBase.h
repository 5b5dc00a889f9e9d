#pragma once
// What the battle's dialogs share: the dialog manager that showed them, the
// gate that lets each button act once, the bus membership while shown, and
// the short pop-in with which most of them appear.
#include <string>

#include "battle_ui/DialogButtonGate.h"
#include "framework/YmBackKey.h"
#include "framework/YmComponent.h"

class GameDialogManager;
class BattleFlow;

class GameDialogBase : public YmComponent, public YmBackHandler {
public:
    /// Binds "YmButtonMessage": a button's message, once the gate lets it through, goes to the answer the
    /// dialog gave it (AnswerButton in its own init).
    bool init() override;
    /// Joins the bus and opens the gate for mSettleSeconds.
    void OnOwnerEnter() override;
    void OnOwnerExit() override;
    /// Advances the gate; subclasses call it from their own Update.
    void Update(float dt) override;

    /// Presses mBackButton once the dialog has settled; takes the key and does nothing while
    /// it pops in, after it has done its work, or when it has no such button.
    YmBackAction GetBackAction() override;

    /// The battle the dialog belongs to, or null (a dialog read on its own, or its battle is gone).
    BattleFlow* GetBattle() const;
    /// Scales node from half size to 1.1 and back to 1 (the dialogs' pop-in, mSettleSeconds long).
    static void PopIn(engine::Node* node);
    /// Greys a button and what it holds: it has done its work.
    static void Grey(engine::Node* button);

    GameDialogManager* mDialogs = nullptr; ///< set by the manager that read the dialog; not owned
    DialogButtonGate mGate;
    float mSettleSeconds = 0.f; ///< how long the buttons wait after the dialog is shown
    /// The button the back key presses (the dialog's close, or the way on); "" for none.
    std::string mBackButton;

    static constexpr float kPopInSeconds = 0.25f;

protected:
    GameDialogBase() = default;

private:
    void OnYmButtonMessage(va_list args);
};
