#pragma once
// The shared dialogs, the shop and the title in the headless harness: the real
// start-up over the built resources with a chosen profile, then either the
// title screen or a bare scene to show dialogs over. The save file is read
// back with the save inspector, as a player's file would be.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/GameDataCenter.h"
#include "data/GameSaver.h"
#include "data/MiniJson.h"
#include "engine/app/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Value.h"
#include "engine/platform/Calendar.h"
#include "engine/scene/Node.h"
#include "framework/YmComponent.h"
#include "framework/YmEngine.h"
#include "framework/YmScene.h"
#include "game/AppDelegate.h"
#include "menus/GlobalDialog.h"
#include "support/GameTest.h"
#include "support/Harness.h"

namespace kftest {

/// Listens on the running scene and records every PkgGranted id and "UpdateUI".
class GrantRecorder : public YmComponent {
public:
    YM_CREATE_FUNC(GrantRecorder)
    bool init() override
    {
        BindMessage("PkgGranted", &GrantRecorder::OnPkgGranted);
        BindMessage("UpdateUI", &GrantRecorder::OnUpdateUI);
        return true;
    }
    void OnOwnerEnter() override { ListenMessage(); }
    void OnOwnerExit() override { UnListenMessage(); }
    void OnPkgGranted(va_list args) { mGranted.push_back(va_arg(args, int)); }
    void OnUpdateUI(va_list) { ++mUpdates; }
    std::vector<int> mGranted;
    int mUpdates = 0;

protected:
    GrantRecorder() = default;
};

class DialogsTest : public GameTest {
protected:
    /// A returning player: the first-play gift, today's login award and the title
    /// package are behind them, so the title greets with nothing.
    static std::string ReturningPlayer(const std::string& more = "")
    {
        return "{\"mSaveVersion\":1,\"HasFreePkg_27\":false,\"HasLoginAward\":false,\"TitlePkg\":1,"
               "\"LastLogin\":\"2024-5-10\",\"ContinueLoginDays\":3" +
               (more.empty() ? "" : "," + more) + "}";
    }

    void SetUp() override { engine::Calendar::setOverride({2024, 5, 10}); }
    void TearDown() override
    {
        GameTest::TearDown();
        engine::Calendar::clearOverride();
    }

    /// Boots the game on the profile saveJson (the title screen loads and runs a frame).
    void Boot(const std::string& saveJson, engine::Size frame = engine::Size(1136, 640))
    {
        BootOptions o;
        o.saveJson = saveJson;
        o.frame = frame;
        o.titleAtFrameShape = true;
        o.frames = 2;
        GameTest::Boot(o);
    }

    /// Boots a returning player and replaces the title with an empty scene.
    void BootBare(const std::string& saveJson = ReturningPlayer(),
                  engine::Size frame = engine::Size(1136, 640))
    {
        Boot(saveJson, frame);
        YmEngine* e = YmEngine::getInstance();
        e->loadScene(e->createComponentScene(nullptr));
        mHarness->Step(2);
    }

    /// A recorder on a node of the running scene (it joins the bus when the node enters).
    GrantRecorder* Record()
    {
        engine::Node* node = engine::Node::create();
        GrantRecorder* recorder = GrantRecorder::create();
        node->addComponent(recorder);
        Scene()->addChild(node);
        return recorder;
    }

    /// Enough frames for a pop-out (0.25 s) to finish and its callback to run.
    void StepClose() { mHarness->Step(14); }

    YmScene* Scene() const { return YmEngine::getInstance()->getCurrentScene(); }
    GameDataCenter* Profile() const { return GameDataCenter::getInstance(); }
    GlobalDialog* Dialogs() const { return GlobalDialog::getInstance(); }

    /// Taps a button where a finger would: its anchor point, in design coordinates.
    void TapNode(engine::Node* node)
    {
        ASSERT_NE(node, nullptr);
        ASSERT_NE(node->getComponent("YmCollider"), nullptr) << node->getName() << " has no collider";
        mHarness->Tap(node->convertToWorldSpaceAR(engine::Vec2(0, 0)));
        mHarness->Step();
    }
    /// Taps the named node below root (the first match of "//name").
    void TapPath(engine::Node* root, const std::string& path)
    {
        ASSERT_NE(root, nullptr);
        TapNode(root->getChildByPath("//" + path));
    }

    /// The save file as the save inspector decodes it.
    engine::ValueMap SavedFile() const
    {
        GameSaver::getInstance()->FlushSaves(); // the game writes its saves in the background
        std::string out = mHarness->WritableDir() + "decoded.json";
        std::string cmd = std::string(KESTRAFIN_BINARY_DIR) + "/tools/kestrafin_save_inspect decode " +
                          mHarness->WritableDir() + "save.dat " + out + " > /dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) return {};
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        engine::Value v = MiniJson::jsonDecode(text.str());
        return v.getType() == engine::Value::Type::MAP ? v.asValueMap() : engine::ValueMap();
    }
    static int SavedInt(const engine::ValueMap& m, const std::string& key, int def = 0)
    {
        auto it = m.find(key);
        return it == m.end() ? def : it->second.asInt();
    }
    static std::string SavedText(const engine::ValueMap& m, const std::string& key)
    {
        auto it = m.find(key);
        return it == m.end() ? std::string() : it->second.asString();
    }
};

} // namespace kftest
