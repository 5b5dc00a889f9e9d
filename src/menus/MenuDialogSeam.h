#pragma once
// Connects the battle's DialogSeam to the shared dialogs of GlobalDialog.
#include "framework/DialogSeam.h"

class MenuDialogSeam : public DialogSeam {
public:
    /// The one instance, installed as the seam's connection.
    static void Install();

    bool HasPkgDialog(int id) override;
    void ShowPkg(int id, Callback onClosed) override;
    EPkgClose LastPkgCloseType() override;
    void ShowShop(int tab, Callback onClosed) override;
    void ShowUnlockSlotUI(Callback onClosed) override;
    void ShowRollGame() override;
    bool ShowTutorial(int step) override;
    void CheckShowTutorial(int step) override;
};
