/*
 * Hands out the login package itself instead of asking the platform, saves the profile and then
 * hides its panel.
 */
#include "menus/PkgDialogLogin.h"

#include "data/GameDataCenter.h"
#include "data/ProfileGains.h"
#include "menus/GlobalDialog.h"

void PkgDialogLogin::OnOwnerEnter()
{
    PkgDialogBase::OnOwnerEnter();
}

void PkgDialogLogin::OnTake()
{
    mDone = true;
    mTaken = true;
    GameDataCenter* profile = GameDataCenter::getInstance();
    {
        GainScope gains;
        profile->BuyPkg(kLoginPkgId);
    }
    profile->SaveData();
    GlobalDialog* dialogs = GlobalDialog::getInstance();
    dialogs->ShowLoginPkg(false);
    if (profile->getUnlockLevel() == 1) dialogs->ShowTutorial(7);
}

void PkgDialogLogin::OnClose()
{
    // The close button's handler in the base calls Close, which ends here instead of in
    // HideDialog.
    GlobalDialog::getInstance()->ShowLoginPkg(false);
}
