#pragma once
// The store: three tabs of goods (weapons; the ship and its items; pets), the
// selected good's description with its level and prices, and buying,
// upgrading, unlocking, equipping and the default weapon. Every purchase is
// one change of the profile and one save.
#include <array>
#include <string>
#include <vector>

#include "data/TableCodes.h"
#include "engine/core/Geometry.h"
#include "framework/YmBackKey.h"
#include "framework/YmComponent.h"

namespace engine {
class Label;
class Sprite;
} // namespace engine

class StoreManager : public YmComponent, public YmBackHandler {
public:
    YM_CREATE_FUNC(StoreManager)
    /// Home, as the store's home button.
    YmBackAction GetBackAction() override { return YmBackAction::Press(findChildNode("Btn_Home")); }
    ~StoreManager() override;

    /// Three rows of five goods, one row per tab; 0 marks an empty place.
    static const int ID_LIST[15];
    static constexpr int kTabCount = 3;
    /// The tabs as the scene numbers them ("Tab_1".."Tab_3").
    static constexpr int kWeaponTab = 1, kShipTab = 2, kPetTab = 3;
    static constexpr int kRowButtons[kTabCount] = {5, 5, 3};
    static constexpr float kTabCooldown = 0.4f;
    /// What the good buttons it makes send when pressed.
    static constexpr const char* kSelectMessage = "OnSelect";

    /// The place 0..4 of id in its kind's row, or -1.
    static int GetSelectIDByGoodID(int id);

    bool init() override;
    void Start() override;
    void Update(float dt) override;
    void OnOwnerEnter() override;

    int mCurrentSelectGoodID() const;
    int mCurrentSelectID() const;

    void UpdateUI();
    void SetUpgradePrice(int type, int value);
    void SetBuyPrice(int type, int value);
    /// type 0 removes the action button at place; 1 price button, 2 and 3 text buttons.
    void SetBuyBtn(int place, int type, const std::string& text, const std::string& message, bool disabled,
                   int price, int priceType);
    void UpdateSelectDesc(bool animate);
    void UpdateSelectDescWeapon(int id, bool animate);
    void UpdateSelectDescShip(int id, bool animate);
    void UpdateSelectDescItem(int id, bool animate);
    void UpdateSelectDescPet(int id, bool animate);
    void UpdateWeaponScrollBtn(int place);
    void UpdateItemScrollBtn(int place);
    void UpdatePetScrollBtn(int place);
    /// Redraws the buttons of the goods packages can bring (weapons 104, 105, pet 403).
    void UpdateScrollBtns();
    void ShowSlot(int tab);
    void HideSlot(int tab);
    void ShowScrollBtns(int tab);
    void HideScrollBtns(int tab);
    void ShowFullLevelGroup();
    void HideFullLevelGroup();
    engine::Node* CreatePkgIcon();
    void UpdatePkgIcons();
    void CheckNewUnlockBubble();
    void InitScrollBtns();
    void FillWidgets();
    void OnSelectTab(int tab, engine::Node* tabNode);
    void OnChangeSelect(int place);
    void OnUpgradeSelectGood();
    void OnBuySelectItem();
    void OnSetDefaultWeapon();
    void OnEnquip();
    void OnUnEnquip();
    /// Takes the weapon at place 1..5 of the weapon row out of its slot (not saved at once).
    void OnUnTickWeapon(int place);
    void OnHome();
    void OnTakeFullLevel();

    // Message handlers (arguments read positionally).
    void OnYmButtonMessage(va_list args);
    void OnUpdateUI(va_list args);
    void OnPkgGranted(va_list args);

    float mTabCooldown = 0.f;
    engine::Label* mLabelGold = nullptr;
    engine::Label* mLabelGem = nullptr;
    engine::Node* mGroupDesc = nullptr;
    std::array<engine::Node*, kTabCount> mInfoPanels{}; ///< retained
    int mCurTab = kWeaponTab;
    engine::Node* mCurInfoPanel = nullptr;
    engine::Sprite* mCurTabNode = nullptr;
    engine::Node* mScrollPanel = nullptr;
    std::array<std::vector<engine::Node*>, kTabCount> mScrollBtns;
    std::array<int, kTabCount> mSelected{{1, 1, 1}};
    std::array<engine::Node*, kTabCount> mSlots{};
    int mUpgradePriceType = 0, mUpgradePrice = 0;
    int mBuyPriceType = 0, mBuyPrice = 0;
    std::array<engine::Node*, 3> mActionBtns{};
    std::array<engine::Node*, 3> mPkgIcons{};
    engine::Node* mFullLevelGroup = nullptr;
    int mFullLevelTarget = 0;

    /// Table text used as a format with one text and one number: substituted only when it holds
    /// exactly one "%s" followed by one "%d" (and any "%%"); any other text is shown as it stands.
    static std::string FormatArgDesc(const std::string& format, const std::string& text, int value);
    /// Price of raising id from level to level + 1 (items: the level-up price); false without a
    /// record for the next level or at the top level.
    static bool NextLevelPrice(int id, int level, int& type, int& value);
    /// Gold or gems, and a positive amount: anything else is never charged (nor given for free).
    static bool ValidPrice(int type, int value)
    {
        return (type == Price_Gold || type == Price_Gem) && value > 0;
    }
    /// The profile level of any good (0: not owned).
    static int GoodLevel(int id);
    /// The shown level: at most the top level, whatever the profile says.
    static constexpr int kFullLevel = 10;

    /// Draws the slot panels: which goods of the row the ship carries.
    void UpdateSlotPanels();
    /// The good button at place (0-based) of the tab (1-based); null when absent.
    engine::Node* ScrollBtn(int tab, int place) const;

    engine::Vec2 mIconRest;                       ///< "Group_Desc/Sprite_Icon" at rest
    std::array<engine::Vec2, kTabCount> mTabRest; ///< the tab sprites at rest
    unsigned mDescGeneration = 0;                 ///< a delayed text change of an older redraw is dropped
    bool mFilled = false;
    bool mLeaving = false; ///< "OnHome" has run; later presses are ignored

protected:
    StoreManager() = default;
    void RedrawGoodButton(int id);
    void AddSelectMarker(engine::Node* button);
    void SetInfoTexts(bool animate, const std::vector<std::string>& lines, int level);
    void PlaySplash();
    void SetUpgradeButton(int id, int level, bool owned);
};
