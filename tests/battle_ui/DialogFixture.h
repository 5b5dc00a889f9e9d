#pragma once
// The battle's dialogs in real battles: the real start-up over the built
// resources with a chosen profile, the shipped battle scene (its dialog
// manager reads the shipped dialog files), taps on the dialogs' real buttons,
// and a stand-in for the shared offers that records what is asked of it.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/GameMainManager.h"
#include "battle/LevelDataCenter.h"
#include "battle/PlayerLogic.h"
#include "battle_ui/GameDialogManager.h"
#include "data/GameDataCenter.h"
#include "data/GameSaver.h"
#include "engine/app/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Sprite.h"
#include "engine/render/resources/SpriteFrame.h"
#include "engine/render/resources/SpriteFrameCache.h"
#include "engine/scene/Node.h"
#include "framework/DialogSeam.h"
#include "framework/SceneManager.h"
#include "framework/YmEngine.h"
#include "framework/YmNodeReader.h"
#include "framework/YmScene.h"
#include "game/AppDelegate.h"
#include "game/BattleView.h"
#include "support/GameTest.h"
#include "support/Harness.h"

namespace kftest {

/// Records every shared dialog asked for; offers wait for Close() (the shop and offers in mHave have one).
class RecordingSeam : public DialogSeam {
public:
    bool HasPkgDialog(int id) override { return mHave.count(id) != 0; }
    void ShowPkg(int id, Callback onClosed) override
    {
        mAsked.push_back("Pkg:" + std::to_string(id));
        mOpen.push_back(std::move(onClosed));
    }
    void ShowShop(int tab, Callback onClosed) override
    {
        mAsked.push_back("Shop:" + std::to_string(tab));
        if (onClosed) onClosed(); // a shop that is closed at once, as a player with no money would
    }
    void ShowRollGame() override { mAsked.push_back("Roll"); }
    bool ShowTutorial(int step) override
    {
        mAsked.push_back("Tutorial:" + std::to_string(step));
        return false;
    }
    std::set<int> mHave;
    std::vector<std::string> mAsked;
    std::vector<Callback> mOpen;
};

class DialogTest : public GameTest {
protected:
    /// Boots the game with the profile saveJson on a frame of that size.
    void Boot(const std::string& saveJson = "{\"mSaveVersion\":1}",
              engine::Size frame = engine::Size(1024, 576))
    {
        BootOptions o;
        o.saveJson = saveJson;
        o.frame = frame;
        o.forgetSceneTexts = true;
        o.afterStartUp = [this] { DialogSeam::set(&mSeam); };
        GameTest::Boot(o);
    }

    /// Loads the battle of level as the map would; before(manager) runs before its first frame.
    GameMainManager* StartBattle(int level, int frames = 3,
                                 const std::function<void(GameDialogManager*)>& before = nullptr)
    {
        if (!before) return GameTest::StartBattle(level, frames);
        return GameTest::StartBattle(level, frames, [&before] { before(Dialogs()); });
    }

    static GameDialogManager* Dialogs()
    {
        GameMainManager* m = GameMainManager::getInstance();
        if (!m || !m->getOwner()) return nullptr;
        return dynamic_cast<GameDialogManager*>(m->getOwner()->getComponent("GameDialogManager"));
    }

    /// True when node is in the running scene (shown).
    static bool Shown(engine::Node* node) { return node && node->isRunning(); }

    /// The named node below root (the running scene when null), or null.
    static engine::Node* Find(const std::string& name, engine::Node* root = nullptr)
    {
        if (!root) root = YmEngine::getInstance()->getCurrentScene();
        if (!root) return nullptr;
        if (root->getName() == name) return root;
        for (engine::Node* child : root->getChildren())
            if (engine::Node* hit = Find(name, child)) return hit;
        return nullptr;
    }

    /// Taps the middle of a button node (its content, or its origin for a node without size).
    void TapButton(engine::Node* button)
    {
        ASSERT_NE(button, nullptr);
        const engine::Size size = button->getContentSize();
        mHarness->Tap(button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }

    /// Sends a dialog the message of one of its buttons, as a button does, without a frame passing.
    static void Press(engine::Node* dialog, const char* message)
    {
        ASSERT_NE(dialog, nullptr);
        YmEngine::getInstance()->getCurrentScene()->sendMessageToNode(dialog, "YmButtonMessage", message,
                                                                      static_cast<engine::Node*>(nullptr));
    }

    /// True when sprite shows the frame of that name.
    static bool ShowsFrame(engine::Node* sprite, const std::string& frame)
    {
        auto* s = dynamic_cast<engine::Sprite*>(sprite);
        engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
        return s && f && s->getTextureRect() == f->getRect();
    }

    /// The serial the next battle manager will carry: loads counted by comparing serials.
    static unsigned Serial() { return BattleView::Current().serial(); }

    /// Destroys the ship as an enemy would.
    static void DestroyShip(GameMainManager* m) { m->HurtPlayer(1 << 28); }

    RecordingSeam mSeam;
};

} // namespace kftest
