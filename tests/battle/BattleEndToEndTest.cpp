// Level 1 of the shipped resources from the real start-up, played with a
// finger: each frame the touch holds on the nearest enemy on the screen, the
// ship's own input aims and fires, bullets kill. The level is won once and its
// first-clear gold and the next level are granted once, in the profile and in
// the save file; played again it grants nothing more.
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "battle/BattleFixture.h"
#include "battle/GameObjectPool.h"
#include "data/GameConfig.h"
#include "data/MiniJson.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Node.h"
#include "framework/DialogSeam.h"
#include "game/BattleView.h"
#include "support/RecordingHttpServer.h"

using engine::Vec2;

namespace {

class LevelOneByTouch : public kftest::BattleTest {
protected:
    void SetUp() override
    {
        Boot(kftest::BattleOptions{kftest::BattleOptions::Scene::Shipped});
        // Offers (the treasure chest's package) are refused at once: this test is about winning by touch.
        DialogSeam::set(nullptr);
    }
    /// Holds a finger on the nearest enemy on the screen until the battle ends; false on time out.
    bool PlayByTouch(float seconds)
    {
        bool down = false;
        for (int f = 0; f < static_cast<int>(seconds * 45.f); ++f) {
            const BattleView battle = BattleView::Current();
            if (!battle.running()) break;
            bool target = false;
            Vec2 at;
            float best = 1e9f;
            for (const BattleView::Enemy& e : battle.enemies()) {
                if (!e.canAttack) continue;
                const Vec2 p = e.at;
                // On the screen and off the ship's own strip, where a touch never fires.
                if (p.x < 300.f || p.x > 1000.f || p.y < 40.f || p.y > 540.f) continue;
                float d = p.x;
                if (d < best) {
                    best = d;
                    target = true;
                    at = p;
                }
            }
            if (target && !down) {
                mHarness->TouchDown(at);
                down = true;
            } else if (target) {
                mHarness->TouchMove(at);
            } else if (down) {
                mHarness->TouchUp(Vec2(600.f, 300.f));
                down = false;
            }
            Step(1);
        }
        if (down) mHarness->TouchUp(Vec2(600.f, 300.f));
        GameMainManager* m = GameMainManager::getInstance();
        return m && m->mGameState == EGameState::Won;
    }

    int SavedInt(const std::string& key)
    {
        GameSaver::getInstance()->FlushSaves(); // the game writes its saves in the background
        std::ifstream in(mHarness->WritableDir() + "save.dat", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        engine::Value v = MiniJson::jsonDecode(GameSaver::getInstance()->DecodeFileBytes(bytes));
        if (v.getType() != engine::Value::Type::MAP) return -999;
        auto it = v.asValueMap().find(key);
        return it == v.asValueMap().end() ? -999 : it->second.asInt();
    }
};

TEST_F(LevelOneByTouch, IsWonOnceAndGrantsItsFirstClearOnce)
{
    GameDataCenter* profile = GameDataCenter::getInstance();
    ASSERT_EQ(profile->getUnlockLevel(), 1);
    int goldBefore = profile->getGold();
    GameMainManager* m = StartBattle(1);
    ASSERT_EQ(m->mGameMode, EGameMode::Normal);

    ASSERT_TRUE(PlayByTouch(180.f)) << "level 1 not won by touch; state " << static_cast<int>(m->mGameState)
                                    << ", kills " << BattleView::Kills();
    LevelDataCenter* level = LevelDataCenter::getInstance();
    EXPECT_STREQ(level->GetBattleResultName(), "won");
    EXPECT_GT(level->mKillCount, 0);
    EXPECT_EQ(level->mAwardGold, 100);
    EXPECT_EQ(profile->getUnlockLevel(), 2);
    int goldAtWin = profile->getGold();
    EXPECT_GE(goldAtWin, goldBefore + 100);
    EXPECT_EQ(SavedInt("mUnlockLevel"), 2);
    EXPECT_EQ(SavedInt("gold"), goldAtWin);

    // The end plays out (last-kill slow motion, effect, dialog time) without a second victory.
    StepSeconds(5.f);
    EXPECT_EQ(m->mGameState, EGameState::Won);
    EXPECT_EQ(profile->getUnlockLevel(), 2);
    EXPECT_LE(profile->getGold() - goldAtWin, 3 * level->mKillCount) << "only coins still in flight";
    // Killed by the ship's bullets, not merely rammed: kills drop coins, and the shots came from the pool.
    EXPECT_GT(profile->getGold(), goldBefore + 100);
    EXPECT_GT(GameObjectPool::getInstance()->GetObjectCount("PlayerBullet"), 0u);

    // Played again: won again, but the first clear is not granted twice.
    int goldReplay = profile->getGold();
    m = StartBattle(1);
    ASSERT_TRUE(PlayByTouch(180.f));
    EXPECT_EQ(level->mAwardGold, 0);
    EXPECT_EQ(profile->getUnlockLevel(), 2);
    EXPECT_GE(profile->getGold(), goldReplay) << "coins still count";
}

// The "WinLevel" event reaches the analytics server once, on the first clear of a level through the real
// battle, and never on a replay.
TEST_F(LevelOneByTouch, AFirstClearPostsWinLevelOnceAndAReplayNothing)
{
    kftest::RecordingHttpServer server;
    GameConfig::getInstance()->LoadFromText("AnalyticsHost=" + server.Host() + "\nBridgeCanPostData=true\n");
    auto winLevels = [&server] {
        int n = 0;
        for (const std::string& r : server.Requests())
            if (r.find("WinLevel") != std::string::npos) ++n;
        return n;
    };
    // The post is made at the win; once the client holds no request the server has recorded it (it
    // records before it answers).
    auto waitForPosts = [this] {
        engine::HttpClient* client = engine::HttpClient::getInstance();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (client->getPendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(client->getPendingCount(), 0u) << "the analytics post was never answered";
    };

    StartBattle(1);
    ASSERT_TRUE(PlayByTouch(180.f));
    waitForPosts();
    ASSERT_EQ(winLevels(), 1);
    std::string post;
    for (const std::string& r : server.Requests())
        if (r.find("WinLevel") != std::string::npos) post = r;
    EXPECT_EQ(post.rfind("POST /appdata/event.php ", 0), 0u) << post;
    EXPECT_NE(post.find("jsonvalue="), std::string::npos) << post;

    StartBattle(1);
    ASSERT_TRUE(PlayByTouch(180.f));
    waitForPosts();
    EXPECT_EQ(winLevels(), 1) << "a replay posts no second WinLevel";
    GameConfig::getInstance()->LoadFromText("");
}

} // namespace
