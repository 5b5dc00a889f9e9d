#pragma once
// One item button of the HUD: the item of argument "mID", its count, its lock;
// a tap unlocks it (paid), buys one (paid) or uses one.
#include <cstdarg>

#include "framework/YmComponent.h"

namespace engine {
class Label;
class Sprite;
} // namespace engine

class GameUIItemSlot : public YmComponent {
public:
    YM_CREATE_FUNC(GameUIItemSlot)
    bool init() override;

    void OnOwnerEnter() override;
    void UpdateUI();
    void OnUse();

    int mItemID = 0;
    engine::Label* mCountLabel = nullptr;
    engine::Sprite* mLocker = nullptr;

protected:
    GameUIItemSlot() = default;
    void OnUpdateUIMessage(va_list args) { UpdateUI(); }
    /// Uses the item through the HUD and shows the "item used" face.
    void UseNow();
};
