#pragma once
// The tutorial overlay over the real screens (battle, map, store) from the
// real start-up: the overlay as GlobalDialog shows it, its step picture and
// the "OnNext" button where the player would tap it.
#include <map>
#include <string>

#include "battle/GameMainManager.h"
#include "battle/LevelDataCenter.h"
#include "battle/LevelScriptRunner.h"
#include "engine/render/Label.h"
#include "framework/YmButtonMessage.h"
#include "framework/YmCollider.h"
#include "framework/YmNodeReader.h"
#include "menus/MapStoreFixture.h"
#include "menus/TutorialBattleSteps.h"
#include "menus/TutorialUI.h"

namespace kftest {

class TutorialTest : public MapStoreTest {
protected:
    void TearDown() override
    {
        // Scene files a test replaced are read from their files again.
        for (auto& [file, text] : mReplacedFiles) {
            if (text.empty())
                YmNodeReader::mJsonAche.erase(file);
            else
                YmNodeReader::mJsonAche[file] = text;
        }
        mReplacedFiles.clear();
        MapStoreTest::TearDown();
    }

    /// A player who has won the first level and not yet seen the store: the store greets with step 9.
    static std::string Newcomer(const std::string& more = "")
    {
        return ReturningPlayer(
            std::string(R"("Tutorial_888":1,"Tutorial_7":1,"hasBuyPkg_Login":1,"mUnlockLevel":2)") +
            (more.empty() ? "" : "," + more));
    }

    /// Boots profile and loads the battle of level (its first frames have run).
    GameMainManager* OpenBattle(int level, const std::string& profile = Player(),
                                engine::Size frame = engine::Size(1136, 640))
    {
        Boot(profile, frame);
        LevelDataCenter::getInstance()->SetGameLevel(level);
        SceneManager::getInstance()->LoadScene(ESceneName::Battle);
        Step(3);
        return GameMainManager::getInstance();
    }

    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 45.f + 0.5f)); }

    /// The overlay's component, once GlobalDialog has read it.
    TutorialUI* Overlay() const
    {
        engine::Node* node = Dialogs()->GetTutorialNode();
        return node ? dynamic_cast<TutorialUI*>(node->getComponent("TutorialUI")) : nullptr;
    }
    int RunningStep() const { return Overlay() ? Overlay()->GetStepID() : 0; }
    bool Picture() const { return Overlay() && Overlay()->mStepUI; }
    bool Blocking() const { return Overlay() && Overlay()->mCollider && Overlay()->mCollider->mActive; }
    /// The picture's "OnNext" button, or null.
    engine::Node* NextButton() const
    {
        return Picture() ? Overlay()->mStepUI->getChildByPath("//Btn_Next") : nullptr;
    }
    /// A text of the shown step picture ("" when it has none).
    std::string PictureText(const std::string& name) const
    {
        auto* label = Picture()
                          ? dynamic_cast<engine::Label*>(Overlay()->mStepUI->getChildByPath("//" + name))
                          : nullptr;
        return label ? label->getString() : std::string();
    }
    /// Taps the picture's button where it is now (on the pointed button, or in its own place).
    void TapNext()
    {
        engine::Node* next = NextButton();
        ASSERT_NE(next, nullptr) << "step " << RunningStep() << " shows no button";
        mHarness->Tap(next->convertToWorldSpaceAR(engine::Vec2(0, 0)));
        Step();
    }
    /// True while the battle's script is held by a pause (a dialog or a step).
    static bool BattlePaused()
    {
        GameMainManager* m = GameMainManager::getInstance();
        return m && m->mScriptRunner && m->mScriptRunner->GetStatus() == LevelScriptRunner::ForcePaused;
    }

    /// Serves text as the scene file file for this test.
    void ReplaceSceneFile(const std::string& file, const std::string& text)
    {
        if (!mReplacedFiles.count(file)) {
            auto it = YmNodeReader::mJsonAche.find(file);
            mReplacedFiles[file] = it == YmNodeReader::mJsonAche.end() ? std::string() : it->second;
        }
        YmNodeReader::mJsonAche[file] = text;
    }

    /// Where the tutorial's and the editor's screenshots go: <build>/screenshots/tutorial/.
    static std::string ShotPath(const std::string& name)
    {
#ifdef KESTRAFIN_BINARY_DIR
        return std::string(KESTRAFIN_BINARY_DIR) + "/screenshots/tutorial/" + name;
#else
        return "screenshots/tutorial/" + name;
#endif
    }

    std::map<std::string, std::string> mReplacedFiles;
};

} // namespace kftest
