#pragma once
// The HUD inside real battles in the headless harness: the start-up over the
// built resources with a chosen profile, and a stand-in for the shared offers
// that records what the HUD asks to show.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/GameMainManager.h"
#include "battle/LevelDataCenter.h"
#include "battle_ui/GameUIManager.h"
#include "data/GameSaver.h"
#include "engine/app/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "framework/DialogSeam.h"
#include "framework/SceneManager.h"
#include "framework/YmEngine.h"
#include "game/AppDelegate.h"
#include "support/GameTest.h"
#include "support/Harness.h"

namespace kftest {

/// Offers that each wait for Close(); every package has a dialog.
class RecordingOffers : public DialogSeam {
public:
    bool HasPkgDialog(int) override { return true; }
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
    std::vector<int> mShown; ///< package ids; shop tabs negated
    std::vector<Callback> mOpen;
};

class HudTest : public GameTest {
protected:
    /// Boots the game with the profile saveJson on a frame of that size.
    void Boot(const std::string& saveJson = "{\"mSaveVersion\":1}",
              engine::Size frame = engine::Size(1024, 576))
    {
        BootOptions o;
        o.saveJson = saveJson;
        o.frame = frame;
        // In front of the start-up's paths: the quiet script of the tests' empty level.
        o.frontPaths = {Harness::FixtureDir("battle_quiet")};
        o.afterStartUp = [this] { DialogSeam::set(&mOffers); };
        GameTest::Boot(o);
    }

    /// Loads the battle of level as the map would and runs frames until it has started.
    GameMainManager* StartBattle(int level, int frames = 3) { return GameTest::StartBattle(level, frames); }

    GameUIManager* Hud() const
    {
        GameMainManager* m = GameMainManager::getInstance();
        return m ? dynamic_cast<GameUIManager*>(m->mUIManager) : nullptr;
    }

    RecordingOffers mOffers;
};

} // namespace kftest
