#pragma once
// The component on the root of a package offer's dialog file: taking the
// offer grants the package (its "mID"), refusing closes it. The node is kept
// by GlobalDialog and reused, so this component lives across showings.
#include <cstdarg>

#include "framework/DialogSeam.h"
#include "framework/YmBackKey.h"
#include "framework/YmComponent.h"

class PkgDialogBase : public YmComponent, public YmBackHandler {
public:
    YM_CREATE_FUNC(PkgDialogBase)
    /// The close button: a refusal. Nothing while the offer pops in or out.
    YmBackAction GetBackAction() override;
    bool init() override;

    /// How the last package dialog closed.
    static EPkgClose mCloseType;

    /// The argument "mID" as an integer; -1 without it (or when it is not a number).
    int getID() const;

    void OnOwnerEnter() override;
    void OnOwnerExit() override;

    /// Taking the offer: grants package getID() at once; the PkgGranted that follows closes it.
    virtual void OnTake();
    /// Hides this dialog the way it was shown.
    virtual void OnClose();
    void Close() { OnClose(); }

    void OnYmButtonMessage(va_list args);
    void OnPkgGranted(va_list args);

    /// Set by a take or a close, cleared when the dialog is shown again: a second tap, a
    /// tap during the closing animation or a grant of another package does nothing.
    bool mDone = false;
    /// The goods of this showing were handed out (by a take).
    bool mTaken = false;

protected:
    PkgDialogBase() = default;
};
