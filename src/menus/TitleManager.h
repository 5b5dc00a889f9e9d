#pragma once
// The title screen: the once-a-day bookkeeping of the profile, the dialogs
// that greet the player (the first-play chain of offers, the login award, the
// title gem package) and the start of the game (tutorial battle or map).
#include <cstdarg>
#include <string>

#include "data/PkgType.h"
#include "framework/YmBackKey.h"
#include "framework/YmComponent.h"

class GameDataCenter;

class TitleManager : public YmComponent, public YmBackHandler {
public:
    YM_CREATE_FUNC(TitleManager)
    /// Leaves the game (the phone's home, or the window closes); nothing while the game starts.
    YmBackAction GetBackAction() override;
    bool init() override;

    static constexpr int kTutorialBattle = 888;
    static constexpr int kFirstPlayPkg = Pkg_HonorFree;
    static constexpr int kTitleGemPkg = Pkg_Gem;
    /// A saved day this far ahead of today is a save from the future (or a clock set far
    /// back); nearer, the clock is taken to have gone back.
    static constexpr int kMaxDaysAhead = 30;

    void Start() override;
    void Update(float dt) override;
    void OnOwnerEnter() override;
    void OnOwnerExit() override;

    /// The tutorial battle for a new player, else the world map.
    static void StartGame();
    /// Today's local date as "y-m-d" without leading zeros.
    static std::string TodayText();
    /// The once-a-day bookkeeping against today's date text; true when it found a new day.
    static bool CheckDailyLogin(GameDataCenter* profile, const std::string& today);

    void OnStartGame(va_list args);
    void OnYmButtonMessage(va_list args);
    void OnPkgGranted(va_list args);

    bool mStartRequested = false;
    /// The game has been started from this title; later start requests are ignored.
    bool mGameStarted = false;
    /// Taps on the gift button within this many seconds of a grant are ignored.
    static constexpr float kGiftCooldown = 0.5f;
    float mGiftCooldown = 0.f;

    /// Saving is off while the first-play gift is on offer (set by the title that turned it off).
    static bool mSavingHeld;

protected:
    TitleManager() = default;
    void ShowGreeting();
};
