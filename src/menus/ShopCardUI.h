#pragma once
// One exchange card of the shop. It keeps the exchange's id, not its record:
// tables can be reloaded, and the record is looked up whenever it is used.
#include <cstdarg>

#include "framework/YmComponent.h"

class TStoreExchange;

/// What a card asks of the shop it is on: whether a buy may go through now, and the gem tab when gems
/// run short. The shop hands itself over when it makes its cards.
class ShopCardShop {
public:
    virtual ~ShopCardShop() = default;
    virtual bool CanBuy() const = 0;
    virtual void ShowGemTab() = 0;
};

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
    /// The shop it is on; null for a card on its own, which buys whenever it is tapped. Not owned.
    ShopCardShop* mShop = nullptr;
    float mCooldown = 0.f;

protected:
    ShopCardUI() = default;
};
