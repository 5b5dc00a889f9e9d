// Long random input on the real game: taps, drags, fingers whose lift is lost
// and back keys, from the title wherever they lead, and in battle after battle.
// Every screen, battle area and shared dialog is first seen once (the dialogs
// are kept for the process once read, the images of a screen only while it is
// up); after that the heap in use, measured on the title, stays where it is:
// nothing reachable grows with the input itself (which no leak checker reports).
//
// KESTRAFIN_LONG_INPUT_FRAMES=N runs N frames instead of the 200 000 of the test.
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
#define KESTRAFIN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRAFIN_ASAN 1
#endif
#endif
#if KESTRAFIN_ASAN
// The sanitizer runtime's count of bytes its allocator has handed out and not taken back.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <cstdio>
#include <random>

#include "battle/LevelDataCenter.h"
#include "engine/input/Event.h"
#include "engine/platform/View.h"
#include "framework/SceneManager.h"
#include "menus/DialogsFixture.h"

namespace kftest {
namespace {

/// Heap in use (small blocks and mapped ones; under AddressSanitizer its allocator's count).
double HeapMegabytes()
{
#if KESTRAFIN_ASAN
    return double(__sanitizer_get_current_allocated_bytes()) / (1024.0 * 1024.0);
#else
    struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
#endif
}

/// Resident memory of the process.
double ResidentMegabytes()
{
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
    return double(resident) * 4096.0 / (1024.0 * 1024.0);
}

int FramesToRun()
{
    const char* env = std::getenv("KESTRAFIN_LONG_INPUT_FRAMES");
    const int frames = env ? std::atoi(env) : 0;
    return frames > 40000 ? frames : 200000;
}

/// A player who has come far: every level open, money to spend, the tutorial done.
std::string PlayedProfile()
{
    return "{\"mSaveVersion\":1,\"HasFreePkg_27\":false,\"HasLoginAward\":false,\"TitlePkg\":1,"
           "\"LastLogin\":\"2024-5-10\",\"ContinueLoginDays\":3,\"Tutorial_888\":1,\"mUnlockLevel\":\"30\","
           "\"gold\":\"50000\",\"gem\":\"500\",\"Weapon_101_Lv\":\"5\",\"Weapon_102_Lv\":\"3\","
           "\"Enquip_Weapon_List\":\"101_102_0_0_0\",\"Item_201_Lv\":\"1\",\"Ship_301_Lv\":\"2\"}";
}

/// Random input of a restless player, one frame at a time.
class RandomPlayer {
public:
    explicit RandomPlayer(uint32_t seed) : mRandom(seed) {}

    void Frame(Harness& h)
    {
        std::uniform_real_distribution<float> x(0.f, 1024.f), y(0.f, 576.f), unit(0.f, 1.f);
        if (mTapUp) {
            h.TouchUp(mTapAt, 1);
            mTapUp = false;
        }
        if (mDragLeft > 0) {
            mDragAt = engine::Vec2(std::clamp(mDragAt.x + (unit(mRandom) - 0.5f) * 60.f, 0.f, 1024.f),
                                   std::clamp(mDragAt.y + (unit(mRandom) - 0.5f) * 60.f, 0.f, 576.f));
            if (--mDragLeft == 0)
                h.TouchUp(mDragAt, 2);
            else
                h.TouchMove(mDragAt, 2);
        }
        const float p = unit(mRandom);
        if (p < 0.12f && !mTapUp) {
            mTapAt = engine::Vec2(x(mRandom), y(mRandom));
            h.TouchDown(mTapAt, 1);
            mTapUp = true;
        } else if (p < 0.15f && mDragLeft == 0) {
            mDragAt = engine::Vec2(x(mRandom), y(mRandom));
            mDragLeft = 5 + static_cast<int>(unit(mRandom) * 60.f);
            h.TouchDown(mDragAt, 2);
        } else if (p < 0.153f) {
            // A finger whose lift never arrives, under an id of its own.
            h.TouchDown(engine::Vec2(x(mRandom), y(mRandom)), 1000 + static_cast<intptr_t>(mLost++));
        } else if (p < 0.158f) {
            h.GetView()->handleKey(engine::KeyCode::KEY_BACK, true);
            h.GetView()->handleKey(engine::KeyCode::KEY_BACK, false);
        }
    }

private:
    std::mt19937 mRandom;
    bool mTapUp = false;
    engine::Vec2 mTapAt, mDragAt;
    int mDragLeft = 0;
    long mLost = 0;
};

struct LongInputCase {
    const char* name;
    bool battles; ///< a new battle whenever the input has left the last one
};

class LongInput : public DialogsTest, public ::testing::WithParamInterface<LongInputCase> {
protected:
    /// Heap in use on the title screen, reached from wherever the input has led: what the
    /// screens left behind hold is gone by then, what stays is what the session keeps.
    double HeapOnTheTitle()
    {
        mHarness->GetView()->cancelAllTouches();
        SceneManager::getInstance()->LoadScene(ESceneName::Title);
        Step(45);
        return HeapMegabytes();
    }

    /// Each screen, a battle of each area and each shared dialog once.
    void SeeEverythingOnce()
    {
        for (ESceneName scene : {ESceneName::Map, ESceneName::Store}) {
            SceneManager::getInstance()->LoadScene(scene);
            Step(45);
        }
        for (int level : {1, 11, 21}) {
            LevelDataCenter::getInstance()->SetGameLevel(level);
            SceneManager::getInstance()->LoadScene(ESceneName::Battle);
            Step(450);
        }
        SceneManager::getInstance()->LoadScene(ESceneName::Title);
        Step(45);
        GlobalDialog* d = Dialogs();
        auto shown = [&](engine::Node* node) {
            Step(30);
            if (node) d->ShowPanel(node, false, false);
            Step(2);
        };
        for (int id = 11; id <= 30; ++id) {
            d->ShowPkg(id, true);
            Step(30);
            d->ShowPkg(id, false);
            Step(2);
        }
        for (int tab : {1, 2}) {
            d->ShowShop(tab);
            shown(d->GetShopNode());
        }
        d->ShowUnlockSlotUI(true);
        shown(d->GetUnlockSlotNode());
        d->ShowRollGame(true);
        shown(d->GetRollGameNode());
        d->ShowLoginPkg(true);
        shown(d->GetLoginPkgNode());
        d->ShowLoginAwardUI(true);
        shown(d->GetLoginAwardNode());
        d->ShowTitleGemPkg(true);
        shown(d->GetTitleGemPkgNode());
    }
};

TEST_P(LongInput, HeapStopsGrowingAfterTheFirstFramesOfRandomInput)
{
    const LongInputCase& c = GetParam();
    Boot(PlayedProfile());
    SeeEverythingOnce();
    const double heapAfterFirstLook = HeapOnTheTitle();
    RandomPlayer player(2027);
    std::mt19937 levels(23);
    const int frames = FramesToRun();
    const int warmUp = 20000;
    double heapAfterWarmUp = 0, residentAfterWarmUp = 0;
    int battles = 0, inBattleFor = 0;
    for (int f = 0; f < frames; ++f) {
        // A battle left, or one held for long (paused, say): the next one.
        const bool inBattle = SceneManager::getInstance()->mCurrentScene == ESceneName::Battle;
        inBattleFor = inBattle ? inBattleFor + 1 : 0;
        if (c.battles && ((!inBattle && f % 45 == 0) || inBattleFor > 45 * 120)) {
            inBattleFor = 0;
            LevelDataCenter::getInstance()->SetGameLevel(1 + static_cast<int>(levels() % 30));
            SceneManager::getInstance()->LoadScene(ESceneName::Battle);
            ++battles;
        }
        player.Frame(*mHarness);
        Step();
        if (f + 1 == warmUp) {
            heapAfterWarmUp = HeapOnTheTitle();
            residentAfterWarmUp = ResidentMegabytes();
        } else if (std::getenv("KESTRAFIN_LONG_INPUT_TRACE") && (f + 1) % 50000 == 0) {
            std::printf("frame %d: heap on the title %.2f MB\n", f + 1, HeapOnTheTitle());
        }
    }
    const double heap = HeapOnTheTitle(), resident = ResidentMegabytes();
    std::printf("%s: %d frames%s: heap in use on the title %.2f MB after the first look, %.2f MB after %d "
                "frames, %.2f MB at the end (%+.2f); resident %.1f MB -> %.1f MB\n",
                c.name, frames, c.battles ? (" (" + std::to_string(battles) + " battles)").c_str() : "",
                heapAfterFirstLook, heapAfterWarmUp, warmUp, heap, heap - heapAfterWarmUp,
                residentAfterWarmUp, resident);
    EXPECT_LT(heap - heapAfterWarmUp, 2.0) << "heap in use grew with the input";
    EXPECT_LE(mHarness->GetView()->getActiveTouchCount(), 16u);
}

INSTANTIATE_TEST_SUITE_P(RandomInput, LongInput,
                         ::testing::Values(LongInputCase{"title", false}, LongInputCase{"battles", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kftest
