#pragma once
// The daily login award: seven day cards, the days passed ticked, today's
// lit; today's goods are given when the player takes them or closes the
// dialog. Package 25 makes each day's gold ten times larger from then on.
// The dialog node is kept for the process, so its cards are built once and
// only their states change between showings.
#include <array>
#include <cstdarg>
#include <string>

#include "data/PkgType.h"
#include "framework/YmBackKey.h"
#include "framework/YmComponent.h"

namespace engine {
class Node;
}

class LoginAwardUI : public YmComponent, public YmBackHandler {
public:
    YM_CREATE_FUNC(LoginAwardUI)
    /// The close button (which takes today's award, as a tap on it does).
    YmBackAction GetBackAction() override;
    bool init() override;

    static constexpr int kDays = 7;
    /// What the day cards it makes send when pressed.
    static constexpr const char* kGetAwardMessage = "OnGetAward";
    /// The package that makes the gold of every day ten times larger.
    static constexpr int kPkgTenAward = Pkg_TenLoginAward;
    /// The weapon that comes with that package when not owned yet.
    static constexpr int kTenAwardWeapon = 105;
    /// Card states.
    static constexpr int kTaken = 1;
    static constexpr int kToday = 2;
    static constexpr int kComing = 3;

    void Update(float dt) override;
    void OnOwnerEnter() override;
    void OnOwnerExit() override;

    void OnYmButtonMessage(va_list args);
    void OnPkgGranted(va_list args);

    /// Gives today's goods when an award is pending; then none is pending. True when given.
    static bool GetTodayAward();
    /// The day of the login cycle: the profile's count, or 1 when it lies outside 1..7.
    static int GetLoginDay();
    /// With the ten-fold award owned, once per day of play: ten times today's gold on top.
    void GetTenAward();
    /// Asks for the dialog to close on the next frame and saves the profile.
    void ClosePanel();

    void InitCardInfo(engine::Node* card, int day);
    static void SetCardStatus(engine::Node* card, int status);
    /// The card of day 1..7, or null.
    engine::Node* GetCard(int day) const;

    bool mTenAwardGiven = false;
    bool mCloseRequested = false;
    /// The login date mTenAwardGiven belongs to: a later day of the same run is owed its own.
    std::string mTenAwardDay;
    /// Cards read once; not owning (children of "Group_Card").
    std::array<engine::Node*, kDays> mCards{};
    bool mCardsBuilt = false;

protected:
    LoginAwardUI() = default;

private:
    void BuildCards();
    void RefreshCards();
};
