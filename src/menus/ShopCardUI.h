#pragma once
// One exchange card of the shop. It keeps the exchange's id, not its record:
// tables can be reloaded, and the record is looked up whenever it is used.
#include <cstdarg>

#include "framework/YmComponent.h"

class TStoreExchange;

class ShopCardUI : public YmComponent {
public:
    YM_CREATE_FUNC(ShopCardUI)
    bool init() override;

    /// Minimum time between two buys of a card, so a double tap buys once.
    static constexpr float kBuyCooldown = 0.4f;

    void OnOwnerEnter() override;
    void OnOwnerExit() override;
    void Update(float dt) override;

    /// Fills the card from the record (null: a blank card that buys nothing).
    void SetExchange(TStoreExchange* record);
    /// Fills the card from the exchange with this id (no record: blank card).
    void SetExchangeId(int id);
    /// The current record of mExchangeId, or null.
    TStoreExchange* GetExchange() const;

    /// Buys this card's exchange once; true when something was granted.
    bool Buy();
    void OnYmButtonMessage(va_list args);

    int mExchangeId = 0; ///< 0: blank
    float mCooldown = 0.f;

protected:
    ShopCardUI() = default;
};
