// The reward notice over the real screens: every way goods arrive (offers
// taken, free gifts, the title's gift button, the lucky roll's prize, the
// login award, the shop) shows what arrived, and what a grant gives can be
// used; the notice takes no touches, so chained offers go on under it, runs
// over a paused battle, follows a scene change and fits every screen shape.
#include <filesystem>
#include <functional>

#include "battle_ui/GameUIItemSlot.h"
#include "battle_ui/GameUIManager.h"
#include "data/TableCodes.h"
#include "engine/core/StringUtils.h"
#include "engine/render/Label.h"
#include "framework/YmCollider.h"
#include "game/BattleView.h"
#include "menus/RewardNotice.h"
#include "menus/RollGameUI.h"
#include "menus/ShopCardUI.h"
#include "menus/TutorialFixture.h"
#include "platform/PlatformManager.h"

namespace kftest {
namespace {

// Asked for anew at each use, so a test never holds a pointer across a scene change.
RewardNotice* Notice()
{
    return RewardNotice::getInstance();
}

/// The texts of the goods the notice shows, in order.
std::vector<std::string> Amounts()
{
    std::vector<std::string> out;
    engine::Node* node = Notice()->GetNode();
    // No node or no group gives an empty list, so a caller comparing sizes gets a failed check and
    // not a crash.
    engine::Node* items = node ? node->getChildByName("Group_Items") : nullptr;
    if (!items) return out;
    for (engine::Node* item : items->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(item->getChildByName("Label_Amount")))
            out.push_back(label->getString());
    return out;
}

// Compares the object id only. Amounts are checked through the label texts instead.
bool Has(const std::vector<Gain>& gains, int object)
{
    for (const Gain& g : gains)
        if (g.object == object) return true;
    return false;
}

// Counts the nodes in the whole tree that carry a collider, hidden ones included. A null root also
// gives 0, so a caller has to make sure first that the notice exists.
int CountColliders(engine::Node* root)
{
    if (!root) return 0;
    int n = root->getComponent("YmCollider") ? 1 : 0;
    for (engine::Node* child : root->getChildren())
        n += CountColliders(child);
    return n;
}

// Turns two opposite corners into world space and sorts them, so a mirrored node still gets a
// positive size: corners at x 300 and 100 give a left edge of 100 and a width of 200. The box is
// exact only for a node that is not rotated.
engine::Rect WorldBox(engine::Node* n)
{
    const engine::Size s = n->getContentSize();
    const engine::Vec2 a = n->convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Vec2 b = n->convertToWorldSpace(engine::Vec2(s.width, s.height));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

} // namespace

// Builds on the tutorial fixture, which opens the map and battles with a given profile. The tests
// then cause a grant by touch or from code and read the notice's gains, labels and node.
class RewardNoticeTest : public TutorialTest {
protected:
    /// Shows offer id and waits for its pop-in.
    engine::Node* Offer(int id)
    {
        Dialogs()->ShowPkg(id, true);
        Step(12);
        return Dialogs()->GetPkgNode(id);
    }
    // Both halves matter: the notice may believe it is showing while its node still hangs on a
    // scene that has been replaced.
    bool Shown() const { return Notice()->IsShowing() && Notice()->GetNode()->getParent() == Scene(); }
};

// Runs one set of checks over a table of grants. Each case starts from a freshly opened map with
// its own profile, performs its grant and leaves the notice up for the shared checks below.
TEST_F(RewardNoticeTest, EveryWayGoodsArriveShowsThem)
{
    struct Case {
        const char* what;
        std::string profile;
        std::function<void()> grant;
        std::vector<int> objects; ///< what the notice must picture
    };
    // The grants are lambdas, so an ASSERT that fails inside one leaves only that lambda. The loop
    // goes on to its own check that the notice is shown.
    const Case cases[] = {
        {"a free gift", Player(), [this] { TapPath(Offer(28), "Btn_Take"); }, {202, 203, 4}},
        {"an offer taken", Player(), [this] { TapPath(Offer(13), "Btn_Take"); }, {1, 102}},
        {"the title's gift button",
         ReturningPlayer(),
         [this] {
             // The gift button belongs to the title, so this case leaves the map that the loop
             // opened. The notice must then hang on the title's scene.
             SceneManager::getInstance()->LoadScene(ESceneName::Title);
             Step(3);
             TapNode(Scene()->findNode("//Btn_Pkg"));
         },
         {2}},
        {"the lucky roll's prize",
         Player(),
         [this] {
             Dialogs()->ShowRollGame(true);
             Step(15);
             TapPath(Dialogs()->GetRollGameNode(), "Btn_Roll");
             auto* roll = dynamic_cast<RollGameUI*>(Dialogs()->GetRollGameNode()->getComponent("RollGameUI"));
             ASSERT_NE(roll, nullptr);
             ASSERT_TRUE(roll->mRolling);
             // Looks while the wheel is still turning. The prize must not appear before the wheel
             // has stopped.
             Step(20);
             EXPECT_FALSE(Shown()) << "the prize is told before the wheel stops on it";
             // Steps until the wheel stops, but at most 240 frames, so a wheel that never stops
             // fails the test instead of hanging it. This case names no object and relies on the
             // shared check that some gain is shown.
             for (int i = 0; i < 240 && roll->mRolling; ++i)
                 Step();
         },
         {}},
        {"the login award",
         Player(R"("HasLoginAward":true)"),
         [this] {
             Dialogs()->ShowLoginAwardUI(true);
             Step(3);
             TapPath(Dialogs()->GetLoginAwardNode(), "Btn_Collect");
         },
         {1}},
        {"a shop exchange",
         Player(R"("gem":500)"),
         [this] {
             Dialogs()->ShowShop(1);
             Step(2);
             engine::Node* group = Dialogs()->GetShopNode()->getChildByPath("//Group_Gold");
             // Calling back() on an empty list is undefined, so the group is checked first.
             ASSERT_FALSE(group->getChildren().empty());
             TapPath(group->getChildren().back(), "Btn_Buy");
         },
         {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenMap(c.profile);
        Step(3);
        // Proves that nothing is left from the previous case, so the notice seen after the grant
        // comes from this one.
        ASSERT_FALSE(Shown());
        c.grant();
        ASSERT_TRUE(Shown()) << "nothing says what arrived";
        ASSERT_FALSE(Notice()->GetGains().empty());
        for (int object : c.objects)
            EXPECT_TRUE(Has(Notice()->GetGains(), object)) << "object " << object << " is not shown";
        // Each good has its picture and its words.
        const std::vector<std::string> amounts = Amounts();
        // This has to be an ASSERT, because the loop below indexes both lists with the same
        // counter.
        ASSERT_EQ(amounts.size(), Notice()->GetGains().size());
        for (size_t i = 0; i < amounts.size(); ++i) {
            EXPECT_EQ(amounts[i], RewardNotice::AmountText(Notice()->GetGains()[i]));
            EXPECT_FALSE(amounts[i].empty());
            EXPECT_FALSE(RewardNotice::IconOf(Notice()->GetGains()[i].object).empty());
        }
        // It goes by itself.
        StepSeconds(2 * RewardNotice::kSlideTime + RewardNotice::kStayTime + 0.1f);
        // The time stepped is the slide in, the stay and the slide out, with a tenth of a second
        // to spare.
        EXPECT_FALSE(Shown());
        // Clears the dialogs the case left open before the next map is loaded.
        Dialogs()->Reset();
    }
}

// The first half takes the gift and checks the profile. The second half opens a battle with a
// profile that spells out the same levels and counts, so the HUD is tested from known values.
TEST_F(RewardNoticeTest, TheCarnivalGiftsItemsCanBeUsedInBattleAndInTheStore)
{
    OpenMap(Player());
    TapPath(Offer(28), "Btn_Take");
    EXPECT_EQ(Amounts(), (std::vector<std::string>{"+1", "+2", "+2"}))
        << "a spin, two Sand Clocks, two Auto Turrets";
    for (int item : {202, 203}) {
        // A count alone would not be enough: the gift must also raise the level to 1, or the item
        // could not be used.
        EXPECT_EQ(Profile()->getItemLevel(item), 1) << item << " stays locked";
        EXPECT_EQ(Profile()->getItemCount(item), 2);
    }
    // In battle: unlocked slots, and a tap uses one.
    ASSERT_NE(
        OpenBattle(2, Player(R"("Item_202_Lv":1,"Item_202_Count":2,"Item_203_Lv":1,"Item_203_Count":2)")),
        nullptr);
    auto* hud = dynamic_cast<GameUIManager*>(GameMainManager::getInstance()->mUIManager);
    ASSERT_NE(hud, nullptr);
    for (int slot : {2, 3}) {
        GameUIItemSlot* s = hud->GetItemSlot(slot);
        ASSERT_NE(s, nullptr);
        // The lock's node stays in the slot and is hidden by its opacity, so that is what is
        // checked.
        EXPECT_EQ(s->mLocker->getOpacity(), 0) << "item slot " << slot << " shows its lock";
        EXPECT_EQ(s->mCountLabel->getString(), "x2");
    }
    TapNode(Scene()->findNode("//Group_Items/Item_2"));
    // Slot 2 holds item 202, and one tap takes its count from 2 to 1.
    EXPECT_EQ(Profile()->getItemCount(202), 1) << "a granted Sand Clock is used";
}

// Takes a gift whose closing opens another offer, while the notice of the gift is still on the
// screen.
TEST_F(RewardNoticeTest, ChainedOffersGoOnUnderItAndGrantsAddUp)
{
    OpenMap(Player());
    engine::Node* first = Offer(28);
    int chained = 0;
    // The next offer opens from the first one's closing. It sets no callback of its own, so the
    // count stays at 1.
    GlobalDialog::mHidePkgCallback = [this, &chained] {
        ++chained;
        Dialogs()->ShowPkg(13, true);
    };
    TapPath(first, "Btn_Take");
    ASSERT_TRUE(Shown());
    EXPECT_EQ(CountColliders(Notice()->GetNode()), 0) << "the notice would take touches";
    // Long enough for the first offer to close and the second to pop in, but short enough for the
    // notice to stay up.
    Step(15);
    EXPECT_EQ(chained, 1);
    engine::Node* second = Dialogs()->GetPkgNode(13);
    ASSERT_TRUE(Dialogs()->IsShowing(second)) << "the next offer waits for nothing";
    // The next offer's button, wherever the notice is, takes the tap.
    TapPath(second, "Btn_Take");
    EXPECT_EQ(Profile()->getWeaponLevel(102), 1);
    ASSERT_TRUE(Shown());
    // 202 comes from the gift and 102 from the offer, so finding both shows that the second grant
    // was added to the open notice and did not replace it.
    EXPECT_TRUE(Has(Notice()->GetGains(), 202) && Has(Notice()->GetGains(), 102)) << "both grants are shown";
    // The tutorial's layer is the height to beat, so the notice is drawn over it as well.
    EXPECT_GT(Notice()->GetNode()->getLocalZOrder(), GlobalDialog::kTutorialZ) << "above every dialog";
}

TEST_F(RewardNoticeTest, ItRunsOverAPausedBattleAndFollowsTheBattleARestartMakes)
{
    GameMainManager* m = OpenBattle(2);
    ASSERT_NE(m, nullptr);
    m->ShowGamePause(true);
    Step(20);
    PlatformManager::GrantPkg(19); // the gold package, taken over the pause dialog
    ASSERT_TRUE(Shown());
    // Read before any time passes, while the panel is still at its starting place. The y axis
    // points up, so sliding in from the top makes the value smaller.
    const float startY = Notice()->GetNode()->getPositionY();
    StepSeconds(RewardNotice::kSlideTime + 0.1f);
    EXPECT_LT(Notice()->GetNode()->getPositionY(), startY) << "it slid in over the paused battle";
    // A restart of the battle (the defeat dialog's supplies) keeps it on screen.
    SceneManager::getInstance()->LoadScene(ESceneName::Battle);
    Step(3);
    EXPECT_TRUE(Shown()) << "left behind with the old battle";
    // The slide in is already over, so the stay and the slide out are all that remain. The change
    // of scene must not start the notice's time again.
    StepSeconds(RewardNotice::kStayTime + RewardNotice::kSlideTime);
    EXPECT_FALSE(Shown());
}

// Walks the whole way to the defeat dialog: the ship is destroyed, the revive dialog refused and
// the offer after it refused too. Only then does the supplies button start the level again.
TEST_F(RewardNoticeTest, TheDefeatsSuppliesRowGivesItsItemsVisiblyAndRetries)
{
    GameMainManager* m = OpenBattle(3, Player(R"("mUnlockLevel":3)"));
    ASSERT_NE(m, nullptr);
    // Each battle has its own serial, so comparing it later tells a new battle from the old one
    // still running.
    const unsigned serial = BattleView::Current().serial();
    // 1 << 30 is 1073741824, a huge hit that still fits in an int.
    m->HurtPlayer(1 << 30);
    StepSeconds(0.6f);
    engine::Node* revive = Scene()->findNode("//GameReviveUI");
    ASSERT_NE(revive, nullptr);
    TapPath(revive, "Btn_Close");
    StepSeconds(0.6f);
    // Giving up offers a package first; refused, the defeat dialog is left.
    for (int id = GlobalDialog::kFirstPkgId; id <= GlobalDialog::kLastPkgId; ++id)
        if (Dialogs()->IsShowing(Dialogs()->GetPkgNode(id))) TapPath(Dialogs()->GetPkgNode(id), "Btn_Close");
    StepSeconds(0.6f);
    engine::Node* lose = Scene()->findNode("//GameLoseUI");
    ASSERT_NE(lose, nullptr);
    std::filesystem::create_directories(ShotPath(""));
    EXPECT_TRUE(mHarness->Screenshot(ShotPath("defeat_dialog_1136x640.png")));
    TapPath(lose, "Btn_Pkg");
    Step(3);
    ASSERT_TRUE(BattleView::Current().present());
    // Exactly one more, so the button started one battle and not two.
    EXPECT_EQ(BattleView::Current().serial(), serial + 1) << "the level is tried again";
    EXPECT_TRUE(Shown()) << "the supplies arrive unseen";
    for (int item : {kRepairItemId, kSlowTimeItemId, kAutoFireItemId, kStrikeItemId}) {
        EXPECT_TRUE(Has(Notice()->GetGains(), item)) << item;
        EXPECT_GE(Profile()->getItemLevel(item), 1) << item << " arrives locked";
        // The profile was given no supplies, so the count is exactly what the button granted.
        EXPECT_EQ(Profile()->getItemCount(item), 3);
    }
    StepSeconds(RewardNotice::kSlideTime);
    EXPECT_TRUE(mHarness->Screenshot(ShotPath("reward_notice_supplies_1136x640.png")));
}

// Shows the same crowded list on each frame size and measures the panel and the goods in world
// space.
TEST_F(RewardNoticeTest, ItFitsAtTheTopOfEveryScreenShape)
{
    // The most a grant gives at once: all eight goods of the day's lucky roll, and money.
    std::vector<Gain> gains = {{1, 125000, 0, false}, {2, 1200, 0, false}, {4, 5, 0, false},
                               {51, 1, 0, false},     {104, 0, 0, true},   {105, 0, 0, true},
                               {202, 12, 0, true},    {403, 0, 1, false}};
    // The shapes run from 4:3, about 1.33, to 2520 by 1080, about 2.33.
    const engine::Size frames[] = {{1024, 768}, {1136, 640}, {2340, 1080}, {2520, 1080}};
    std::filesystem::create_directories(ShotPath(""));
    for (const engine::Size& frame : frames) {
        SCOPED_TRACE(engine::format("%dx%d", static_cast<int>(frame.width), static_cast<int>(frame.height)));
        OpenMap(Player(), frame);
        Offer(13);
        // Called directly, so the layout is tested with a chosen list and not with what some
        // package happens to hold.
        Notice()->Show(gains);
        StepSeconds(RewardNotice::kSlideTime + 0.2f);
        ASSERT_TRUE(Shown());
        // Read again for each frame, because the visible size follows the frame's shape and the
        // world boxes are in the same units.
        const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
        const engine::Rect panel = WorldBox(Notice()->GetNode()->getChildByName("Sprite_Panel"));
        EXPECT_GE(panel.getMinX(), 0.f);
        EXPECT_LE(panel.getMaxX(), screen.width);
        EXPECT_LE(panel.getMaxY(), screen.height);
        // With the checks around it this pins the panel down. On a screen 600 high its top edge
        // must lie between 560 and 600, and its height must stay under 200.
        EXPECT_GE(panel.getMaxY(), screen.height - 40.f) << "at the top edge";
        EXPECT_LT(panel.size.height, screen.height / 3) << "it covers the screen";
        // Every good lies inside the panel.
        for (engine::Node* item : Notice()->GetNode()->getChildByName("Group_Items")->getChildren()) {
            for (engine::Node* part : item->getChildren()) {
                // Hidden parts are not drawn, so they may lie anywhere.
                if (!part->isVisible()) continue;
                const engine::Rect r = WorldBox(part);
                EXPECT_TRUE(r.getMinX() >= panel.getMinX() && r.getMaxX() <= panel.getMaxX() &&
                            r.getMinY() >= panel.getMinY() && r.getMaxY() <= panel.getMaxY())
                    << part->getName() << " of a good leaves the panel";
            }
        }
        EXPECT_TRUE(mHarness->Screenshot(ShotPath(engine::format(
            "reward_notice_%dx%d.png", static_cast<int>(frame.width), static_cast<int>(frame.height)))));
        // Takes the offer away before the next frame size opens its own map.
        Dialogs()->Reset();
    }
}

} // namespace kftest
