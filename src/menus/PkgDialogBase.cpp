/*
 * Runs a package offer from its showing to its close. A take only asks the platform for the grant;
 * the close follows when a PkgGranted message with the same id comes back, while a refusal closes
 * directly. mDone shuts out further taps in between and is cleared on the next entry. mCloseType
 * is shared by all offers and is written before Close.
 */
#include "menus/PkgDialogBase.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Value.h"
#include "menus/GlobalDialog.h"
#include "platform/PlatformManager.h"

EPkgClose PkgDialogBase::mCloseType = EPkgClose::Refused;

bool PkgDialogBase::init()
{
    BindMessage("YmButtonMessage", &PkgDialogBase::OnYmButtonMessage);
    BindMessage("PkgGranted", &PkgDialogBase::OnPkgGranted);
    AnswerButton("OnTakePkg", [this](engine::Node*) { OnTake(); });
    AnswerButton("OnClose", [this](engine::Node*) {
        mDone = true;
        mCloseType = EPkgClose::Refused;
        Close();
    });
    return true;
}

YmBackAction PkgDialogBase::GetBackAction()
{
    if (mDone || GlobalDialog::getInstance()->IsMoving(getOwner())) return YmBackAction::Ignore();
    return YmBackAction::Press(findChildNode("Btn_Close"));
}

int PkgDialogBase::getID() const
{
    engine::Value id = args("mID");
    switch (id.getType()) {
    case engine::Value::Type::BYTE:
    case engine::Value::Type::INTEGER:
    case engine::Value::Type::FLOAT:
    case engine::Value::Type::DOUBLE:
        return id.asInt();
    case engine::Value::Type::STRING: {
        // A number written as text counts; anything else is no id.
        const std::string text = id.asString();
        char* end = nullptr;
        errno = 0;
        long value = std::strtol(text.c_str(), &end, 10);
        // strtol stops at the first character it cannot use: for "12a" end points at the "a" and
        // the text is refused. errno catches a number too large for long.
        bool whole = !text.empty() && end && *end == '\0' && errno == 0;
        return whole && value >= INT_MIN && value <= INT_MAX ? static_cast<int>(value) : -1;
    }
    default:
        return -1;
    }
}

void PkgDialogBase::OnOwnerEnter()
{
    // A new showing: the dialog answers taps again.
    mDone = false;
    mTaken = false;
    ListenMessage();
}

void PkgDialogBase::OnOwnerExit()
{
    UnListenMessage();
}

void PkgDialogBase::OnTake()
{
    // Set before the grant is asked for, so a second tap on the same showing cannot ask again.
    mDone = true;
    mTaken = true;
    PlatformManager::GrantPkg(getID());
}

void PkgDialogBase::OnClose()
{
    GlobalDialog::getInstance()->HideDialog(getOwner());
}

void PkgDialogBase::OnYmButtonMessage(va_list args)
{
    const char* name = va_arg(args, const char*);
    if (!name || mDone) return;
    if (GlobalDialog::getInstance()->IsHiding(getOwner())) return;
    AnswerButtonMessage(name, nullptr);
}

void PkgDialogBase::OnPkgGranted(va_list args)
{
    // Other grants (a shop exchange, the store, the roll, another offer) are not ours.
    if (va_arg(args, int) != getID()) return;
    // A matching grant that comes while the dialog is not showing leaves mDone and mCloseType as
    // they are.
    if (!GlobalDialog::getInstance()->IsShowing(getOwner())) return;
    mDone = true;
    mCloseType = EPkgClose::Taken;
    Close();
}
