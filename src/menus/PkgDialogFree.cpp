#include "menus/PkgDialogFree.h"

#include "data/GameDataCenter.h"
#include "data/ProfileGains.h"

void PkgDialogFree::OnTake()
{
    mDone = true;
    mTaken = true;
    GameDataCenter* profile = GameDataCenter::getInstance();
    {
        GainScope gains;
        profile->BuyPkg(getID());
    }
    // Marked with the goods, in the same save: a gift taken is never offered again.
    profile->setGetFreePkg(getID());
    profile->SaveData();
    Close();
}
