#include <gtest/gtest.h>

#include <set>

#include "ShipTestSupport.h"
#include "battle/PlayerWeapon.h"

using shiptest::Weapon;

namespace {

constexpr float kDt = 1.f / 32.f; // exact in binary: frame counts below are exact

struct TimingCase {
    const char* name;
    std::map<std::string, std::string> cells;
    int startCount;                          ///< -2: the magazine as built (full)
    int gold;                                ///< the profile's gold before the run
    int holdFrames;                          ///< a shot is tried in frames [0, holdFrames)
    int frames;                              ///< frames run
    std::vector<int> shots;                  ///< frames in which a shot left
    std::vector<std::pair<int, int>> counts; ///< (frame, bullets after that frame)
    int goldAfter;
};

class PlayerWeaponTiming : public ::testing::TestWithParam<TimingCase> {
protected:
    shiptest::ScopedProfile profile;
};

TEST_P(PlayerWeaponTiming, ShotsAndMagazineFollowTheRecord)
{
    const TimingCase& c = GetParam();
    auto record = Weapon(c.cells);
    profile->addGold(c.gold);
    PlayerWeapon w(record.get());
    if (c.startCount != -2) w.mBulletCount = c.startCount;

    std::vector<int> shots;
    std::map<int, int> counts;
    for (int f = 0; f < c.frames; ++f) {
        w.Update(kDt);
        if (f < c.holdFrames && w.Shoot()) shots.push_back(f);
        counts[f] = w.mBulletCount;
    }
    EXPECT_EQ(shots, c.shots);
    for (const auto& fc : c.counts)
        EXPECT_EQ(counts[fc.first], fc.second) << "after frame " << fc.first;
    EXPECT_EQ(profile->getGold(), c.goldAfter);
}

const TimingCase kTimingCases[] = {
    // Fires in the first frame, then whenever the cool-down has reached 0: every 8 frames of 1/32 s.
    {"CoolDownQuarterSecondUnlimited",
     {{"mID", "101"}, {"mShootRate", "0.25"}, {"mMaxBulletCount", "-1"}, {"mReloadType", "2"}},
     -2,
     0,
     40,
     40,
     {0, 8, 16, 24, 32},
     {{39, -1}},
     0},
    // Three bullets go at once; the reload wait started by the first shot is not restarted by the others.
    {"DryMagazineWaitsForTheRunningReload",
     {{"mID", "101"},
      {"mShootRate", "0"},
      {"mMaxBulletCount", "3"},
      {"mReloadType", "2"},
      {"mReloadCount", "1"},
      {"mReloadWait", "0.5"}},
     -2,
     0,
     40,
     40,
     {0, 1, 2, 16, 32},
     {{2, 0}, {15, 0}, {16, 0}, {39, 0}},
     0},
    // Magazine 10, 3 per 1.5 s from empty: 3, 6, 9, then capped at 10.
    {"TypeTwoRefillsStepByStepToTheCap",
     {{"mID", "102"},
      {"mShootRate", "0.45"},
      {"mMaxBulletCount", "10"},
      {"mReloadType", "2"},
      {"mReloadCount", "3"},
      {"mReloadWait", "1.5"}},
     0,
     0,
     0,
     250,
     {},
     {{46, 0}, {47, 3}, {94, 3}, {95, 6}, {143, 9}, {191, 10}, {249, 10}},
     0},
    // Paid weapons never refill by waiting.
    {"TypeThreeNeverRefillsByWaiting",
     {{"mID", "105"},
      {"mShootRate", "1"},
      {"mMaxBulletCount", "4"},
      {"mReloadType", "3"},
      {"mReloadPrice", "20"},
      {"mReloadWait", "0.1"}},
     0,
     0,
     0,
     100,
     {},
     {{99, 0}},
     0},
    // Empty with enough gold: the refill is bought and the shot leaves, leaving max - 1.
    {"TypeThreeBuysTheRefillAndFires",
     {{"mID", "105"},
      {"mShootRate", "1"},
      {"mMaxBulletCount", "4"},
      {"mReloadType", "3"},
      {"mReloadPrice", "20"}},
     0,
     50,
     1,
     1,
     {0},
     {{0, 3}},
     30},
    // Gold short of the price: no shot, nothing charged.
    {"TypeThreeShortOfGoldRefuses",
     {{"mID", "105"},
      {"mShootRate", "1"},
      {"mMaxBulletCount", "4"},
      {"mReloadType", "3"},
      {"mReloadPrice", "20"}},
     0,
     19,
     10,
     10,
     {},
     {{9, 0}},
     19},
    // Each refill is bought only when the magazine is dry again.
    {"TypeThreePaysOncePerMagazine",
     {{"mID", "105"},
      {"mShootRate", "0"},
      {"mMaxBulletCount", "2"},
      {"mReloadType", "3"},
      {"mReloadPrice", "20"}},
     0,
     45,
     6,
     6,
     {0, 1, 2, 3},
     {{0, 1}, {1, 0}, {2, 1}, {3, 0}, {5, 0}},
     5},
    // A magazine of no bullets (not unlimited) has nothing to buy and never fires.
    {"ZeroMagazineNeverFiresNorCharges",
     {{"mID", "105"},
      {"mShootRate", "0"},
      {"mMaxBulletCount", "0"},
      {"mReloadType", "3"},
      {"mReloadPrice", "20"},
      {"mReloadWait", "0"}},
     -2,
     100,
     10,
     10,
     {},
     {{9, 0}},
     100},
    // Zero rate and zero wait: a shot every frame, no time arithmetic goes wrong.
    {"ZeroRateAndWaitFireEveryFrame",
     {{"mID", "101"},
      {"mShootRate", "0"},
      {"mMaxBulletCount", "2"},
      {"mReloadType", "2"},
      {"mReloadCount", "1"},
      {"mReloadWait", "0"}},
     -2,
     0,
     5,
     5,
     {0, 1, 2, 3, 4},
     {{4, 1}},
     0},
};

INSTANTIATE_TEST_SUITE_P(Table, PlayerWeaponTiming, ::testing::ValuesIn(kTimingCases),
                         [](const ::testing::TestParamInfo<TimingCase>& i) {
                             return std::string(i.param.name);
                         });

class PlayerWeaponTest : public ::testing::Test {
protected:
    shiptest::ScopedProfile profile;
};

// At the game's own 1/45 s frames a 0.2 s weapon fires at once, then never sooner than 0.2 s after the last
// shot and no later than the frame in which its cool-down ran out.
TEST_F(PlayerWeaponTest, HeldTriggerAtGameFramesKeepsTheRate)
{
    auto record = Weapon({{"mID", "101"}, {"mShootRate", "0.2"}, {"mMaxBulletCount", "-1"}});
    PlayerWeapon w(record.get());
    const float dt = 1.f / 45.f;
    std::vector<int> shots;
    for (int f = 0; f < 90; ++f) {
        w.Update(dt);
        if (w.Shoot()) shots.push_back(f);
    }
    ASSERT_GE(shots.size(), 2u);
    EXPECT_EQ(shots.front(), 0);
    for (size_t i = 1; i < shots.size(); ++i) {
        const float gap = (shots[i] - shots[i - 1]) * dt;
        EXPECT_GE(gap, 0.2f - 1e-4f);
        EXPECT_LE(gap, 0.2f + dt + 1e-4f);
    }
    EXPECT_GE(shots.size(), 9u); // two seconds
    EXPECT_LE(shots.size(), 10u);
}

// The shot just taken must be reported as taken, and its refill paid for once.
TEST_F(PlayerWeaponTest, ShootAsksOnceAndReportsThatAnswer)
{
    auto record = Weapon({{"mID", "105"},
                          {"mShootRate", "1.0"},
                          {"mMaxBulletCount", "4"},
                          {"mReloadType", "3"},
                          {"mReloadPrice", "20"}});
    profile->addGold(40);
    PlayerWeapon w(record.get());
    w.mBulletCount = 0;
    EXPECT_TRUE(w.Shoot());
    EXPECT_EQ(profile->getGold(), 20);
    EXPECT_EQ(w.mBulletCount, 3);
    EXPECT_FLOAT_EQ(w.mShootLeft, 1.0f);
    EXPECT_FALSE(w.Shoot()); // cooling down, bullets left: refused, nothing charged
    EXPECT_EQ(profile->getGold(), 20);
    EXPECT_EQ(w.mBulletCount, 3);
}

TEST_F(PlayerWeaponTest, EmptyOrUnknownWeaponNeverFires)
{
    PlayerWeapon empty(0, 1);
    EXPECT_EQ(empty.mWeaponID, 0);
    EXPECT_EQ(empty.mRecord, nullptr);
    empty.Update(1.f);
    EXPECT_FALSE(empty.Shoot());

    PlayerWeapon unknown(nullptr);
    EXPECT_FALSE(unknown.Shoot());
}

TEST_F(PlayerWeaponTest, BuiltFullWithReloadWaitLoaded)
{
    auto record = Weapon({{"mID", "104"},
                          {"mShootRate", "0.32"},
                          {"mMaxBulletCount", "24"},
                          {"mReloadType", "2"},
                          {"mReloadCount", "3"},
                          {"mReloadWait", "0.3"},
                          {"mBulletLogic", "1"}});
    PlayerWeapon w(record.get());
    EXPECT_EQ(w.mWeaponID, 104);
    EXPECT_EQ(w.mBulletCount, 24);
    EXPECT_EQ(w.mBulletMax, 24);
    EXPECT_FLOAT_EQ(w.mReloadLeft, 0.3f);
    EXPECT_FLOAT_EQ(w.mShootLeft, 0.f);
    EXPECT_EQ(w.mBulletKind, 1);
    EXPECT_EQ(w.mSoundFile, "Audio/Sound/Sound_Weapon_104.mp3");
}

} // namespace
