#pragma once
// The world map and the store through their real scene files in the headless
// harness: a returning player with a chosen profile, the screen loaded as the
// game loads it, its manager and nodes at hand, and table cells a test may
// change (restored afterwards).
#include <map>
#include <string>
#include <utility>

#include "data/TableManager.h"
#include "engine/render/Sprite.h"
#include "engine/render/resources/SpriteFrameCache.h"
#include "framework/SceneManager.h"
#include "menus/DialogsFixture.h"
#include "menus/MapManager.h"
#include "menus/StoreManager.h"
#include "menus/UILevelBtn.h"

namespace kftest {

class MapStoreTest : public DialogsTest {
protected:
    void TearDown() override
    {
        // Tables a test edited are read again from their files.
        if (mTablesEdited) {
            TableManager::ClearAllTables();
            TableManager::CheckAllTables();
        }
        DialogsTest::TearDown();
    }

    /// A returning player who has passed the tutorial battle and the store's, owns the login package, has
    /// cleared level 1 (unless more sets the unlock level), so map and store greet with nothing; plus the
    /// given keys.
    static std::string Player(const std::string& more = "")
    {
        std::string keys = R"("Tutorial_888":1,"Tutorial_9":1,"hasBuyPkg_Login":1)";
        if (more.find("mUnlockLevel") == std::string::npos) keys += R"(,"mUnlockLevel":2)";
        return ReturningPlayer(keys + (more.empty() ? "" : "," + more));
    }

    /// Boots the profile and loads the world map (its first frame has run).
    MapManager* OpenMap(const std::string& profile = Player(), engine::Size frame = engine::Size(1136, 640))
    {
        Boot(profile, frame);
        SceneManager::getInstance()->LoadScene(ESceneName::Map);
        Step(3);
        return MapManager::getInstance();
    }

    /// Boots the profile, loads the map and pushes the store over it, as the map's store button does.
    StoreManager* OpenStore(const std::string& profile = Player(),
                            engine::Size frame = engine::Size(1136, 640))
    {
        OpenMap(profile, frame);
        SceneManager::getInstance()->PushScene(ESceneName::Store);
        Step(3);
        return Store();
    }

    StoreManager* Store() const
    {
        engine::Node* node = Scene() ? Scene()->findNode("//StoreManager") : nullptr;
        return node ? dynamic_cast<StoreManager*>(node->getComponent("StoreManager")) : nullptr;
    }
    engine::Node* Find(const std::string& path) const { return Scene()->findNode("//" + path); }

    /// Sends a button message to the store's node as a press of sender would (sender may be null, as
    /// the tutorial's presses are).
    void Press(const char* message, engine::Node* sender = nullptr)
    {
        Scene()->sendMessageToNode(Store()->getOwner(), "YmButtonMessage", message, sender);
    }

    /// Waits out the tab cooldown and the delayed redraws.
    void Settle() { Step(30); }

    /// True when sprite shows the frame named frame.
    static bool Shows(engine::Node* node, const std::string& frame)
    {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
        return sprite && f && sprite->getTexture() == f->getTexture() &&
               sprite->getTextureRect() == f->getRect();
    }

    /// Sets a cell of a table record for this test; the tables are read again afterwards.
    void Edit(OOFormValue* record, const std::string& column, const std::string& value)
    {
        ASSERT_NE(record, nullptr);
        mTablesEdited = true;
        record->values()[column] = engine::Value(value);
    }
    void EditedTables() { mTablesEdited = true; }

    /// The save's backup (the whole save before the last one) as the inspector decodes it.
    engine::ValueMap SavedBackup() const
    {
        GameSaver::getInstance()->FlushSaves(); // the game writes its saves in the background
        std::string out = mHarness->WritableDir() + "backup.json";
        std::string cmd = std::string(KESTRAFIN_BINARY_DIR) + "/tools/kestrafin_save_inspect decode " +
                          mHarness->WritableDir() + "save.dat " + out + " --backup > /dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) return {};
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        engine::Value v = MiniJson::jsonDecode(text.str());
        return v.getType() == engine::Value::Type::MAP ? v.asValueMap() : engine::ValueMap();
    }

    bool mTablesEdited = false;
};

} // namespace kftest
