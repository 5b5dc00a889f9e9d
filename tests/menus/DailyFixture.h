#pragma once
// The daily dialogs (lucky roll, login award) in the real game: the real
// start-up over the built resources with a chosen profile and a chosen
// calendar day, the shipped dialog files shown through GlobalDialog, taps on
// their real buttons, and the save file read back.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "data/GameDataCenter.h"
#include "data/GameSaver.h"
#include "data/MiniJson.h"
#include "engine/app/Director.h"
#include "engine/core/Value.h"
#include "engine/platform/Calendar.h"
#include "engine/scene/Node.h"
#include "framework/SceneManager.h"
#include "framework/YmEngine.h"
#include "framework/YmScene.h"
#include "game/AppDelegate.h"
#include "menus/GlobalDialog.h"
#include "support/GameTest.h"
#include "support/Harness.h"

namespace kftest {

/// The calendar day the fixture's profiles were last played on.
inline engine::CalendarDate DailyToday()
{
    engine::CalendarDate d;
    d.year = 2026;
    d.month = 3;
    d.day = 10;
    return d;
}

inline std::string DateText(const engine::CalendarDate& d)
{
    return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

/// A returning player seen today already: no day change, no greeting dialog at the title.
inline std::string ReturningPlayer(const std::string& extra = "")
{
    return "{\"mSaveVersion\":1,\"HasFreePkg_27\":false,\"TitlePkg\":1,\"Tutorial_888\":1,\"LastLogin\":\"" +
           DateText(DailyToday()) + "\"" + (extra.empty() ? "" : "," + extra) + "}";
}

class DailyTest : public GameTest {
protected:
    void TearDown() override
    {
        GameTest::TearDown();
        engine::Calendar::clearOverride();
    }

    /// Boots the game with the profile saveJson on a frame of that size, on calendar day today.
    void Boot(const std::string& saveJson, engine::Size frame = engine::Size(1136, 640),
              engine::CalendarDate today = DailyToday(), uint32_t seed = 12345)
    {
        mHarness.reset();
        engine::Calendar::setOverride(today);
        BootOptions o;
        o.saveJson = saveJson;
        o.frame = frame;
        o.seed = seed;
        o.frames = 2;
        GameTest::Boot(o);
    }

    /// The title again on another day, as a player coming back would see it.
    void ComeBackOn(engine::CalendarDate day)
    {
        engine::Calendar::setOverride(day);
        SceneManager::getInstance()->LoadScene(ESceneName::Title);
        mHarness->Step(3);
    }

    static GameDataCenter* Profile() { return GameDataCenter::getInstance(); }
    static GlobalDialog* Dialogs() { return GlobalDialog::getInstance(); }

    /// The save file as written, decoded ({} when there is none).
    engine::ValueMap SavedProfile() const
    {
        GameSaver::getInstance()->FlushSaves(); // the game writes its saves in the background
        std::ifstream in(mHarness->WritableDir() + "save.dat", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.empty()) return {};
        engine::Value v = MiniJson::jsonDecode(GameSaver::getInstance()->DecodeFileBytes(bytes));
        return v.getType() == engine::Value::Type::MAP ? v.asValueMap() : engine::ValueMap();
    }
    int SavedInt(const std::string& key, int def = 0) const
    {
        engine::ValueMap m = SavedProfile();
        auto it = m.find(key);
        return it == m.end() ? def : it->second.asInt();
    }
    /// A flag as the store writes it ("true"/"false" text) or as a hand-made file may hold it.
    bool SavedBool(const std::string& key) const
    {
        engine::ValueMap m = SavedProfile();
        auto it = m.find(key);
        if (it == m.end()) return false;
        if (it->second.getType() == engine::Value::Type::STRING) return it->second.asString() == "true";
        return it->second.asInt() != 0;
    }
    std::string SavedString(const std::string& key) const
    {
        engine::ValueMap m = SavedProfile();
        auto it = m.find(key);
        return it == m.end() ? std::string() : it->second.asString();
    }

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

    /// Taps the middle of a node's content, as a finger would.
    void TapNode(engine::Node* node)
    {
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->getContentSize();
        mHarness->Tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }
    /// Taps the named node below root.
    void Tap(const std::string& name, engine::Node* root)
    {
        engine::Node* node = Find(name, root);
        ASSERT_NE(node, nullptr) << name;
        TapNode(node);
    }

    /// Sends a dialog the message of one of its buttons, without a frame passing.
    static void Press(engine::Node* dialog, const char* message, engine::Node* sender = nullptr)
    {
        ASSERT_NE(dialog, nullptr);
        YmEngine::getInstance()->getCurrentScene()->sendMessageToNode(dialog, "YmButtonMessage", message,
                                                                      sender);
    }

    /// Where screenshots of the daily dialogs go: <build>/screenshots/daily/.
    static std::string ShotPath(const std::string& name)
    {
#ifdef KESTRAFIN_BINARY_DIR
        return std::string(KESTRAFIN_BINARY_DIR) + "/screenshots/daily/" + name;
#else
        return "screenshots/daily/" + name;
#endif
    }
};

} // namespace kftest
