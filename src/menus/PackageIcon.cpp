#include "menus/PackageIcon.h"

bool PackageIcon::init()
{
    return true;
}
void PackageIcon::OnOwnerEnter() {}
void PackageIcon::OnOwnerExit() {}
