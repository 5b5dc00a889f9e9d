/*
 * Fills the unlock card from the static mObjectID, which must be set before the card enters.
 * OnOwnerEnter looks up the icon and the name once, then adds the light effect a moment later; the
 * close button hands control back to the dialog manager.
 */
#include "battle_ui/UnlockObjectUI.h"

#include "battle_ui/GameDialogManager.h"
#include "data/GoodKind.h"
#include "data/TableManager.h"
#include "data/TableRecords.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/Armature.h"
#include "framework/ResourceManager.h"
#include "framework/YmUtils.h"

int UnlockObjectUI::mObjectID = 0;

bool UnlockObjectUI::init()
{
    GameDialogBase::init();
    AnswerButton("OnClose", [this](engine::Node*) {
        // The gate is finished before the manager is called, so a second press cannot ask for the
        // close again.
        mGate.Finish();
        if (mDialogs) mDialogs->ShowUnlockUI(false, 0);
    });
    return true;
}

std::string UnlockObjectUI::GetObjectName(int objectId)
{
    // A missing record leaves the name empty rather than reading through null.
    switch (KindOfGood(objectId)) {
    case EGoodKind::Weapon:
        if (TSWeapon* r = TableManager::GetStoreWeapon(objectId, 1)) return r->_string("mName");
        break;
    case EGoodKind::Item:
        if (TSItem* r = TableManager::GetStoreItem(objectId, 1)) return r->_string("mName");
        break;
    case EGoodKind::Pet:
        if (TSPet* r = TableManager::GetStorePet(objectId, 1)) return r->_string("mName");
        break;
    default:
        break;
    }
    return "";
}

void UnlockObjectUI::OnOwnerEnter()
{
    GameDialogBase::OnOwnerEnter();
    const std::string icon = ResourceManager::GetIconName(mObjectID);
    // Without an icon name the card keeps its scene contents: no picture, no name and no burst.
    if (icon.empty()) return;
    if (auto* sprite = findChildNode<engine::Sprite>("Sprite_Icon")) sprite->setSpriteFrame(icon);
    if (auto* name = findChildNode<engine::Label>("Label_Name")) name->setString(GetObjectName(mObjectID));
    engine::Node* owner = getOwner();
    // The callback captures the owner node, not the dialog, and adds nothing if the armature
    // cannot be created.
    YmUtils::Invoke(owner, 0.3f, [owner] {
        if (skeleton::Armature* fx =
                YmUtils::CreateOnceSkeletonAnimation(engine::Vec2(-12.f, 40.f), "RollAward", "Start"))
            owner->addChild(fx, 10);
    });
}
