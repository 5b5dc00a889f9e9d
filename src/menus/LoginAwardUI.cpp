#include "menus/LoginAwardUI.h"

bool LoginAwardUI::init()
{
    return true;
}

void LoginAwardUI::Update(float) {}

void LoginAwardUI::OnOwnerEnter() {}

void LoginAwardUI::OnOwnerExit() {}
