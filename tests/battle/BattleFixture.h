#pragma once
// Battles in the headless harness: the real start-up over the built resources
// with a new profile, the test scripts of tests/fixtures/battle searched
// first, and recording stand-ins for the dialogs the battle opens, so that a
// test sees the manager's own part of the battle's end.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/BattleDialogs.h"
#include "battle/EnemyLogic.h"
#include "battle/GameMainManager.h"
#include "battle/LevelDataCenter.h"
#include "battle/LevelScriptRunner.h"
#include "data/GameDataCenter.h"
#include "data/GameSaver.h"
#include "engine/app/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "framework/DialogSeam.h"
#include "framework/SceneManager.h"
#include "framework/YmComponent.h"
#include "framework/YmEngine.h"
#include "framework/YmNodeReader.h"
#include "game/AppDelegate.h"
#include "support/GameTest.h"
#include "support/Harness.h"

namespace kftest {

/// Stands in for the battle dialogs: records what the battle asks to show.
class TestBattleDialogs : public YmComponent, public BattleDialogs {
public:
    static TestBattleDialogs* create()
    {
        auto* c = new TestBattleDialogs();
        c->autorelease();
        c->setName("GameDialogManager"); // the name the battle looks for
        return c;
    }
    void SetBattle(BattleFlow*) override {}
    void ShowPause(bool show) override { mCalls.push_back(std::string("Pause:") + (show ? "1" : "0")); }
    void ShowGameWin(bool show) override { mCalls.push_back(std::string("Win:") + (show ? "1" : "0")); }
    void ShowGameLose(bool show) override { mCalls.push_back(std::string("Lose:") + (show ? "1" : "0")); }
    void ShowRevive(bool show) override { mCalls.push_back(std::string("Revive:") + (show ? "1" : "0")); }
    void ShowUnlockUI(bool show, int objectId) override
    {
        mCalls.push_back("Unlock:" + std::to_string(objectId));
    }
    void ShowGameRandomModeUI(bool show) override
    {
        mCalls.push_back(std::string("Roll:") + (show ? "1" : "0"));
    }
    std::vector<std::string> mCalls;
};

/// Stands in for the shared offers: packages in mHave have a dialog; each offer waits for Close().
class TestOffers : public DialogSeam {
public:
    bool HasPkgDialog(int id) override { return mHave.count(id) != 0; }
    void ShowPkg(int id, Callback onClosed) override
    {
        mShown.push_back(id);
        mOpen.push_back(std::move(onClosed));
    }
    void ShowShop(int tab, Callback onClosed) override
    {
        mShown.push_back(-tab);
        mOpen.push_back(std::move(onClosed));
    }
    /// Closes the offer shown first of those still open.
    void Close()
    {
        ASSERT_FALSE(mOpen.empty());
        Callback c = std::move(mOpen.front());
        mOpen.erase(mOpen.begin());
        if (c) c();
    }
    std::set<int> mHave;
    std::vector<int> mShown;
    std::vector<Callback> mOpen;
};

struct BattleOptions {
    /// The battle scene: the manager alone, the manager with TestBattleDialogs, or the shipped file.
    enum class Scene { ManagerOnly, TestDialogs, Shipped };
    Scene scene = Scene::ManagerOnly;
    engine::Size frame{1024, 576};
};

class BattleTest : public GameTest {
protected:
    void SetUp() override { Boot(BattleOptions()); }
    void Boot(const BattleOptions& options)
    {
        mOptions = options;
        BootOptions o;
        o.frame = options.frame;
        o.forgetSceneTexts = true;
        o.frontPaths = {Harness::FixtureDir("battle")};
        if (options.scene == BattleOptions::Scene::TestDialogs)
            o.frontPaths.insert(o.frontPaths.begin(), Harness::FixtureDir("battle_dialogs"));
        else if (options.scene == BattleOptions::Scene::ManagerOnly)
            o.frontPaths.insert(o.frontPaths.begin(), Harness::FixtureDir("battle_plain"));
        o.afterStartUp = [] {
            YmEngine::getInstance()->addComponentFunc(
                "TestBattleDialogs", []() -> YmComponent* { return TestBattleDialogs::create(); });
        };
        GameTest::Boot(o);
    }

    /// Loads the battle of level as the map would and runs frames until it has started.
    GameMainManager* StartBattle(int level, int frames = 2) { return GameTest::StartBattle(level, frames); }

    TestBattleDialogs* Dialogs() const
    {
        GameMainManager* m = GameMainManager::getInstance();
        if (!m || !m->getOwner()) return nullptr;
        return dynamic_cast<TestBattleDialogs*>(m->getOwner()->getComponent("GameDialogManager"));
    }

    /// Kills every listed enemy with one overwhelming hit (they are swept at the next frame).
    static int KillAll()
    {
        GameMainManager* m = GameMainManager::getInstance();
        int killed = 0;
        std::vector<EnemyLogic*> list = m->mEnemyList;
        for (EnemyLogic* e : list)
            if (!e->mIsDead && e->mCounted) {
                e->Attacked(1 << 30);
                ++killed;
            }
        return killed;
    }

    static float EngineTimeScale() { return engine::Director::getInstance()->getScheduler()->getTimeScale(); }

    BattleOptions mOptions;
};

/// The same with the recording battle dialogs on the manager's node.
class BattleWithDialogsTest : public BattleTest {
protected:
    void SetUp() override { Boot(BattleOptions{BattleOptions::Scene::TestDialogs}); }
};

} // namespace kftest
