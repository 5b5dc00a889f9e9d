#pragma once
// The game started as a process starts it, for the fixtures of screens and
// battles: a new harness, the profile written as the save file, the real
// start-up, then a battle loaded as the map loads it. Inline, as the harness's
// folders are known to the test executables only.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/GameMainManager.h"
#include "battle/LevelDataCenter.h"
#include "data/GameSaver.h"
#include "engine/app/Director.h"
#include "engine/core/Geometry.h"
#include "engine/platform/FileUtils.h"
#include "framework/SceneManager.h"
#include "framework/YmEngine.h"
#include "framework/YmNodeReader.h"
#include "game/AppDelegate.h"
#include "support/Harness.h"

namespace kftest {

struct BootOptions {
    std::string saveJson = "{\"mSaveVersion\":1}";
    engine::Size frame{1024, 576};
    uint32_t seed = 12345;
    /// Searched before the start-up's own paths, in order (test scripts and scenes).
    std::vector<std::string> frontPaths;
    /// Forgets the scene texts cached for the process (another test may have read a fixture's);
    /// off for tests that serve their own texts through the cache.
    bool forgetSceneTexts = false;
    /// The title lays itself out at start-up against the window size of the frame's shape.
    bool titleAtFrameShape = false;
    /// Runs after the start-up and before the first frame (stand-ins, seams).
    std::function<void()> afterStartUp;
    int frames = 1;
};

class GameTest : public ::testing::Test {
protected:
    /// Ends the harness while the fixture's stand-ins still live (it resets what the game shares).
    void TearDown() override { mHarness.reset(); }
    /// Replaces the harness (one at a time) and starts the game on options' profile and frame.
    void Boot(const BootOptions& options);
    /// Loads the battle of level as the map would; before() runs before its first frame.
    GameMainManager* StartBattle(int level, int frames, const std::function<void()>& before = nullptr);

    void Step(int frames = 1) { mHarness->Step(frames); }
    void StepSeconds(float seconds) { mHarness->Step(static_cast<int>(seconds * 45.f + 0.5f)); }

    std::unique_ptr<Harness> mHarness;
    AppDelegate mApp;
};

inline void GameTest::Boot(const BootOptions& options)
{
    mHarness.reset(); // one harness at a time
    if (options.forgetSceneTexts) YmNodeReader::mJsonAche.clear();
    HarnessOptions o;
    o.frame = options.frame;
    o.searchPaths = {}; // the start-up adds its own
    o.seed = options.seed;
    mHarness = std::make_unique<Harness>(o);
    // The profile replaces whatever an earlier test left in memory.
    {
        std::ofstream out(mHarness->WritableDir() + "save.dat", std::ios::binary);
        out << GameSaver::getInstance()->EncodeFileBytes(options.saveJson);
    }
    if (options.titleAtFrameShape)
        YmEngine::mWinSize = engine::Size(1024.f, 1024.f * options.frame.height / options.frame.width);
    ASSERT_TRUE(mApp.applicationDidFinishLaunching());
    if (!options.frontPaths.empty()) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        std::vector<std::string> paths = options.frontPaths;
        for (const std::string& p : files->getSearchPaths())
            paths.push_back(p);
        files->setSearchPaths(paths);
    }
    // The start-up chose the design height from this frame; the window size the scene files anchor
    // to follows it (a real process starts once, so it reads it once).
    YmEngine::mWinSize = engine::Director::getInstance()->getVisibleSize();
    if (options.afterStartUp) options.afterStartUp();
    mHarness->Step(options.frames);
}

inline GameMainManager* GameTest::StartBattle(int level, int frames, const std::function<void()>& before)
{
    LevelDataCenter::getInstance()->SetGameLevel(level);
    SceneManager::getInstance()->LoadScene(ESceneName::Battle);
    if (before) before();
    mHarness->Step(frames);
    GameMainManager* m = GameMainManager::getInstance();
    EXPECT_NE(m, nullptr);
    return m;
}

} // namespace kftest
