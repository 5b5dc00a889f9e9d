// The lucky roll through the shipped dialog file: today's eight goods and a
// stored list that cannot be used, the free roll and the chances across a
// day change, the weighted draw (all weights 0 included), the prize under the
// pointer, roll chances as a prize, package 22's eight gifts, and leaving the
// scene mid-turn. Goods are checked in the profile and in the save file.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "data/RollGameProbability.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "menus/DailyFixture.h"
#include "menus/RollGameUI.h"

namespace kftest {
namespace {

std::string Ids(const std::vector<int>& ids)
{
    std::string out;
    for (size_t i = 0; i < ids.size(); ++i)
        out += (i ? "_" : "") + std::to_string(ids[i]);
    return out;
}

/// A roll table row: id, object, amount, and the weight for 0, 1, ... rolls made (the last repeated to 11).
struct Row {
    int id, object, amount;
    std::vector<float> weights;
};

} // namespace

class RollGameTest : public DailyTest {
protected:
    void TearDown() override
    {
        // The shipped table again for the next test (auxiliary tables load once per process).
        if (mOwnTable) RollGameProbability::LoadTable(OOFormArray::GetFromPath(RollGameProbability::Path()));
        DailyTest::TearDown();
    }

    /// Replaces the roll table by rows (after Boot).
    void UseTable(const std::vector<Row>& rows)
    {
        std::string text = "ID\tObject_ID\tAmount";
        for (int t = 0; t <= 11; ++t)
            text += "\tChance_" + std::to_string(t);
        for (const Row& r : rows) {
            text += "\r\n" + std::to_string(r.id) + "\t" + std::to_string(r.object) + "\t" +
                    std::to_string(r.amount);
            for (size_t t = 0; t <= 11; ++t)
                text += "\t" + std::to_string(r.weights[std::min(t, r.weights.size() - 1)]);
        }
        RollGameProbability::LoadTable(OOFormArray::GetForm(text + "\r\n"));
        mOwnTable = true;
    }

    static engine::Node* Dialog() { return Dialogs()->GetRollGameNode(); }
    static RollGameUI* Roll()
    {
        return Dialog() ? dynamic_cast<RollGameUI*>(Dialog()->getComponent("RollGameUI")) : nullptr;
    }
    void Open()
    {
        Dialogs()->ShowRollGame(true);
        Step(15); // popped in
        ASSERT_NE(Roll(), nullptr);
    }
    std::string Text(const char* label) const
    {
        auto* l = dynamic_cast<engine::Label*>(Find(label, Dialog()));
        return l ? l->getString() : "(none)";
    }
    void TapRoll() { Tap("Btn_Roll", Dialog()); }
    /// Steps until the wheel stops (at most four seconds).
    void UntilStopped()
    {
        for (int i = 0; i < 180 && Roll()->mRolling; ++i)
            Step();
    }

    bool mOwnTable = false;
};

TEST_F(RollGameTest, ANewDayBuildsEightGoodsAndSavesThem)
{
    Boot(ReturningPlayer("\"Weapon_102_Lv\":1"));
    Open();
    const std::vector<int> goods = Profile()->getRollGameItems();
    ASSERT_EQ(goods.size(), 8u);
    EXPECT_EQ(SavedString("RoolGameItems"), Ids(goods));
    std::map<int, int> groups;
    for (int id : goods) {
        RollGameItem* item = RollGameProbability::GetRollGameItem(id);
        ASSERT_NE(item, nullptr) << id;
        ++groups[id / 1000];
        if (id / 1000 == 1) {
            EXPECT_NE(item->Object_ID(), 102) << "a unique good the player owns";
        }
    }
    EXPECT_EQ(groups[1], 2);
    EXPECT_EQ(groups[2], 5);
    EXPECT_EQ(groups[3], 1);
    EXPECT_EQ(Text("Label_RollText"), "Free spin");
    EXPECT_EQ(Text("Label_RollAmount"), "");

    // Opened again the same day: the same goods.
    Dialogs()->ShowRollGame(false);
    Step(15);
    Open();
    EXPECT_EQ(Profile()->getRollGameItems(), goods);
}

TEST_F(RollGameTest, AStoredListThatIsNotEightKnownGoodsIsDrawnAgain)
{
    const std::string good = "1001_1005_2001_2002_2003_2004_2005_3001";
    const struct {
        std::string stored;
        bool kept;
    } cases[] = {
        {good, true},
        {"2001_2002_2003", false},
        {good + "_2006", false},
        {"1001_1005_2001_2002_2003_2004_2005_9999", false}, // an id of an older table
        {"-1_1005_2001_2002_2003_2004_2005_3001", false},
        {"_1005_2001_2002_2003_2004_2005_3001", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Boot(ReturningPlayer("\"RoolGameItems\":\"" + c.stored + "\""));
        Open();
        const std::vector<int> goods = Profile()->getRollGameItems();
        ASSERT_EQ(goods.size(), 8u);
        for (int id : goods)
            EXPECT_NE(RollGameProbability::GetRollGameItem(id), nullptr) << id;
        EXPECT_EQ(Ids(goods) == c.stored, c.kept);
        EXPECT_EQ(SavedString("RoolGameItems"), Ids(goods));
        for (int i = 0; i < 8; ++i)
            EXPECT_TRUE(Roll()->mItemIcons[i]->isVisible());
    }
}

TEST_F(RollGameTest, TheFreeRollThenChancesThenTheOffer)
{
    Boot(ReturningPlayer("\"RollAmount\":2"));
    Open();
    RollGameUI* roll = Roll();

    // The free roll: paid for (nothing) and saved before the wheel turns.
    TapRoll();
    ASSERT_TRUE(roll->mRolling);
    EXPECT_EQ(SavedInt("TodayRollTimes"), 1);
    EXPECT_EQ(SavedInt("RollAmount"), 2);
    TapRoll(); // ignored while turning
    EXPECT_EQ(Profile()->getTodayRollTimes(), 1);
    UntilStopped();
    EXPECT_EQ(Text("Label_RollText"), "Spin");
    EXPECT_EQ(Text("Label_RollAmount"), "x2");
    const engine::Vec2 textAt = Find("Label_RollText", Dialog())->getPosition();

    // Two chances, one each.
    TapRoll();
    ASSERT_TRUE(roll->mRolling);
    EXPECT_EQ(SavedInt("RollAmount"), 1);
    EXPECT_EQ(SavedInt("TodayRollTimes"), 2);
    UntilStopped();
    EXPECT_EQ(Text("Label_RollAmount"), "x1");
    TapRoll();
    UntilStopped();
    EXPECT_EQ(Profile()->getRollAmount(), 0);
    EXPECT_EQ(Text("Label_RollAmount"), "");
    EXPECT_FLOAT_EQ(Find("Label_RollText", Dialog())->getPosition().x, textAt.x + 48.f);

    // None left: the chance offer opens, nothing else happens.
    const std::string before = SavedString("RoolGameItems");
    TapRoll();
    EXPECT_FALSE(roll->mRolling);
    EXPECT_EQ(Profile()->getTodayRollTimes(), 3);
    EXPECT_EQ(SavedInt("TodayRollTimes"), 3);
    Step(15);
    if (Dialogs()->HasPkgDialog(RollGameUI::kPkgRollChances)) {
        EXPECT_TRUE(Dialogs()->IsShowing(Dialogs()->GetPkgNode(RollGameUI::kPkgRollChances)));
    }
    EXPECT_EQ(SavedString("RoolGameItems"), before);
}

TEST_F(RollGameTest, TheFreeRollComesBackOnTheNextDay)
{
    Boot(ReturningPlayer());
    Open();
    TapRoll();
    UntilStopped();
    const std::vector<int> yesterday = Profile()->getRollGameItems();
    ASSERT_EQ(Profile()->getTodayRollTimes(), 1);

    // The same day again: no free roll, the same goods.
    ComeBackOn(DailyToday());
    Open();
    EXPECT_EQ(Text("Label_RollText"), "Spin");
    EXPECT_EQ(Profile()->getRollGameItems(), yesterday);
    TapRoll();
    EXPECT_FALSE(Roll()->mRolling);
    Dialogs()->Reset();

    // The next day: free again, with new goods.
    engine::CalendarDate tomorrow = DailyToday();
    ++tomorrow.day;
    ComeBackOn(tomorrow);
    EXPECT_EQ(SavedInt("TodayRollTimes"), 0);
    ASSERT_TRUE(Dialogs()->IsShowing(Dialogs()->GetLoginAwardNode())); // a new day's award first
    Press(Dialogs()->GetLoginAwardNode(), "OnClose");
    Step(2);
    Open();
    EXPECT_EQ(Text("Label_RollText"), "Free spin");
    EXPECT_EQ(Profile()->getRollGameItems().size(), 8u);
    EXPECT_NE(Profile()->getRollGameItems(), yesterday);
    TapRoll();
    EXPECT_TRUE(Roll()->mRolling);
    EXPECT_EQ(Profile()->getRollAmount(), 0);
    EXPECT_EQ(SavedInt("TodayRollTimes"), 1);
}

TEST_F(RollGameTest, TheDrawFollowsTheWeightsOfTheRollsMadeToday)
{
    Boot(ReturningPlayer("\"RoolGameItems\":\"2001_2002_2003_2004_2005_2006_2007_2008\""));
    // Weights by rolls made: the first roll draws 2001 and 2002 one to three; from the third on only 2008.
    UseTable({{2001, 1, 1, {1, 1, 0}},
              {2002, 1, 1, {3, 3, 0}},
              {2003, 1, 1, {0, 1, 0}},
              {2004, 1, 1, {0}},
              {2005, 1, 1, {0}},
              {2006, 1, 1, {0}},
              {2007, 1, 1, {0}},
              {2008, 1, 1, {0, 0, 5}}});
    Open();
    RollGameUI* roll = Roll();
    const struct {
        int times;
        std::vector<double> share;
    } cases[] = {
        {0, {0.25, 0.75, 0, 0, 0, 0, 0, 0}},
        {1, {0.2, 0.6, 0.2, 0, 0, 0, 0, 0}},
        {2, {0, 0, 0, 0, 0, 0, 0, 1}},
        {30, {0, 0, 0, 0, 0, 0, 0, 1}},
    };
    const int draws = 4000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.times);
        Profile()->setTodayRollTimes(c.times);
        std::vector<int> seen(8, 0);
        for (int k = 0; k < draws; ++k) {
            const int i = roll->NextRandomRollIItem();
            ASSERT_GE(i, 0);
            ASSERT_LT(i, 8);
            ++seen[static_cast<size_t>(i)];
        }
        for (size_t i = 0; i < 8; ++i) {
            const double p = c.share[i];
            const double sigma = std::sqrt(draws * p * (1 - p));
            EXPECT_NEAR(seen[i], draws * p, 4 * sigma + 0.5) << "place " << i;
        }
    }
}

TEST_F(RollGameTest, WithEveryWeightZeroNothingTurnsAndNothingIsPaidOrSaved)
{
    for (int times : {0, 1}) {
        SCOPED_TRACE(times);
        Boot(ReturningPlayer("\"RollAmount\":2,\"TodayRollTimes\":" + std::to_string(times) +
                             ",\"RoolGameItems\":\"2001_2002_2003_2004_2005_2006_2007_2008\""));
        UseTable({{2001, 1, 100, {0}},
                  {2002, 1, 100, {0}},
                  {2003, 1, 100, {0}},
                  {2004, 1, 100, {0}},
                  {2005, 1, 100, {0}},
                  {2006, 1, 100, {0}},
                  {2007, 1, 100, {0}},
                  {2008, 1, 100, {0}}});
        Open();
        const float angle = Roll()->mWheel->getRotation();
        GameSaver::getInstance()->FlushSaves(); // the game writes its saves in the background
        std::ifstream in(mHarness->WritableDir() + "save.dat", std::ios::binary);
        const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        TapRoll();
        Step(30);
        EXPECT_FALSE(Roll()->mRolling);
        EXPECT_EQ(Roll()->mWheel->getRotation(), angle);
        EXPECT_EQ(Profile()->getTodayRollTimes(), times);
        EXPECT_EQ(Profile()->getRollAmount(), 2);
        EXPECT_EQ(Profile()->getGold(), 0);
        GameSaver::getInstance()->FlushSaves();
        std::ifstream again(mHarness->WritableDir() + "save.dat", std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()),
                  before);
    }
}

TEST_F(RollGameTest, ThePrizeIsTheGoodUnderThePointer)
{
    Boot(ReturningPlayer());
    Open();
    RollGameUI* roll = Roll();
    engine::Node* wheel = roll->mWheel;
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        Profile()->setTodayRollTimes(0); // free every time
        TapRoll();
        ASSERT_TRUE(roll->mRolling);
        const int index = roll->mPendingAward;
        UntilStopped();
        EXPECT_FLOAT_EQ(wheel->getRotation(), 2517.f - 45.f * index);
        // The place drawn stands at the top, by the pointer (3 degrees short of it).
        engine::Node* place = Find("RollItem_" + std::to_string(index + 1), wheel);
        const engine::Vec2 centre = wheel->convertToWorldSpace(engine::Vec2());
        const engine::Vec2 at = place->convertToWorldSpace(engine::Vec2(0, -86)) - centre;
        EXPECT_NEAR(std::atan2(at.x, at.y) * 180.0 / M_PI, -3.0, 0.5);
    }
}

TEST_F(RollGameTest, RollChancesAsAPrizeAreGivenAndKeepTheFilesPicture)
{
    Boot(ReturningPlayer("\"RollAmount\":1,\"TodayRollTimes\":1,"
                         "\"RoolGameItems\":\"2001_2002_2003_2004_2005_2006_2007_2008\""));
    // Place 2 (three roll chances, no icon of its own) is the only one that can be drawn.
    UseTable({{2001, 1, 100, {0}},
              {2002, 4, 3, {9}},
              {2003, 1, 100, {0}},
              {2004, 2, 5, {0}},
              {2005, 1, 100, {0}},
              {2006, 1, 100, {0}},
              {2007, 1, 100, {0}},
              {2008, 201, 2, {0}}});
    Open();
    RollGameUI* roll = Roll();
    engine::Sprite* ticket = roll->mItemIcons[1];
    engine::Sprite* gold = roll->mItemIcons[0];
    const engine::Size filePicture = ticket->getTextureRect().size;
    EXPECT_TRUE(ticket->isVisible());
    EXPECT_FLOAT_EQ(ticket->getScale(), 0.57f); // the file's scale, not 55 / width
    EXPECT_NE(filePicture.width, gold->getTextureRect().size.width);
    EXPECT_EQ(Text("Label_Count"), "x100");

    TapRoll();
    ASSERT_TRUE(roll->mRolling);
    EXPECT_EQ(roll->mPendingAward, 1);
    EXPECT_EQ(Profile()->getRollAmount(), 1 - 1 + 3); // one used, three won
    EXPECT_EQ(SavedInt("RollAmount"), 3);
    UntilStopped();
    StepSeconds(0.5f); // the icons are drawn again after the splash
    EXPECT_EQ(Text("Label_RollAmount"), "x3");
    EXPECT_FLOAT_EQ(ticket->getScale(), 0.57f);
    EXPECT_EQ(ticket->getTextureRect().size.width, filePicture.width);
}

TEST_F(RollGameTest, WinningAUniqueGoodReplacesItsPlace)
{
    Boot(ReturningPlayer("\"RoolGameItems\":\"1001_2001_2002_2003_2004_2005_2006_2007\""));
    UseTable({{1001, 102, 1, {1}},
              {1002, 103, 1, {1}},
              {2001, 1, 100, {0}},
              {2002, 1, 100, {0}},
              {2003, 1, 100, {0}},
              {2004, 1, 100, {0}},
              {2005, 1, 100, {0}},
              {2006, 1, 100, {0}},
              {2007, 1, 100, {0}},
              {2008, 1, 100, {0}}});
    Open();
    TapRoll();
    UntilStopped();
    EXPECT_EQ(Profile()->getWeaponLevel(102), 1);
    std::vector<int> goods = Profile()->getRollGameItems();
    EXPECT_EQ(goods.front(), 1002); // another unique good the player lacks
    EXPECT_EQ(SavedString("RoolGameItems"), Ids(goods));

    // Weapon 103 comes from elsewhere: no unique good is left, so a common one not on the wheel.
    Profile()->addWeaponLevel(103, 1);
    Dialogs()->ShowRollGame(false);
    Step(15);
    Open();
    goods = Profile()->getRollGameItems();
    EXPECT_EQ(goods.front(), 2008);
}

TEST_F(RollGameTest, PackageTwentyTwoGivesTheEightGoodsShownOnce)
{
    Boot(ReturningPlayer("\"RoolGameItems\":\"1001_1005_2001_2004_2006_2009_2010_3002\""));
    Open();
    RollGameUI* roll = Roll();
    const int chances = Profile()->getRollAmount();
    Tap("Btn_GetAll", Dialog());
    Step(2);
    // 1001 weapon 102, 1005 pet 401, 200 gold, 5 gems, two of item 201, one of item 204, 3 gems, 5000 gold.
    EXPECT_EQ(Profile()->getWeaponLevel(102), 1);
    EXPECT_EQ(Profile()->getPetLevel(401), 1);
    EXPECT_EQ(Profile()->getGold(), 200 + 5000);
    EXPECT_EQ(Profile()->getGem(), 5 + 3);
    EXPECT_EQ(Profile()->getItemCount(204), 1);
    EXPECT_EQ(Profile()->getRollAmount(), chances + 1); // the package's own chance
    EXPECT_EQ(SavedInt("gold"), 5200);
    // The owned unique goods gave way, once, after all eight were given.
    const std::vector<int> goods = Profile()->getRollGameItems();
    ASSERT_EQ(goods.size(), 8u);
    EXPECT_NE(goods[0], 1001);
    EXPECT_NE(goods[1], 1005);
    for (int i = 2; i < 8; ++i)
        EXPECT_EQ(goods[static_cast<size_t>(i)],
                  std::vector<int>({2001, 2004, 2006, 2009, 2010, 3002})[i - 2]);
    EXPECT_EQ(SavedString("RoolGameItems"), Ids(goods));
    EXPECT_FALSE(roll->mRolling);

    // Another package's grant is not this dialog's business.
    YmEngine::getInstance()->getCurrentScene()->sendMessageToAll("PkgGranted", 21);
    EXPECT_EQ(Profile()->getGold(), 5200);
}

TEST_F(RollGameTest, LeavingTheSceneMidTurnGivesThePrizeOnceAndFreesTheDialog)
{
    Boot(ReturningPlayer("\"RoolGameItems\":\"2001_2002_2003_2004_2005_2006_2007_2008\""));
    UseTable({{2001, 1, 100, {1}},
              {2002, 1, 100, {1}},
              {2003, 1, 100, {1}},
              {2004, 1, 100, {1}},
              {2005, 1, 100, {1}},
              {2006, 1, 100, {1}},
              {2007, 1, 100, {1}},
              {2008, 1, 100, {1}}});
    Open();
    RollGameUI* roll = Roll();
    TapRoll();
    Step(20);
    ASSERT_TRUE(roll->mRolling);
    // Already in the file: closing the app now loses nothing and gives no extra free roll.
    EXPECT_EQ(SavedInt("TodayRollTimes"), 1);
    EXPECT_EQ(SavedInt("gold"), 100);

    SceneManager::getInstance()->LoadScene(ESceneName::Map);
    Step(3);
    EXPECT_FALSE(roll->mRolling);
    EXPECT_EQ(Profile()->getGold(), 100);
    EXPECT_EQ(SavedInt("gold"), 100);
    Step(150); // the old turn is gone for good
    EXPECT_EQ(Profile()->getGold(), 100);

    // Shown again over the new scene, it closes as usual.
    Open();
    EXPECT_EQ(Text("Label_Gold"), "100");
    Press(Dialog(), "OnClose");
    Step(15);
    EXPECT_FALSE(Dialogs()->IsShowing(Dialog()));

    // The app started again from that file: the day's free roll is used.
    const std::string saved = [this] {
        GameSaver::getInstance()->FlushSaves(); // the game writes its saves in the background
        std::ifstream in(mHarness->WritableDir() + "save.dat", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    Boot(GameSaver::getInstance()->DecodeFileBytes(saved));
    EXPECT_EQ(Profile()->getTodayRollTimes(), 1);
    EXPECT_EQ(Profile()->getGold(), 100);
}

} // namespace kftest
