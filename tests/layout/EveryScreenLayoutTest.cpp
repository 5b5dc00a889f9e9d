// Every scene and every dialog at the four screen shapes the game must suit,
// 4:3 to 21:9 (design width 1024, heights 768, 576, about 473 and 439): no
// button or text cut by the screen's edge, every button the topmost collider
// at its centre, no two buttons overlapping, and at every shape the same
// buttons on screen as at 4:3. Scene files no route below shows are laid out
// on their own over an empty scene, so a new dialog is checked before anyone
// writes a route for it. With KESTRAFIN_LAYOUT_SHOTS set to a folder, each
// checked screen is also written there as a PNG.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle_ui/GameDialogManager.h"
#include "engine/core/StringUtils.h"
#include "framework/YmNodeReader.h"
#include "layout/LayoutCheck.h"
#include "menus/RewardNotice.h"
#include "menus/TutorialFixture.h"

namespace kftest {
namespace {

struct Shape {
    const char* name;
    engine::Size pixels;
};

const Shape kShapes[] = {{"1024x768", {1024, 768}},
                         {"1136x640", {1136, 640}},
                         {"2340x1080", {2340, 1080}},
                         {"2520x1080", {2520, 1080}}};

/// Every scene file of the runtime tree, as the game names them ("Jsons/...").
std::set<std::string> SceneFiles()
{
    std::set<std::string> out;
    const std::filesystem::path res = std::filesystem::path(Harness::BuiltRoot()) / "res";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(res / "Jsons"))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            out.insert(std::filesystem::relative(entry.path(), res).generic_string());
    return out;
}

} // namespace

class EveryScreenLayoutTest : public TutorialTest {
protected:
    /// A player past the tutorial and the store's guide, who owns no package (every offer icon shows)
    /// and has the first weapon half raised (the store shows its full-level offer).
    static std::string Seasoned(const std::string& more = "")
    {
        return Player(R"("mUnlockLevel":3,"Tutorial_8":1,"Weapon_101_Lv":3,"gold":900,"gem":30)" +
                      (more.empty() ? std::string() : "," + more));
    }

    /// Checks root as the screen now shows it, under the name what; the result is kept for the shape.
    void Check(const std::string& what, engine::Node* root, bool topmost = true)
    {
        const std::string key = what;
        LayoutReport r;
        if (!root)
            r.faults.push_back("not shown");
        else
            r = CheckLayout(root, Scene(), topmost);
        LayoutReport& kept = mReports[mShape][key];
        r.faults.insert(r.faults.begin(), kept.faults.begin(), kept.faults.end());
        kept = r;
        NoteReads();
        Shot(key);
    }

    /// With KESTRAFIN_LAYOUT_SHOTS set, the screen as it is now, named what and the shape;
    /// KESTRAFIN_LAYOUT_SHOTS_ONLY keeps the shots whose name holds that text.
    void Shot(const std::string& what)
    {
        const char* dir = std::getenv("KESTRAFIN_LAYOUT_SHOTS");
        if (!dir) return;
        std::filesystem::create_directories(dir);
        std::string file = what;
        for (char& c : file)
            if (c == '/' || c == ' ' || c == ':') c = '_';
        file += "_" + mShape;
        const char* only = std::getenv("KESTRAFIN_LAYOUT_SHOTS_ONLY");
        if (!only || file.find(only) != std::string::npos)
            mHarness->Screenshot(std::string(dir) + "/" + file + ".png");
    }

    /// The tutorial overlay as the step shows it: checked as a dialog, and its pointing hand
    /// keeps off the words in its bubble.
    void CheckTutorial(const std::string& what)
    {
        engine::Node* overlay = Dialogs()->GetTutorialNode();
        Check(what, overlay);
        engine::Node* hand = FindBelow(overlay, "Sprite_Finger");
        engine::Node* bubble = FindBelow(overlay, "Label_Talk");
        if (!hand || !bubble || hand->getDisplayedOpacity() == 0 || bubble->getDisplayedOpacity() == 0)
            return;
        const engine::Rect a = WorldBox(hand), b = WorldBox(bubble);
        if (a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
            b.getMinY() < a.getMaxY())
            mReports[mShape][what].faults.push_back("the pointing hand covers the words in the bubble");
    }

    /// Remembers every scene file read so far.
    void NoteReads()
    {
        for (const auto& [file, text] : YmNodeReader::mJsonAche)
            mFilesRead.insert(file);
    }

    /// The first node named name in root's subtree (root included), or null.
    static engine::Node* FindBelow(engine::Node* root, const std::string& name)
    {
        if (!root) return nullptr;
        if (root->getName() == name) return root;
        for (engine::Node* child : root->getChildren())
            if (engine::Node* hit = FindBelow(child, name)) return hit;
        return nullptr;
    }

    static engine::Rect ScreenRect()
    {
        const engine::Size s = engine::Director::getInstance()->getVisibleSize();
        return engine::Rect(0, 0, s.width, s.height);
    }
    static bool Inside(const engine::Rect& box, const engine::Rect& area)
    {
        return box.getMinX() >= area.getMinX() - 1 && box.getMinY() >= area.getMinY() - 1 &&
               box.getMaxX() <= area.getMaxX() + 1 && box.getMaxY() <= area.getMaxY() + 1;
    }

    /// A shared dialog shown by show(), checked once it has popped in, then hidden by hide(). Its
    /// dimming covers the whole screen on every frame of the pop-in.
    void CheckShared(const std::string& what, const std::function<engine::Node*()>& show,
                     const std::function<void()>& hide)
    {
        engine::Node* node = show();
        for (int frame = 0; frame < 20; ++frame) {
            Step();
            if (frame == 1) Shot(what + " popping in");
            engine::Node* dim = node ? FindBelow(node, "Dim") : nullptr;
            if (dim && !Inside(ScreenRect(), WorldBox(dim)))
                mReports[mShape][what].faults.push_back(
                    engine::format("its dimming leaves part of the screen bright %d frames in", frame));
        }
        Check(what, node);
        hide();
        StepClose();
    }

    /// Offers the game opened by itself (a battle's pause and defeat offer packages first): each is
    /// checked, then refused.
    void CheckOffersUp(const std::string& over)
    {
        for (;;) {
            // The last one shown is on top.
            int top = 0;
            for (engine::Node* child : Scene()->getChildren())
                for (int id = GlobalDialog::kFirstPkgId; id <= GlobalDialog::kLastPkgId; ++id)
                    if (child == Dialogs()->GetPkgNode(id) && Dialogs()->IsShowing(child)) top = id;
            if (!top) return;
            Step(20);
            Check(engine::format("offer %d over the %s", top, over.c_str()), Dialogs()->GetPkgNode(top));
            Dialogs()->ShowPkg(top, false);
            StepClose();
        }
    }

    void MenuScreens(const Shape& shape)
    {
        Boot(Seasoned(), shape.pixels);
        Step(10);
        Check("scene title", Scene());

        SceneManager::getInstance()->LoadScene(ESceneName::Map);
        Step(40);
        Check("scene map", Scene());
        // The marker riding on the area buttons keeps clear of the level buttons above them.
        if (engine::Node* ship = FindBelow(Scene(), "Area_Ship")) {
            const engine::Rect marker = WorldBox(ship);
            for (engine::Node* level : FindBelow(Scene(), "Area_1")->getChildren()) {
                const engine::Rect box = WorldBox(level);
                if (level->getName().rfind("Level_", 0) == 0 && marker.getMinX() < box.getMaxX() &&
                    box.getMinX() < marker.getMaxX() && marker.getMinY() < box.getMaxY() &&
                    box.getMinY() < marker.getMaxY())
                    mReports[mShape]["scene map"].faults.push_back("the area marker touches " +
                                                                   level->getName());
            }
        }

        for (int id = GlobalDialog::kFirstPkgId; id <= GlobalDialog::kLastPkgId; ++id) {
            if (!Dialogs()->HasPkgDialog(id)) continue;
            CheckShared(
                engine::format("offer %d", id),
                [&] {
                    Dialogs()->ShowPkg(id, true);
                    return Dialogs()->GetPkgNode(id);
                },
                [&] { Dialogs()->ShowPkg(id, false); });
        }
        CheckShared(
            "offer title gem",
            [&] {
                Dialogs()->ShowTitleGemPkg(true);
                return Dialogs()->GetTitleGemPkgNode();
            },
            [&] { Dialogs()->ShowTitleGemPkg(false); });
        CheckShared(
            "offer login",
            [&] {
                Dialogs()->ShowLoginPkg(true);
                return Dialogs()->GetLoginPkgNode();
            },
            [&] { Dialogs()->ShowLoginPkg(false); });
        CheckShared(
            "unlock slot",
            [&] {
                Dialogs()->ShowUnlockSlotUI(true);
                return Dialogs()->GetUnlockSlotNode();
            },
            [&] { Dialogs()->ShowUnlockSlotUI(false); });
        for (int tab : {1, 2})
            CheckShared(
                engine::format("shop tab %d", tab),
                [&] {
                    Dialogs()->ShowShop(tab);
                    return Dialogs()->GetShopNode();
                },
                [&] { Dialogs()->HideShop(); });
        CheckShared(
            "lucky roll",
            [&] {
                Dialogs()->ShowRollGame(true);
                return Dialogs()->GetRollGameNode();
            },
            [&] { Dialogs()->ShowRollGame(false); });
        CheckShared(
            "login award",
            [&] {
                Dialogs()->ShowLoginAwardUI(true);
                return Dialogs()->GetLoginAwardNode();
            },
            [&] { Dialogs()->ShowLoginAwardUI(false); });
        // The reward notice at its fullest: two rows of goods over the map.
        {
            std::vector<Gain> gains = {{1, 30000}, {2, 1200}, {4, 5}, {51, 1}};
            for (int object : {101, 104, 105, 201, 202, 203, 401})
                gains.push_back({object, 1, 0, true});
            RewardNotice::getInstance()->Show(gains);
            Step(20);
            Check("reward notice", RewardNotice::getInstance()->GetNode(), false);
            RewardNotice::getInstance()->Hide();
            Step(2);
        }
        for (int step : {7, 13}) {
            Dialogs()->ShowTutorial(step);
            Step(15);
            CheckTutorial(engine::format("tutorial %d on the map", step));
            if (Overlay()) Overlay()->FinishStep();
            Step(5);
        }

        SceneManager::getInstance()->PushScene(ESceneName::Store);
        Step(5);
        Settle();
        for (int tab : {1, 2, 3}) {
            Press("OnTab", Find("Tab_" + std::to_string(tab)));
            Settle();
            Check(engine::format("scene store tab %d", tab), Scene());
        }

        SceneManager::getInstance()->LoadScene(ESceneName::LevelEditor);
        Step(10);
        Check("scene level editor", Scene());
    }

    void StoreGuide(const Shape& shape)
    {
        OpenStore(Newcomer(R"("gold":5000,"Weapon_103_Lv":1)"), shape.pixels);
        Settle();
        std::set<int> seen;
        while (RunningStep() && !seen.count(RunningStep())) {
            const int step = RunningStep();
            seen.insert(step);
            Step(10);
            CheckTutorial(engine::format("tutorial %d in the store", step));
            if (!NextButton()) break;
            TapNext();
            Settle();
        }
        EXPECT_GE(seen.size(), 2u) << "the store's guide shows at least two steps";
    }

    void BattleScreens(const Shape& shape)
    {
        Boot(Seasoned(), shape.pixels);
        LevelDataCenter::getInstance()->SetGameLevel(1);
        SceneManager::getInstance()->LoadScene(ESceneName::Battle);
        Step(3);
        GameMainManager* battle = GameMainManager::getInstance();
        ASSERT_NE(battle, nullptr);
        auto* dialogs =
            dynamic_cast<GameDialogManager*>(battle->getOwner()->getComponent("GameDialogManager"));
        ASSERT_NE(dialogs, nullptr);
        StepSeconds(1.5f);
        CheckOffersUp("battle");
        Check("scene battle", Scene());

        // The battle's steps, and every step with a picture no other screen has shown (found on the
        // first shape, kept for the others).
        if (mBattleSteps.empty()) {
            mBattleSteps = {1, 2, 3, 4, 5, 6, 100};
            for (const std::string& file : SceneFiles()) {
                int id = 0;
                if (!mFilesRead.count(file) &&
                    std::sscanf(file.c_str(), "Jsons/TutorialUI/Tutorial_%d.json", &id) == 1)
                    mBattleSteps.insert(id);
            }
        }
        for (int step : mBattleSteps) {
            Dialogs()->ShowTutorial(step);
            Step(10);
            if (RunningStep() == step) CheckTutorial(engine::format("tutorial %d in battle", step));
            if (Overlay()) Overlay()->FinishStep();
            Step(3);
            CheckOffersUp(engine::format("tutorial %d", step));
        }

        battle->ShowGamePause(true);
        Step(5);
        CheckOffersUp("pause");
        Check("battle pause", dialogs->mPauseUI);
        battle->ShowGamePause(false);
        Step(3);

        battle->PauseGame(true);
        dialogs->ShowRevive(true);
        Step(5);
        Check("battle revive", dialogs->mReviveUI);
        dialogs->ShowRevive(false);
        dialogs->ShowGameLose(true);
        Step(5);
        CheckOffersUp("defeat");
        Check("battle defeat", dialogs->mLoseUI);
        dialogs->ShowGameLose(false);

        for (const char* file : {GameDialogManager::kRollFile, "Jsons/GameRandomWeaponUI.json"}) {
            dialogs->mRollFile = file;
            dialogs->ShowGameRandomModeUI(true);
            Step(20);
            Check(std::string("bonus roll ") + file, dialogs->mLaBaUI);
            dialogs->ShowGameRandomModeUI(false);
            Step(3);
        }

        dialogs->ShowUnlockUI(true, 102);
        Step(30);
        Check("battle unlock card", dialogs->mUnlockUI);
        dialogs->ShowUnlockUI(false, 0);
        // The victory's title flies in from four times its size: it stays whole on screen all the way.
        for (int frame = 0; frame < 40; ++frame) {
            Step();
            engine::Node* title = FindBelow(dialogs->mWinUI, "Win_Title");
            if (!title || !title->isRunning()) continue;
            if (title->getScale() > 2.5f) Shot("battle victory title flying in");
            for (const char* part : {"Sprite_Ribbon", "Label_Title"}) {
                engine::Node* n = FindBelow(title, part);
                if (n && !Inside(WorldBox(n), ScreenRect()))
                    mReports[mShape]["battle victory"].faults.push_back(
                        engine::format("%s leaves the screen %d frames into the victory", part, frame));
            }
        }
        StepSeconds(3.5f); // the victory follows; its counters run and its buttons come back
        CheckOffersUp("victory");
        if (Dialogs()->IsShowing(Dialogs()->GetRollGameNode())) {
            Step(20);
            Check("lucky roll over the victory", Dialogs()->GetRollGameNode());
            Dialogs()->ShowRollGame(false);
            StepClose();
        }
        CheckOffersUp("victory");
        Check("battle victory", dialogs->mWinUI);
        Dialogs()->ShowTutorial(8);
        Step(10);
        CheckTutorial("tutorial 8 over the victory");
    }

    /// Files no route has read, each laid out alone at the window centre of an empty scene.
    void EveryOtherFile(const Shape& shape)
    {
        BootBare(Seasoned(), shape.pixels);
        for (const std::string& file : SceneFiles()) {
            if (mFilesRead.count(file)) continue;
            engine::Node* node = YmNodeReader::ReadNodeFromJson(file);
            if (!node) {
                mReports[mShape]["file " + file].faults.push_back("does not read");
                continue;
            }
            node->setPosition(YmEngine::getWinPoint(0.5f, 0.5f));
            Scene()->addChild(node, GlobalDialog::kDialogZ);
            Step(20);
            Check("file " + file, node);
            node->removeFromParent();
            Step(2);
        }
    }

    std::string mShape;
    std::map<std::string, std::map<std::string, LayoutReport>> mReports; ///< shape -> screen -> report
    std::set<std::string> mFilesRead;
    std::set<int> mBattleSteps;
};

TEST_F(EveryScreenLayoutTest, EverySceneAndDialogFitsFourThreeToTwentyOneNine)
{
    YmNodeReader::mJsonAche.clear();
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        mShape = shape.name;
        MenuScreens(shape);
        StoreGuide(shape);
        BattleScreens(shape);
        NoteReads();
    }
    // Files read on the way by no route of their own (parts of screens) are covered by those screens.
    for (const Shape& shape : kShapes) {
        mShape = shape.name;
        EveryOtherFile(shape);
    }

    const auto& reference = mReports[kShapes[0].name];
    for (const Shape& shape : kShapes) {
        for (const auto& [what, report] : mReports[shape.name]) {
            EXPECT_TRUE(report.faults.empty()) << what << " at " << shape.name << ":" << report.Faults();
            auto ref = reference.find(what);
            if (ref == reference.end() || &ref->second == &report) continue;
            for (const std::string& b : ref->second.shown)
                EXPECT_TRUE(report.shown.count(b)) << what << " at " << shape.name << ": button " << b
                                                   << " is on screen at 4:3 but not here";
        }
    }
    EXPECT_GE(mReports[kShapes[0].name].size(), 40u) << "every route ran";
}

} // namespace kftest
