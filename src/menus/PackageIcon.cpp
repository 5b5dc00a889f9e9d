/*
 * Turns a kind number into a picture and, on a press, into an offer opened through GlobalDialog.
 * The offer is worked out from mType at each press and is not stored. SetInfo has to run first,
 * since a press at the initial kind 0 opens nothing.
 */
#include "menus/PackageIcon.h"

#include "data/GameDataCenter.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/render/Sprite.h"
#include "framework/ResourceManager.h"
#include "menus/GlobalDialog.h"

bool PackageIcon::init()
{
    BindMessage("YmButtonMessage", &PackageIcon::OnShowPkg);
    AnswerAnyButton(); // the icon's own button, whatever it is named
    return true;
}

void PackageIcon::OnOwnerEnter()
{
    ListenMessage();
}

void PackageIcon::OnOwnerExit()
{
    UnListenMessage();
}

void PackageIcon::SetInfo(int type)
{
    mType = type;
    // The picture is the root sprite itself, or its "Sprite_Icon" child.
    auto* picture = dynamic_cast<engine::Sprite*>(mOwner);
    if (!picture) picture = findChildNode<engine::Sprite>("Sprite_Icon");
    if (!picture) return;
    // The frame depends on the kind alone, so the picture stays "Package_2" when kind 2 moves on
    // to its second offer.
    std::string frame = engine::format("Package_%d", type);
    if (!picture->setSpriteFrame(frame))
        YM_LOG_WARN("menus", "package icon: frame %s is missing", frame.c_str());
}

int PackageIcon::GetPkgId() const
{
    switch (mType) {
    case 1:
        return Pkg_Pet;
    case 2:
        return GameDataCenter::getInstance()->hasBuyPkg(Pkg_Weapon_104) ? Pkg_Weapon_105 : Pkg_Weapon_104;
    case 3:
        return Pkg_Prop;
    case 4:
        return Pkg_Gem;
    case 5:
        return Pkg_Gold;
    default:
        return 0;
    }
}

void PackageIcon::OnShowPkg(va_list)
{
    // An id of 0 stands for no offer and stops here.
    if (int id = GetPkgId()) GlobalDialog::getInstance()->ShowPkg(id, true);
}
