#pragma once
// The card of the object a first clear unlocked: its icon and store name,
// with a burst of light; closing it brings on the victory dialog.
#include "battle_ui/GameDialogBase.h"

class UnlockObjectUI : public GameDialogBase {
public:
    YM_CREATE_FUNC(UnlockObjectUI)

    /// The object the next card shows (set by the dialog manager before the card enters).
    static int mObjectID;

    void OnOwnerEnter() override;
    /// Its buttons, by name: "OnClose": the card goes and the victory comes.
    bool init() override;
    /// The level-1 store name of an object; "" for ships and objects without a store record.
    static std::string GetObjectName(int objectId);

protected:
    /// The card grows in over 0.25 s (the manager's scale tween).
    UnlockObjectUI()
    {
        mSettleSeconds = 0.25f;
        mBackButton = "Btn_Close";
    }
};
