#pragma once
// The shop of gold and gem exchanges: two tabs over a row of cards each, and
// a close button. Shown and hidden by GlobalDialog::ShowShop / HideShop.
#include <cstdarg>

#include "framework/YmBackKey.h"
#include "framework/YmComponent.h"
#include "menus/ShopCardUI.h"

class ShopUIDrager;

class ShopUI : public YmComponent, public YmBackHandler, public ShopCardShop {
public:
    YM_CREATE_FUNC(ShopUI)
    /// The shop's close button.
    YmBackAction GetBackAction() override { return YmBackAction::Press(findChildNode("Btn_Close")); }
    bool init() override;

    static constexpr int kGoldTab = 1;
    static constexpr int kGemTab = 2;
    /// Gold exchanges are 2101..2105, gem exchanges 2201..2205.
    static constexpr int kGoldFirstId = 2101;
    static constexpr int kGemFirstId = 2201;
    static constexpr int kCardsPerTab = 5;
    /// How long a tab change animates; buys are ignored meanwhile.
    static constexpr float kShiftDuration = 0.3f;

    void Start() override;
    void Update(float dt) override;
    void OnOwnerEnter() override;
    void OnOwnerExit() override;

    /// Sets the tab without animation (1 gold, 2 gems; other values ignored).
    void SetTab(int tab);
    /// Changes the tab with animation (1 or 2; other values ignored).
    void ShiftTab(int tab);
    /// False while a tab change animates or the shop is not on screen.
    bool CanBuy() const override;
    /// A card's gem buy fell short: the gem tab, animated.
    void ShowGemTab() override { ShiftTab(kGemTab); }

    void OnYmButtonMessage(va_list args);

    engine::Node* mGoldGroup = nullptr; ///< "Group_Gold"; not owned
    engine::Node* mGemGroup = nullptr;  ///< "Group_Gem"; not owned
    int mShopTab = kGoldTab;
    float mShiftTime = 0.f; ///< seconds left of the running tab change

protected:
    ShopUI() = default;
    ShopUIDrager* GetDrager() const;
    engine::Node* GetTabSprite(int tab) const;
    engine::Node* GetGroup(int tab) const { return tab == kGemTab ? mGemGroup : mGoldGroup; }
    void AddCards(engine::Node* group, int firstId);
    bool mCardsAdded = false;
};
