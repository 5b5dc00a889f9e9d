// A new player's first run, from an empty save folder through the real
// start-up, played with a finger only: the welcome gift, PLAY, the tutorial
// battle with every one of its steps, the map's login gift and its first-level
// step, the first level won by touch, the victory's store step and the
// store's steps, back to the map. Every tap goes where the player would tap
// and only lands when that button is the topmost one there. At the end each
// step is passed and the save file says the tutorial is done.
#include <filesystem>
#include <set>
#include <sstream>

#include "battle/PlayerLogic.h"
#include "engine/core/StringUtils.h"
#include "game/BattleView.h"
#include "menus/TutorialFixture.h"

namespace kftest {
namespace {

using engine::Node;
using engine::Vec2;

/// Where a finger taps a button: the middle of its collider.
Vec2 TapPoint(Node* button)
{
    if (auto* c = dynamic_cast<YmCollider*>(button->getComponent("YmCollider"))) return c->GetWorldCentre();
    return button->convertToWorldSpaceAR(Vec2(0, 0));
}

/// Running buttons below root that send message, in tree order.
void Buttons(Node* root, const std::string& message, std::vector<Node*>& out)
{
    if (!root || !root->isRunning() || !root->isVisible()) return;
    if (auto* bm = dynamic_cast<YmButtonMessage*>(root->getComponent("YmButtonMessage")))
        if (bm->mMessage == message) out.push_back(root);
    for (Node* child : root->getChildren())
        Buttons(child, message, out);
}

} // namespace

class NewPlayerRun : public TutorialTest {
protected:
    /// Boots with no save file at all, as on a first launch.
    void BootFresh(engine::Size frame)
    {
        // What a new process starts with: the new harness forgets the profile in memory and the dialogs.
        mHarness.reset();
        HarnessOptions o;
        o.frame = frame;
        o.searchPaths = {};
        mHarness = std::make_unique<Harness>(o);
        YmEngine::mWinSize = engine::Size(1024.f, 1024.f * frame.height / frame.width);
        ASSERT_TRUE(mApp.applicationDidFinishLaunching());
        YmEngine::mWinSize = engine::Director::getInstance()->getVisibleSize();
        Step(2);
    }

    /// Taps the first button sending message that a finger would reach (the topmost collider at its
    /// middle is its own); false when there is none.
    bool TapButton(const std::string& message, Node* within = nullptr)
    {
        std::vector<Node*> found;
        Buttons(within ? within : Scene(), message, found);
        for (Node* b : found) {
            const Vec2 at = TapPoint(b);
            YmCollider* top = Scene()->getFirstCollider(at);
            if (!top || top->getOwner() != b) continue;
            Note(message + " (" + b->getName() + ")");
            mHarness->Tap(at);
            mCooldown = 15;
            return true;
        }
        return false;
    }

    void Note(const std::string& what)
    {
        mTrace << engine::Director::getInstance()->getTotalFrames() << ": " << what << "\n";
    }

    /// Holds a finger on the nearest enemy on the screen while a battle is being played.
    void PlayBattle()
    {
        const BattleView battle = BattleView::Current();
        Vec2 at;
        bool target = false;
        if (battle.running() && !BattlePaused() && !Blocking()) {
            float best = 1e9f;
            const engine::Size win = YmEngine::getWinSize();
            for (const BattleView::Enemy& e : battle.enemies()) {
                if (!e.canAttack) continue;
                const Vec2 p = e.at;
                // On the field, clear of the ship's own strip and of the HUD's rows.
                if (p.x < 300.f || p.x > win.width - 30.f || p.y < 110.f || p.y > win.height - 90.f) continue;
                if (p.x < best) {
                    best = p.x;
                    at = p;
                    target = true;
                }
            }
        }
        if (target && !mHolding) {
            mHarness->TouchDown(at);
            mHolding = true;
        } else if (target) {
            mHarness->TouchMove(at);
        } else if (mHolding) {
            mHarness->TouchUp(mLastTouch);
            mHolding = false;
        }
        if (target) mLastTouch = at;
    }

    /// One look at the screen and at most one action, as a player would.
    void Act()
    {
        if (mHolding && (Blocking() || (Picture() && NextButton()))) {
            mHarness->TouchUp(mLastTouch);
            mHolding = false;
        }
        // The tutorial's own button first: it is above everything.
        if (Picture() && NextButton()) {
            const int step = RunningStep();
            if (mShotSteps.count(step) && !mShot.count(step)) {
                mShot.insert(step);
                const std::string shot = ShotPath(engine::format("run_step%d_%s.png", step, mSize.c_str()));
                EXPECT_TRUE(mHarness->Screenshot(shot));
            }
            if (++mWaited < 20) return; // reads the words first
            mWaited = 0;
            Note(engine::format("taps step %d", step));
            TapNext();
            return;
        }
        mWaited = 0;
        if (Picture()) {
            // A step with no button: its picture goes by itself or at the first touch in the battle.
            if (RunningStep() != 1) PlayBattle();
            return;
        }
        // Gifts are taken, paid offers refused, cards closed.
        for (int id = 27; id <= 30; ++id)
            if (Dialogs()->IsShowing(Dialogs()->GetPkgNode(id)) &&
                TapButton("OnTakePkg", Dialogs()->GetPkgNode(id)))
                return;
        if (Dialogs()->IsShowing(Dialogs()->GetLoginPkgNode()) &&
            TapButton("OnTakePkg", Dialogs()->GetLoginPkgNode()))
            return;
        if (TapButton("OnClose")) return;
        if (TapButton("OnStartGame")) return;
        PlayBattle();
    }

    /// Plays until the player is back on the map with the store's steps behind; false on time out.
    bool PlayTheFirstRun(engine::Size frame, const std::string& size)
    {
        mSize = size;
        BootFresh(frame);
        std::filesystem::create_directories(ShotPath(""));
        const int limit = 45 * 60 * 15;
        for (int f = 0; f < limit; ++f) {
            if (MapManager::getInstance() && Profile()->hasPassTutorial(12) && !Picture()) return true;
            if (RunningStep() && mSeen.insert(RunningStep()).second)
                Note(engine::format("step %d starts", RunningStep()));
            // Acts every third frame, and lets a dialog it closed go first.
            if (mCooldown > 0)
                --mCooldown;
            else if (f % 3 == 0)
                Act();
            Step();
        }
        Note(Describe());
        return false;
    }

    /// What the screen is doing, for a run that gets stuck.
    std::string Describe()
    {
        std::ostringstream out;
        out << "scene " << YmEngine::getInstance()->getCurrentLevelName() << ", step " << RunningStep()
            << (Picture() ? " (picture)" : "") << (Blocking() ? " (blocking)" : "");
        const BattleView battle = BattleView::Current();
        if (GameMainManager* m = GameMainManager::getInstance()) {
            out << "; battle " << (battle.running() ? "running" : "not running") << ", enemies "
                << battle.enemies().size() << ", script "
                << (m->mScriptRunner ? static_cast<int>(m->mScriptRunner->GetStatus()) : -1)
                << ", commands left " << (m->mScriptRunner ? m->mScriptRunner->mCommands.size() : 0);
            if (battle.hasShip()) out << ", ship hp " << battle.shipHpFraction();
        }
        return out.str();
    }

    std::ostringstream mTrace;
    std::set<int> mSeen;
    std::set<int> mShotSteps{8, 11};
    std::set<int> mShot;
    int mCooldown = 0;
    std::string mSize;
    bool mHolding = false;
    Vec2 mLastTouch{600, 300};
    int mWaited = 0;
};

TEST_F(NewPlayerRun, FirstPlayGoesThroughTheTutorialBattleAndTheStoreToTheMap)
{
    const struct {
        engine::Size frame;
        const char* name;
    } sizes[] = {{{1136, 640}, "1136x640"}, {{1024, 768}, "1024x768"}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.name);
        mSeen.clear();
        mShot.clear();
        mTrace.str("");
        ASSERT_TRUE(PlayTheFirstRun(s.frame, s.name)) << "stuck; what happened:\n" << mTrace.str();
        // Every step of the first battle, the map and the store came, and each was finished.
        for (int step : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})
            EXPECT_TRUE(mSeen.count(step)) << "step " << step << " never showed\n" << mTrace.str();
        for (int step : {7, 8, 9, 10, 12})
            EXPECT_TRUE(Profile()->hasPassTutorial(step)) << step;
        Step(20); // the map's first frames (its offer after the first win) settle
        engine::ValueMap saved = SavedFile();
        EXPECT_EQ(SavedInt(saved, "Tutorial_888"), 1) << "the tutorial battle is done";
        for (int step : {7, 8, 9, 10, 12})
            EXPECT_EQ(SavedInt(saved, "Tutorial_" + std::to_string(step)), 1) << step;
        EXPECT_EQ(SavedInt(saved, "mUnlockLevel"), 2) << "the first level is won";
        EXPECT_EQ(SavedInt(saved, "DefaultWeapon", 101), Profile()->getDefaultWeapon());
        EXPECT_EQ(Profile()->GetArg("WinFirstLevel", "false"), "true");
        EXPECT_TRUE(Profile()->mCanSave);
        EXPECT_NE(MapManager::getInstance(), nullptr);
        EXPECT_TRUE(mHarness->Screenshot(ShotPath(engine::format("run_map_%s.png", s.name))));
    }
}

} // namespace kftest
