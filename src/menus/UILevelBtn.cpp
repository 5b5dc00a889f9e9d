#include "menus/UILevelBtn.h"

int UILevelBtn::mStartCounter = 0;
int UILevelBtn::mShopPkgType = 1;

bool UILevelBtn::init()
{
    return true;
}
void UILevelBtn::OnOwnerEnter() {}
