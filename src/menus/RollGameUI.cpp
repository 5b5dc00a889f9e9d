#include "menus/RollGameUI.h"

bool RollGameUI::init()
{
    return true;
}

void RollGameUI::Update(float) {}

void RollGameUI::OnOwnerEnter() {}

void RollGameUI::OnOwnerExit() {}
