// The tutorial as the player sees it: on every screen height from 4:3 to
// 19.5:9 each shown part of a step (NPC, bubble, finger, picture) lies on the
// screen and the bubble leaves the card and the pointed button clear; and
// screenshots of steps in the battle, on the map and in the store at 1136x640
// and 1024x768 for looking at (written to <build>/screenshots/tutorial/).
#include <filesystem>
#include <functional>

#include "engine/core/StringUtils.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "menus/TutorialFixture.h"

namespace kftest {
namespace {

engine::Rect WorldBox(engine::Node* n)
{
    const engine::Size s = n->getContentSize();
    engine::Vec2 a = n->convertToWorldSpace(engine::Vec2(0, 0));
    engine::Vec2 b = n->convertToWorldSpace(engine::Vec2(s.width, s.height));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

bool Overlap(const engine::Rect& a, const engine::Rect& b)
{
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

/// Shown sprites and labels of the overlay (the mask's bands run past the edges on purpose).
std::vector<engine::Node*> ShownParts(engine::Node* overlay)
{
    std::vector<engine::Node*> out;
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
        if (!n->isVisible() || n->getName() == "Mask") return;
        const bool drawn = dynamic_cast<engine::Sprite*>(n) || dynamic_cast<engine::Label*>(n);
        if (drawn && n->getDisplayedOpacity() > 0) out.push_back(n);
        for (engine::Node* child : n->getChildren())
            walk(child);
    };
    walk(overlay);
    return out;
}

enum class Where { Battle, Map, MapAlone, Store, TutorialEnd };

struct Shot {
    const char* name;
    int step;
    Where where;
};

} // namespace

class TutorialLookTest : public TutorialTest {
protected:
    void OpenBattleStep(int step, engine::Size frame)
    {
        ASSERT_NE(OpenBattle(1, Player(), frame), nullptr);
        StepSeconds(1.5f); // a few enemies on the field
        Dialogs()->ShowTutorial(step);
        Step(10);
    }
    void OpenMapStep(engine::Size frame)
    {
        OpenMap(ReturningPlayer(R"("Tutorial_888":1,"hasBuyPkg_Login":1)"), frame);
        Step(10);
    }
    void OpenStoreStep(int step, engine::Size frame)
    {
        OpenStore(Newcomer(R"("gold":1430)"), frame);
        Settle();
        // Through the chain as the player goes: each tap leads to the next step.
        while (RunningStep() != step && NextButton()) {
            TapNext();
            Settle();
        }
        Step(10);
    }
    void Open(const Shot& s, engine::Size frame)
    {
        switch (s.where) {
        case Where::Battle:
            OpenBattleStep(s.step, frame);
            break;
        case Where::Map:
            OpenMapStep(frame);
            break;
        case Where::MapAlone:
            // A step whose button is not on this screen: its own button beside the words.
            OpenMap(Player(), frame);
            Dialogs()->ShowTutorial(13);
            Step(10);
            break;
        case Where::Store:
            OpenStoreStep(s.step, frame);
            break;
        case Where::TutorialEnd:
            // The tutorial battle as it ends: the ship has fallen to the swarm.
            ASSERT_NE(OpenBattle(0, ReturningPlayer(R"("hasBuyPkg_Login":1)"), frame), nullptr);
            StepSeconds(4.f); // the first enemies are out
            GameMainManager::getInstance()->HurtPlayer(1 << 30);
            StepSeconds(2.f);
            break;
        }
    }

    /// Checks the shown step's parts against the screen; names what is wrong.
    void CheckLayout(const char* what)
    {
        SCOPED_TRACE(what);
        ASSERT_TRUE(Picture());
        const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
        engine::Node* overlay = Dialogs()->GetTutorialNode();
        for (engine::Node* n : ShownParts(overlay)) {
            if (n->getParent() == NextButton() && Overlay()->IsPointing()) continue;
            const engine::Rect r = WorldBox(n);
            EXPECT_TRUE(r.getMinX() >= -0.5f && r.getMinY() >= -0.5f && r.getMaxX() <= screen.width + 0.5f &&
                        r.getMaxY() <= screen.height + 0.5f)
                << n->getName() << " leaves the screen";
        }
        engine::Node* bubble = overlay->getChildByPath("//Sprite_Talk");
        engine::Node* npc = overlay->getChildByPath("//NPC");
        ASSERT_NE(bubble, nullptr);
        ASSERT_NE(npc, nullptr);
        std::vector<engine::Rect> keepClear;
        if (engine::Node* card = Overlay()->mStepUI->getChildByPath("//Sprite_Card"))
            keepClear.push_back(WorldBox(card));
        // The button the player taps: on the pointed button, or the picture's own.
        if (NextButton()) keepClear.push_back(WorldBox(NextButton()));
        for (const engine::Rect& r : keepClear) {
            EXPECT_FALSE(Overlap(WorldBox(bubble), r)) << "the bubble covers what the step shows";
            EXPECT_FALSE(Overlap(WorldBox(npc), r)) << "the NPC covers what the step shows";
        }
    }
};

TEST_F(TutorialLookTest, StepsFitEveryScreenAndShowOnEveryShape)
{
    const Shot shots[] = {
        {"battle_step1", 1, Where::Battle},        {"battle_step3", 3, Where::Battle},
        {"battle_step5", 5, Where::Battle},        {"map_step7", 7, Where::Map},
        {"store_step9", 9, Where::Store},          {"store_step10", 10, Where::Store},
        {"store_step11", 11, Where::Store},        {"store_step12", 12, Where::Store},
        {"map_step13_alone", 13, Where::MapAlone}, {"tutorial_end", 14, Where::TutorialEnd},
    };
    const engine::Size frames[] = {{1136, 640}, {1024, 768}, {2340, 1080}, {2520, 1080}};
    std::filesystem::create_directories(ShotPath(""));
    for (const engine::Size& frame : frames) {
        for (const Shot& s : shots) {
            // 21:9 is checked here for the steps that choose their words and targets at run time.
            if (frame.width == 2520 && s.step != 11 && s.step != 14) continue;
            const std::string what = engine::format("%s at %dx%d", s.name, static_cast<int>(frame.width),
                                                    static_cast<int>(frame.height));
            Open(s, frame);
            ASSERT_EQ(RunningStep(), s.step) << what;
            CheckLayout(what.c_str());
            if (frame.width == 2340 && s.step != 11 && s.step != 14) continue;
            EXPECT_TRUE(mHarness->Screenshot(ShotPath(engine::format(
                "%s_%dx%d.png", s.name, static_cast<int>(frame.width), static_cast<int>(frame.height)))));
        }
    }
}

} // namespace kftest
