/*
 * Checks how scene JSON turns into a node tree: placement, widget settings, labels and components,
 * what is left out when an entry cannot be built, and which files are refused. The NodeReaderTest
 * cases look at one shared file, read anew in SetUp; the others start their own harness and read
 * small files or texts made on the spot. They also cover what the reader remembers between calls,
 * file texts by path and decoded component arguments, where a repeated read must give the same
 * result as a fresh one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "engine/platform/FileUtils.h"
#include "engine/render/ClippingRectangleNode.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "framework/YmCollider.h"
#include "framework/YmEngine.h"
#include "framework/YmNodeReader.h"
#include "game/RegAllComponents.h"
#include "support/Harness.h"

using engine::Node;
using engine::RefPtr;

namespace {

// Names such as "Jsons/ReaderCases.json" are looked up under "res" in the fixture folder, apart
// from the default resources.
kftest::HarnessOptions FixtureTree()
{
    kftest::HarnessOptions opt;
    opt.resourceRoot = kftest::Harness::FixtureDir("framework");
    opt.searchPaths = {"res"};
    return opt;
}

class NodeReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before the read: a component whose name is not registered is left out of the
        // tree.
        RegAllComponents();
        root = YmNodeReader::ReadNodeFromJson("Jsons/ReaderCases.json");
        ASSERT_NE(root.get(), nullptr);
    }
    // For the root's own children; deeper nodes are reached with a "//" path instead.
    Node* Child(const std::string& name) { return root->getChildByName(name); }
    kftest::Harness h{FixtureTree()};
    // Declared after the harness and so destroyed before it: the tree is released while the engine
    // is still up.
    RefPtr<Node> root;
};

TEST_F(NodeReaderTest, CommonKeysAndAnchors)
{
    EXPECT_EQ(root->getName(), "Root");
    EXPECT_EQ(root->getPosition(), engine::Vec2(5, 6));
    // On 1024 x 576 an anchor (1, 0) sits at the bottom-right of a centred root; pX is ignored.
    EXPECT_EQ(Child("Corner")->getPosition(), engine::Vec2(512, -288));
    // The top edge of a centred root is half the height up, 576 / 2 = 288.
    EXPECT_EQ(Child("Top")->getPosition(), engine::Vec2(0, 288));
    Node* plain = Child("Plain");
    // The sign of pZ is turned round for the drawing order, so -3 stands for a pZ of 3.
    EXPECT_EQ(plain->getLocalZOrder(), -3);
    EXPECT_FLOAT_EQ(plain->getRotation(), -30);
    EXPECT_FLOAT_EQ(plain->getScaleX(), 2);
    EXPECT_FLOAT_EQ(plain->getScaleY(), 0.5f);
    EXPECT_EQ(plain->getAnchorPoint(), engine::Vec2(0, 0));
    // A missing name becomes the text "null", which keeps the node findable.
    EXPECT_NE(Child("null"), nullptr); // an entry without a name
    EXPECT_NE(root->getChildByPath("//Grandchild"), nullptr);
}

TEST_F(NodeReaderTest, WidgetsTakeDepthColourAndAnchor)
{
    // The cast gives null for a missing child as well as for one of another type, so the assertion
    // below covers both.
    auto* sprite = dynamic_cast<engine::Sprite*>(Child("Sprite"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getLocalZOrder(), 2); // depth replaces -pZ
    EXPECT_EQ(sprite->getColor(), engine::Color3B(255, 51, 0));
    EXPECT_EQ(sprite->getOpacity(), 127);
    EXPECT_EQ(sprite->getAnchorPoint(), engine::Vec2(0, 1));
    EXPECT_EQ(sprite->getContentSize(), engine::Size(40, 20));

    auto* texture = dynamic_cast<engine::Sprite*>(Child("Texture"));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSize(), engine::Size(32, 16));
    EXPECT_EQ(texture->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    auto* sliced = dynamic_cast<engine::Scale9Sprite*>(Child("Sliced"));
    ASSERT_NE(sliced, nullptr);
    EXPECT_EQ(sliced->getContentSize(), engine::Size(100, 40));
    auto* slicedFrame = dynamic_cast<engine::Scale9Sprite*>(Child("SlicedFrame"));
    ASSERT_NE(slicedFrame, nullptr);
    EXPECT_EQ(slicedFrame->getContentSize(), engine::Size(60, 30));
    auto* clip = dynamic_cast<engine::ClippingRectangleNode*>(Child("Clip"));
    ASSERT_NE(clip, nullptr);
    // A clipping node must read its children like other nodes do.
    EXPECT_NE(clip->getChildByName("Clipped"), nullptr);
}

TEST_F(NodeReaderTest, LabelsMapAnchorsToAlignmentAndApplyEffects)
{
    struct Case {
        const char* name;
        engine::TextHAlignment h;
        engine::TextVAlignment v;
        engine::Vec2 anchor;
    };
    using H = engine::TextHAlignment;
    using V = engine::TextVAlignment;
    // The horizontal value runs from 0 for LEFT to 1 for RIGHT, the vertical one from 0 for TOP to
    // 1 for BOTTOM. LabelOdd's (0.3, 0.7) matches none of the known values, so it falls back to
    // LEFT and TOP, yet the anchor itself is kept unchanged.
    const Case cases[] = {
        {"LabelRT", H::RIGHT, V::TOP, {1, 0}},
        {"LabelLC", H::LEFT, V::CENTER, {0, 0.5f}},
        {"LabelCB", H::CENTER, V::BOTTOM, {0.5f, 1}},
        {"LabelOdd", H::LEFT, V::TOP, {0.3f, 0.7f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* label = dynamic_cast<engine::Label*>(Child(c.name));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getHorizontalAlignment(), c.h);
        EXPECT_EQ(label->getVerticalAlignment(), c.v);
        EXPECT_EQ(label->getAnchorPoint(), c.anchor);
    }
    // The loop has already asserted that this child and LabelLC are labels, so these casts are not
    // checked again.
    auto* outlined = dynamic_cast<engine::Label*>(Child("LabelRT"));
    EXPECT_EQ(outlined->getDimensions(), engine::Size(200, 50));
    EXPECT_EQ(outlined->getOutlineSize(), 2); // the smaller of 3 and 2
    EXPECT_EQ(outlined->getOutlineColor(), engine::Color4B(10, 20, 30, 255));
    auto* shadowed = dynamic_cast<engine::Label*>(Child("LabelLC"));
    EXPECT_TRUE(shadowed->isShadowEnabled());
    EXPECT_EQ(shadowed->getShadowOffset(), engine::Size(2, -3));
    EXPECT_EQ(shadowed->getShadowColor(), engine::Color4B(0, 0, 0, 128));
}

TEST_F(NodeReaderTest, UnbuildableEntriesLoseTheirSubtreeOnly)
{
    // The list mixes entries that cannot be built with children below them. The "//" search covers
    // the whole tree, so a child wrongly hung under another parent would be found too.
    for (const char* gone :
         {"Bogus", "LostChild", "NoImage", "LostToo", "NoFrame", "LabelBadFont", "LostLabelChild"})
        EXPECT_EQ(root->getChildByPath(std::string("//") + gone), nullptr) << gone;
    EXPECT_NE(Child("Clip"), nullptr); // siblings after the skipped ones are still read
}

TEST_F(NodeReaderTest, ComponentsGetDecodedArgsAndTheFileRoot)
{
    auto* collider = dynamic_cast<YmCollider*>(root->getComponent("YmCollider"));
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->mRootNode, root.get());
    EXPECT_EQ(collider->args("zOrder").asInt(), 3);
    // Decoding stops at the outer object: the rectangle is still text, left for the component to
    // parse.
    EXPECT_EQ(collider->args("rect").asString(), "{{-1,-2},{3,4}}");
    auto* tween = dynamic_cast<YmComponent*>(root->getComponent("YmTweenComponent"));
    ASSERT_NE(tween, nullptr); // args that are not a JSON object: no arguments
    EXPECT_TRUE(tween->mArgs.empty());
    EXPECT_EQ(root->getComponent("NotRegistered"), nullptr);
    // The collider and the tween; the unregistered name neither leaves an empty entry nor stops
    // the others.
    EXPECT_EQ(root->getComponents().size(), 2u);
    auto* deep = dynamic_cast<YmComponent*>(root->getChildByPath("//Grandchild")->getComponent("YmCollider"));
    ASSERT_NE(deep, nullptr);
    // A component deep in the tree gets the root of the file, not its own node or parent.
    EXPECT_EQ(deep->mRootNode, root.get());
}

// Counts whole-file reads that reach storage.
class CountingFileUtils : public engine::FileUtils {
public:
    engine::Data getDataFromFile(const std::string& filename) override
    {
        // Counted before the call, so a read that fails counts as well.
        ++reads;
        return engine::FileUtils::getDataFromFile(filename);
    }
    int reads = 0;
};

TEST(NodeReaderFiles, SecondReadComesFromTheCache)
{
    kftest::Harness h(FixtureTree());
    // Ownership passes to FileUtils, which is why the counter is fetched back as a plain pointer
    // and not deleted here.
    engine::FileUtils::setInstance(std::make_unique<CountingFileUtils>());
    auto* counting = static_cast<CountingFileUtils*>(engine::FileUtils::getInstance());
    RefPtr<Node> a(YmNodeReader::ReadNodeFromJson("Jsons/CacheProbe.json"));
    RefPtr<Node> b(YmNodeReader::ReadNodeFromJson("Jsons/CacheProbe.json"));
    ASSERT_TRUE(a && b);
    // What is cached is the text, not the tree: the second call builds new nodes, so changing one
    // tree leaves the other alone.
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(b->getName(), "Cached");
    EXPECT_EQ(counting->reads, 1);
    // The key is the name as it was passed in, without the resource folder in front.
    EXPECT_EQ(YmNodeReader::mJsonAche.count("Jsons/CacheProbe.json"), 1u);
}

TEST(NodeReaderFiles, UnreadableFilesGiveNull)
{
    kftest::Harness h(FixtureTree());
    for (const char* f :
         {"Jsons/Missing.json", "Jsons/Broken.json", "Jsons/Empty.json", "Jsons/NulFirst.json"})
        EXPECT_EQ(YmNodeReader::ReadNodeFromJson(f), nullptr) << f;
    // A text that does not parse is cached and fails the same way again.
    EXPECT_EQ(YmNodeReader::ReadNodeFromJson("Jsons/Broken.json"), nullptr);
    rapidjson::Document doc;
    // A null path is answered with false instead of being read.
    EXPECT_FALSE(YmNodeReader::ReadFromJson(nullptr, doc));
}

// Builds a chain of nodes, each the single child of the one before. Nested(2) gives
// {"name":"n0","children":[{"name":"n1","children":[]}]}.
std::string Nested(int levels)
{
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "{\"name\":\"n" + std::to_string(i) + "\",\"children\":[";
    for (int i = 0; i < levels; ++i)
        text += "]}";
    return text;
}

TEST(NodeReaderFiles, NestingBeyondTheLimitIsRefused)
{
    kftest::Harness h(FixtureTree());
    struct Case {
        int levels;
        bool accepted;
    };
    // The limit itself is still accepted and one level more is not. The 100000 case is far beyond
    // it and must be refused without the nesting using up the call stack.
    for (Case c : {Case{YmNodeReader::kMaxDepth, true}, Case{YmNodeReader::kMaxDepth + 1, false},
                   Case{100000, false}}) {
        // The depth is part of the name, because texts are cached by path and a shared name would
        // serve the first text to the later cases.
        std::string path = h.WritableDir() + "nested_" + std::to_string(c.levels) + ".json";
        std::ofstream(path) << Nested(c.levels);
        RefPtr<Node> node(YmNodeReader::ReadNodeFromJson(path));
        EXPECT_EQ(node.get() != nullptr, c.accepted) << c.levels;
        if (c.accepted) {
            // Counting starts at 0, so the innermost node is levels - 1. Finding it shows that the
            // chain was built to its end.
            EXPECT_NE(node->getChildByPath("//n" + std::to_string(c.levels - 1)), nullptr);
        }
    }
}

} // namespace

namespace {

// Argument texts are decoded once each; many distinct ones (generated pieces)
// must still decode right after the memo has been emptied to stay bounded.
TEST(NodeReaderArgs, ManyDistinctArgumentTextsStillDecode)
{
    kftest::Harness h(FixtureTree());
    RegAllComponents();
    // Reads one collider from a text in memory and returns its zOrder. The arguments are JSON
    // inside a JSON string, hence the doubled escapes: for 7 the inner text is {"zOrder":7}. A
    // failure gives -1, which no tested number equals.
    auto read = [](int n) {
        std::string text =
            "{\"componentList\":[{\"name\":\"YmCollider\",\"args\":\"{\\\"zOrder\\\":" + std::to_string(n) +
            "}\"}]}";
        rapidjson::Document doc;
        doc.Parse(text.c_str());
        RefPtr<Node> node(YmNodeReader::GetNode(doc, nullptr));
        auto* c = node ? dynamic_cast<YmCollider*>(node->getComponent("YmCollider")) : nullptr;
        return c ? c->args("zOrder").asInt() : -1;
    };
    for (int n = 0; n < 5000; ++n)
        ASSERT_EQ(read(n), n);
    // 0 was decoded first and 4999 last, so these ask again for the oldest and the newest text;
    // both must come out right whether remembered or decoded anew.
    EXPECT_EQ(read(0), 0);
    EXPECT_EQ(read(4999), 4999);
}

} // namespace
