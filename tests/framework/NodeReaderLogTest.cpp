// What the scene reader tells a level designer: every node it drops and every
// component it cannot make is logged with the scene file and the node path;
// the tree it builds is the same as without the log.
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "framework/YmNodeReader.h"
#include "game/RegAllComponents.h"
#include "support/Harness.h"
#include "support/LogCapture.h"

using engine::Node;
using engine::RefPtr;

namespace {

const char* kFile = "Jsons/MissingPieces.json";

kftest::HarnessOptions FixtureTree()
{
    kftest::HarnessOptions opt;
    opt.resourceRoot = kftest::Harness::FixtureDir("framework");
    opt.searchPaths = {"res"};
    return opt;
}

class NodeReaderLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegAllComponents();
        root = YmNodeReader::ReadNodeFromJson(kFile);
        ASSERT_NE(root.get(), nullptr) << log.Text();
    }
    /// Lines about this file that hold every piece.
    size_t Count(std::vector<std::string> pieces) const
    {
        pieces.push_back(std::string("scene file ") + kFile);
        return log.Matching(pieces).size();
    }
    kftest::Harness h{FixtureTree()};
    kftest::LogCapture log{engine::log::Level::Debug};
    RefPtr<Node> root;
};

TEST_F(NodeReaderLogTest, AMissingImageNamesTheImageTheSceneFileAndTheNodePath)
{
    EXPECT_EQ(Count({"Images/Gone.png", "node Screen/Panel/Backdrop", "UITexture"}), 1u) << log.Text();
    // The engine's own line names the image too, without knowing who asked.
    EXPECT_EQ(log.Matching({"image 'Images/Gone.png' not found"}).size(), 1u) << log.Text();
    // The node and its subtree are gone, as before; its sibling stays.
    Node* panel = root->getChildByName("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getChildByName("Backdrop"), nullptr);
    EXPECT_EQ(root->getChildByPath("//Lost"), nullptr);
    EXPECT_NE(panel->getChildByName("Fine"), nullptr);
    EXPECT_EQ(Count({"Fine"}), 0u) << log.Text();
}

TEST_F(NodeReaderLogTest, AnUnknownComponentNamesTheFileAndTheNodePath)
{
    EXPECT_EQ(Count({"unknown component 'NoSuchComponent'", "node Screen/Panel/Holder"}), 1u) << log.Text();
    Node* holder = root->getChildByPath("//Holder");
    ASSERT_NE(holder, nullptr); // the node stays, without the component
    // The components that exist are still attached, each without its unusable arguments.
    EXPECT_NE(holder->getComponent("YmButtonScale"), nullptr);
    EXPECT_NE(holder->getComponent("YmCollider"), nullptr);
}

TEST_F(NodeReaderLogTest, UnusableArgumentsNameTheComponentFileAndNode)
{
    EXPECT_EQ(Count({"component YmButtonScale", "not a JSON object", "node Screen/Panel/Holder"}), 1u)
        << log.Text();
    EXPECT_EQ(Count({"component YmCollider", "args is not a string", "node Screen/Panel/Holder"}), 1u)
        << log.Text();
}

TEST_F(NodeReaderLogTest, AnUnknownNodeTypeAndAMissingFrameAreNamed)
{
    EXPECT_EQ(Count({"unknown node type 'UIWhatever'", "node Screen/Panel/Odd"}), 1u) << log.Text();
    EXPECT_EQ(Count({"frame 'Btn_Gone'", "Images/Sheet.png", "node Screen/Panel/Icon"}), 1u) << log.Text();
    EXPECT_EQ(root->getChildByPath("//Odd"), nullptr);
    EXPECT_EQ(root->getChildByPath("//Icon"), nullptr);
}

TEST(NodeReaderLog, AMissingOrBrokenSceneFileIsNamed)
{
    kftest::Harness h{FixtureTree()};
    kftest::LogCapture log;
    EXPECT_EQ(YmNodeReader::ReadNodeFromJson("Jsons/NoSuchScene.json"), nullptr);
    EXPECT_EQ(log.Matching({"scene file Jsons/NoSuchScene.json not found"}).size(), 1u) << log.Text();
    EXPECT_EQ(YmNodeReader::ReadNodeFromJson("Jsons/Broken.json"), nullptr);
    EXPECT_EQ(log.Matching({"Jsons/Broken.json", "not valid JSON"}).size(), 1u) << log.Text();
}

TEST(NodeReaderLog, ASceneFileThatIsNotAnObjectIsRefusedBeforeParsingAndSaidOnce)
{
    kftest::Harness h{FixtureTree()};
    kftest::LogCapture log;
    // A bare value such as 9 sent the parser into arithmetic on its empty stack.
    int n = 0;
    for (const char* text : {"9", " \n-1.5e3", "\"text\"", "[{}]", "true", "null", ""}) {
        const std::string key = "Jsons/NotAnObject_" + std::to_string(++n) + ".json";
        YmNodeReader::mJsonAche[key] = text;
        for (int use = 0; use < 3; ++use)
            EXPECT_EQ(YmNodeReader::ReadNodeFromJson(key), nullptr) << text;
        EXPECT_EQ(log.Matching({"scene file " + key + " is not a JSON object"}).size(), 1u) << log.Text();
        YmNodeReader::mJsonAche.erase(key);
    }
}

TEST(NodeReaderLog, NestingBeyondWhatTheParserTakesIsRefusedBeforeParsing)
{
    kftest::Harness h{FixtureTree()};
    kftest::LogCapture log;
    // The reader recurses once a level: a file of nothing but brackets must not reach it.
    const std::string key = "Jsons/Brackets.json";
    YmNodeReader::mJsonAche[key] = "{\"children\":" + std::string(200000, '[');
    EXPECT_EQ(YmNodeReader::ReadNodeFromJson(key), nullptr);
    EXPECT_EQ(
        log.Matching({"scene file Jsons/Brackets.json is not valid JSON (nested deeper than 512"}).size(), 1u)
        << log.Text();
    YmNodeReader::mJsonAche.erase(key);
}

TEST(NodeReaderLog, EveryPieceOfTheShippedTitleSceneLoadsWithoutAWord)
{
    kftest::Harness h; // the built resource tree
    RegAllComponents();
    kftest::LogCapture log(engine::log::Level::Warn);
    RefPtr<Node> root(YmNodeReader::ReadNodeFromJson("Jsons/TitleManager.json"));
    ASSERT_NE(root.get(), nullptr) << log.Text();
    // Components whose classes are not in the tree yet are reported, rightly; every
    // image, frame, node type and argument text must be sound.
    size_t others = 0;
    for (const auto& line : log.Lines())
        if (line.message.find("unknown component") == std::string::npos) ++others;
    EXPECT_EQ(others, 0u) << log.Text();
}

} // namespace
