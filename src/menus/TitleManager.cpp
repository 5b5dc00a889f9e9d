#include "menus/TitleManager.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "battle/LevelDataCenter.h"
#include "data/GameDataCenter.h"
#include "engine/core/Log.h"
#include "engine/platform/Calendar.h"
#include "engine/scene/Node.h"
#include "framework/ResourceManager.h"
#include "framework/SceneManager.h"
#include "framework/YmEngine.h"
#include "framework/YmScene.h"
#include "menus/GlobalDialog.h"
#include "platform/PlatformManager.h"

bool TitleManager::mSavingHeld = false;

namespace {

const char* const kLog = "menus";

/// "y-m-d" with plain decimal numbers and a real calendar day; false for anything else.
bool ParseDate(const std::string& text, engine::CalendarDate& out)
{
    int parts[3] = {0, 0, 0};
    const char* p = text.c_str();
    for (int i = 0; i < 3; ++i) {
        if (*p < '0' || *p > '9') return false;
        char* end = nullptr;
        long value = std::strtol(p, &end, 10);
        if (end == p || value > 99999) return false;
        parts[i] = static_cast<int>(value);
        p = end;
        if (i < 2) {
            if (*p != '-') return false;
            ++p;
        }
    }
    if (*p != '\0') return false;
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (parts[0] < 1 || parts[1] < 1 || parts[1] > 12 || parts[2] < 1 || parts[2] > kDays[parts[1] - 1])
        return false;
    out.year = parts[0];
    out.month = parts[1];
    out.day = parts[2];
    return true;
}

void ResetDailyRoll(GameDataCenter* profile)
{
    profile->setRollGameItems("");
    profile->setTodayRollTimes(0);
}

GlobalDialog* Dialogs()
{
    return GlobalDialog::getInstance();
}

// The first-play chain. Each link shows the next offer, raises the keep count and installs
// its successor before that offer can close; none of them holds the title's component.
void AfterFirstPlayPkg28()
{
    if (GameDataCenter::getInstance()->getHasLoginAward()) Dialogs()->ShowLoginAwardUI(true);
}

void AfterFirstPlayPkg18()
{
    Dialogs()->ShowPkg(Pkg_CarnivalFree, true);
    ++Dialogs()->mHideCallbackKeep;
    GlobalDialog::mHidePkgCallback = AfterFirstPlayPkg28;
}

void AfterFirstPlayGift()
{
    GameDataCenter* profile = GameDataCenter::getInstance();
    profile->mCanSave = true;
    TitleManager::mSavingHeld = false;
    profile->setGetFreePkg(TitleManager::kFirstPlayPkg);
    profile->SaveData();
    Dialogs()->ShowPkg(Pkg_Weapon_Group, true);
    ++Dialogs()->mHideCallbackKeep;
    GlobalDialog::mHidePkgCallback = AfterFirstPlayPkg18;
}

void SendStartGame()
{
    if (YmScene* scene = YmEngine::getInstance()->getCurrentScene()) {
        engine::RefPtr<YmScene> hold(scene);
        scene->sendMessageToComponent("TitleManager", "OnStartGame");
    }
}

} // namespace

bool TitleManager::init()
{
    BindMessage("OnStartGame", &TitleManager::OnStartGame);
    BindMessage("YmButtonMessage", &TitleManager::OnYmButtonMessage);
    BindMessage("PkgGranted", &TitleManager::OnPkgGranted);
    AnswerButton("OnStore", [this](engine::Node*) {
        mGameStarted = true;
        SceneManager::getInstance()->PushScene(ESceneName::Store);
    });
    AnswerButton("OnTakePkg", [this](engine::Node*) {
        if (mGiftCooldown > 0.f) return; // a double tap grants once
        mGiftCooldown = kGiftCooldown;
        PlatformManager::GrantPkg(kTitleGemPkg);
    });
    return true;
}

void TitleManager::OnOwnerEnter()
{
    ListenMessage();
}

void TitleManager::OnOwnerExit()
{
    UnListenMessage();
    // Left before the first-play gift closed (its chain is dropped with the scene): saving
    // must not stay off for the tutorial battle. A gift already taken was marked with it.
    if (mSavingHeld) {
        mSavingHeld = false;
        GameDataCenter::getInstance()->mCanSave = true;
    }
}

std::string TitleManager::TodayText()
{
    engine::CalendarDate today = engine::Calendar::today();
    char text[48];
    std::snprintf(text, sizeof text, "%d-%d-%d", today.year, today.month, today.day);
    return text;
}

bool TitleManager::CheckDailyLogin(GameDataCenter* profile, const std::string& today)
{
    const std::string last = profile->getLastLogin();
    if (today == last) return false;
    engine::CalendarDate todayDate, lastDate;
    if (!ParseDate(today, todayDate)) return false;
    // A saved day that does not parse counts as no day at all: today is a new day.
    const int days = ParseDate(last, lastDate) ? engine::Calendar::daysBetween(lastDate, todayDate) : INT_MAX;
    if (days == 0) {
        // The same day written another way: only the text is brought up to date.
        profile->setLastLogin(today);
        profile->SaveData();
        return false;
    }
    if (days >= 1) {
        ResetDailyRoll(profile);
        int count = profile->getContinueLoginDays() + 1;
        if (count < 1 || count > 7) count = 1;
        profile->setContinueLoginDays(count);
        profile->setHasLoginAward(true);
        profile->setLastLogin(today);
        profile->SaveData();
        return true;
    }
    // The saved day lies ahead of today. The clock went back: the saved day is kept, so
    // setting it forward again never grants that day twice. A save from the far future
    // would block the award until that day comes: today becomes the saved day instead,
    // with nothing granted today.
    profile->setContinueLoginDays(0);
    profile->setHasLoginAward(false);
    if (-static_cast<long long>(days) > kMaxDaysAhead) {
        YM_LOG_INFO(kLog, "last login %s lies more than %d days after today %s; restarted from today",
                    last.c_str(), kMaxDaysAhead, today.c_str());
        ResetDailyRoll(profile);
        profile->setLastLogin(today);
    }
    profile->SaveData();
    return false;
}

void TitleManager::Start()
{
    CheckDailyLogin(GameDataCenter::getInstance(), TodayText());
    ShowGreeting();
}

void TitleManager::ShowGreeting()
{
    GameDataCenter* profile = GameDataCenter::getInstance();
    GlobalDialog* dialogs = Dialogs();
    if (profile->getHasFreePkg(kFirstPlayPkg)) {
        profile->mArgs["FirstPlay"] = "true";
        // Off until the gift's dialog closes, so its goods and its "taken" mark reach the
        // file together.
        profile->mCanSave = false;
        mSavingHeld = true;
        dialogs->ShowPkg(kFirstPlayPkg, true);
        GlobalDialog::mHidePkgCallback = AfterFirstPlayGift;
        return;
    }
    profile->mArgs["FirstPlay"] = "false";
    if (profile->getHasLoginAward()) {
        dialogs->ShowLoginAwardUI(true);
    } else if (!profile->hasTitlePkg()) {
        dialogs->ShowTitleGemPkg(true);
        // Without its dialog the player keeps the start button.
        if (!dialogs->IsShowing(dialogs->GetTitleGemPkgNode())) return;
        if (engine::Node* start = findChildNode("Btn_Start")) start->removeFromParent();
        GlobalDialog::mHidePkgCallback = SendStartGame;
    }
}

YmBackAction TitleManager::GetBackAction()
{
    return mStartRequested ? YmBackAction::Ignore() : YmBackAction::LeaveApp();
}

void TitleManager::Update(float dt)
{
    if (mGiftCooldown > 0.f) mGiftCooldown -= dt;
    if (!mStartRequested) return;
    mStartRequested = false;
    if (mGameStarted) return; // the scene is already being replaced
    mGameStarted = true;
    StartGame();
}

void TitleManager::StartGame()
{
    if (!GameDataCenter::getInstance()->hasPassTutorial(kTutorialBattle)) {
        LevelDataCenter::getInstance()->SetGameLevel(0);
        SceneManager::getInstance()->LoadScene(ESceneName::Battle);
    } else {
        SceneManager::getInstance()->LoadScene(ESceneName::Map);
    }
}

void TitleManager::OnStartGame(va_list)
{
    mStartRequested = true;
}

void TitleManager::OnYmButtonMessage(va_list args)
{
    const char* name = va_arg(args, const char*);
    if (!name || mGameStarted) return;
    AnswerButtonMessage(name, nullptr);
}

void TitleManager::OnPkgGranted(va_list args)
{
    if (va_arg(args, int) == kTitleGemPkg) GameDataCenter::getInstance()->setTitlePkg(true);
}
