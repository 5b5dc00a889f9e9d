#include "menus/MenuDialogSeam.h"

#include <utility>

#include "menus/GlobalDialog.h"
#include "menus/PkgDialogBase.h"

void MenuDialogSeam::Install()
{
    static MenuDialogSeam seam;
    DialogSeam::set(&seam);
}

bool MenuDialogSeam::HasPkgDialog(int id)
{
    return GlobalDialog::getInstance()->HasPkgDialog(id);
}

void MenuDialogSeam::ShowPkg(int id, Callback onClosed)
{
    // An offer opened from the close of another (a free offer, then the real one) installs its own
    // close; without a keep the closing offer's rule would clear it and the battle would never resume.
    GlobalDialog* dialogs = GlobalDialog::getInstance();
    if (dialogs->mRunningPkgHideCallback) ++dialogs->mHideCallbackKeep;
    // Installed before the show: a dialog that cannot be shown runs it as refused.
    GlobalDialog::mHidePkgCallback = std::move(onClosed);
    dialogs->ShowPkg(id, true);
}

EPkgClose MenuDialogSeam::LastPkgCloseType()
{
    return PkgDialogBase::mCloseType;
}

void MenuDialogSeam::ShowShop(int tab, Callback onClosed)
{
    GlobalDialog::mHideShopCallback = std::move(onClosed);
    GlobalDialog::getInstance()->ShowShop(tab);
}

void MenuDialogSeam::ShowUnlockSlotUI(Callback onClosed)
{
    GlobalDialog::mHideUnlockSlotCallback = std::move(onClosed);
    GlobalDialog::getInstance()->ShowUnlockSlotUI(true);
}

void MenuDialogSeam::ShowRollGame()
{
    GlobalDialog::getInstance()->ShowRollGame(true);
}

bool MenuDialogSeam::ShowTutorial(int step)
{
    return GlobalDialog::getInstance()->ShowTutorial(step);
}

void MenuDialogSeam::CheckShowTutorial(int step)
{
    GlobalDialog::getInstance()->CheckShowTutorial(step);
}
