/*
 * Builds armatures from the Hero fixture and from small inline XML, then checks bone positions,
 * drawn quads, displays, events and clock time. Each test starts from a cleared Factory with Hero
 * loaded, poses the figure with play and advanceTime, and reads the result from bones, which count
 * y downwards, or from quads, boxes and nodes, which count it upwards. Some tests step an armature
 * directly; others add it to an entered parent and advance the shared WorldClock. Factory, clock,
 * director and autorelease pool outlive a test, so parents that were retained are exited and
 * released at the end.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SkeletonTestUtil.h"
#include "engine/app/Director.h"
#include "engine/core/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/backend/Renderer.h"
#include "engine/render/resources/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/Factory.h"
#include "engine/skeleton/WorldClock.h"

using namespace skeleton;
using engine::Vec2;

namespace {

// Gives each test the Hero skeleton and atlas in a cleared factory. The failing asserts in SetUp
// are fatal, so a test body doesn't run on half-loaded data.
class ArmatureFixture : public ::testing::Test {
protected:
    Factory* factory = Factory::getInstance();

    void SetUp() override
    {
        engine::FileUtils::getInstance()->setResourceRoot(skeleton_test::fixtureDir());
        // The factory is a singleton: without the clear, data added by an earlier test could
        // answer the lookups of this one.
        factory->clear();
        ASSERT_NE(factory->loadSkeletonData("Hero/skeleton.xml"), nullptr);
        ASSERT_NE(factory->loadTextureAtlas("Hero/texture.xml"), nullptr);
    }
    // Armatures that no parent or retain holds are let go here, so they don't live on into the
    // next test.
    void TearDown() override { engine::AutoreleasePool::shared().drain(); }

    // Draws node alone in a new renderer frame and returns a copy of the quads, so a result stays
    // usable after the next draw. The walk starts from the identity transform, so vertices include
    // the node's own position but no parent's.
    std::vector<engine::Quad> drawn(engine::Node* node, engine::Renderer& r)
    {
        r.beginFrame();
        node->visit(r, engine::AffineTransform::IDENTITY);
        return r.quads();
    }
};

void expectNear(Vec2 a, Vec2 b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
}

} // namespace

TEST_F(ArmatureFixture, BuildsByNameAndGivesNothingForWhatIsMissing)
{
    Armature* a = factory->buildArmature("Hero");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getName(), "Hero");
    EXPECT_EQ(factory->buildArmature("Nobody"), nullptr);
    // The second argument limits the search to one skeleton by name: Hero exists, but not under
    // OtherData, while Tiny is found in HeroData.
    EXPECT_EQ(factory->buildArmature("Hero", "OtherData"), nullptr);
    EXPECT_NE(factory->buildArmature("Tiny", "HeroData"), nullptr);
    EXPECT_EQ(a->getBone("nope"), nullptr);
    EXPECT_EQ(a->getSlot("nope"), nullptr);
    EXPECT_EQ(a->getAnimation()->play("nope"), nullptr);

    // Missing and malformed files are rejected and leave what was loaded alone.
    EXPECT_EQ(factory->loadSkeletonData("Missing/skeleton.xml"), nullptr);
    // The tags are never closed, and the names are those of the loaded data. A parser that
    // replaced the old entry before reaching the end of the text would lose the good Hero, which
    // the build below would show.
    const char broken[] = "<skeleton name=\"HeroData\"><armature name=\"Hero\">";
    // The size leaves out the terminating zero that sizeof counts.
    EXPECT_EQ(factory->addSkeletonData(broken, sizeof broken - 1), nullptr);
    EXPECT_NE(factory->buildArmature("Hero"), nullptr);
    EXPECT_EQ(factory->loadTextureAtlas("Missing/texture.xml"), nullptr);
}

TEST_F(ArmatureFixture, BonePositionsAreInArmatureSpaceWithYDown)
{
    Armature* a = factory->buildArmature("Hero");
    expectNear(a->getBone("md")->getPosition(), Vec2(5, -40), "md at rest");
    // arm turns 90 degrees clockwise, so gun's +x offset points down the screen.
    expectNear(a->getBone("gun")->getPosition(), Vec2(10, 0), "gun at rest");
    // The offset is in the turned axes of the parent: a quarter turn clockwise with y down maps
    // (x, y) to (-y, x). So (-50, -15) becomes (15, -50), and added to the rest position (10, 0)
    // gives (25, -50).
    a->getBone("gun")->setOffset(-50, -15);
    expectNear(a->getBone("gun")->getPosition(), Vec2(25, -50), "gun with offset");

    a->getAnimation()->play("Crouch"); // its first pose shows before the first step
    expectNear(a->getBone("body")->getPosition(), Vec2(0, -14), "crouched before any step");

    a->getAnimation()->play("Idle");
    a->advanceTime(0);
    a->advanceTime(1.0f);
    expectNear(a->getBone("md")->getPosition(), Vec2(5, -48), "md mid-bob");
    // The bob lifts the gun by 10, from -50 to -60, on top of the offset set earlier; an animation
    // that overwrote the offset would give (10, -10).
    expectNear(a->getBone("gun")->getPosition(), Vec2(25, -60), "offset survives the animation");
}

TEST_F(ArmatureFixture, DrawsShownSlotsTintedAndFaded)
{
    Armature* a = factory->buildArmature("Hero");
    a->setPosition(100, 50);
    engine::Renderer r;
    std::vector<engine::Quad> q = drawn(a, r);
    ASSERT_EQ(q.size(), 2u); // the slot naming a missing image draws nothing
    // body: 32x32 centred on (0, -20) y down, i.e. (0, 20) in the node.
    expectNear(q[0].v[0].pos, Vec2(84, 54), "body bottom-left");
    expectNear(q[0].v[2].pos, Vec2(116, 86), "body top-right");
    EXPECT_FLOAT_EQ(q[0].v[0].u, 0);
    // Texture v grows downwards, so the bottom edge has the larger value. The body region takes
    // the left 32 of the 64 pixel wide atlas, hence u from 0 to 0.5, and its full height.
    EXPECT_FLOAT_EQ(q[0].v[0].v, 1);
    EXPECT_FLOAT_EQ(q[0].v[2].u, 0.5f);
    EXPECT_FLOAT_EQ(q[0].v[2].v, 0);
    EXPECT_NE(r.batches().at(0).texture, nullptr);
    EXPECT_EQ(q[0].v[0].color, engine::Color4B(255, 255, 255, 255));

    // Node colour and opacity multiply into the colour of each slot, so white body vertices come
    // out as pure red with alpha 128.
    a->setColor(engine::Color3B(255, 0, 0));
    a->setOpacity(128);
    a->getAnimation()->play("atk", 0);
    a->advanceTime(0);
    a->advanceTime(0.25f); // gun colour half way to FF000080
    q = drawn(a, r);
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].v[0].color, engine::Color4B(255, 0, 0, 128));
    // Whatever green the half-way slot colour still has is multiplied by the armature's green of
    // 0.
    EXPECT_EQ(q[1].v[0].color.g, 0);
    // Half way between alpha 1 and 128/255 is about 0.751; times the node's 128 that makes about
    // 96. The tolerance of 1 leaves room for rounding to a byte.
    EXPECT_NEAR(q[1].v[0].color.a, 128 * (1 + 128 / 255.f) / 2, 1.0);

    a->getBone("arm")->setVisible(false); // hides gun too, which hangs under arm
    EXPECT_EQ(drawn(a, r).size(), 1u);
    a->setVisible(false);
    EXPECT_EQ(drawn(a, r).size(), 0u);
}

// The box is in the parent's space, so the armature's position is part of the expected values, and
// a hidden bone takes its displays out of it.
TEST_F(ArmatureFixture, BoundingBoxCoversTheShownDisplays)
{
    Armature* a = factory->buildArmature("Hero");
    a->setPosition(100, 50);
    // body spans x -16..16, y 4..36; gun (32x16, turned 90 degrees) x 2..18, y -32..0.
    engine::Rect box = a->getBoundingBox();
    // Body sets the left and top edges, 100 - 16 = 84 and 50 + 36 = 86. Gun sets the right and
    // bottom ones, 100 + 18 = 118 and 50 - 32 = 18.
    EXPECT_NEAR(box.getMinX(), 84, 1e-3);
    EXPECT_NEAR(box.getMaxX(), 118, 1e-3);
    EXPECT_NEAR(box.getMinY(), 18, 1e-3);
    EXPECT_NEAR(box.getMaxY(), 86, 1e-3);
    a->getBone("arm")->setVisible(false);
    box = a->getBoundingBox();
    // With gun hidden through arm, body alone is left: 100 + 16 = 116 on the right and 50 + 4 = 54
    // at the bottom.
    EXPECT_NEAR(box.getMaxX(), 116, 1e-3);
    EXPECT_NEAR(box.getMinY(), 54, 1e-3);
    // Hiding root takes body away as well. With nothing shown the box must not fall back to (0,
    // 0), but collapse to a point at the armature's position.
    a->getBone("root")->setVisible(false);
    box = a->getBoundingBox();
    EXPECT_EQ(box.size, engine::Size(0, 0));
    expectNear(box.origin, Vec2(100, 50), "empty box at the position");
}

TEST_F(ArmatureFixture, SlotDisplaysCanBeReplacedByImages)
{
    Armature* a = factory->buildArmature("Hero");
    Slot* gun = a->getSlot("gun");
    ASSERT_NE(gun->getDisplay(), nullptr);
    EXPECT_EQ(gun->getDisplay()->getName(), "Hero/gun");
    // The slot exists although its image doesn't: getSlot gives the slot, and only its display is
    // null.
    EXPECT_EQ(a->getSlot("lost")->getDisplay(), nullptr);

    ImageDisplay* file = factory->getTextureDisplay("Hero/texture.png"); // an image file, not a region
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->getRegion().size, engine::Size(64, 32));
    // A display made from a whole image turns about its centre, half of 64x32.
    EXPECT_EQ(file->getPivot(), Vec2(32, 16));
    EXPECT_EQ(factory->getTextureDisplay("Hero/none.png"), nullptr);
    EXPECT_EQ(factory->getTextureDisplay(""), nullptr);

    gun->setDisplay(file);
    EXPECT_EQ(gun->getDisplay(), file);
    engine::Renderer r;
    std::vector<engine::Quad> q = drawn(a, r);
    ASSERT_EQ(q.size(), 2u);
    EXPECT_FLOAT_EQ(q[1].v[1].u, 1.0f); // the whole image now
    // Turned 90 degrees at gun (10, 0): the 64x32 image spans x -6..26 in the node.
    EXPECT_NEAR(std::min(q[1].v[0].pos.x, q[1].v[2].pos.x), -6, 1e-3);

    // A null display empties the slot without touching the others: only body is still drawn.
    gun->setDisplay(nullptr);
    EXPECT_EQ(drawn(a, r).size(), 1u);
    a->getSlot("lost")->setDisplay(factory->getTextureDisplay("Hero/body")); // a slot with no image takes one
    EXPECT_EQ(drawn(a, r).size(), 2u);
}

TEST_F(ArmatureFixture, SameImageNameInTwoAtlasesStaysWithItsOwnArmature)
{
    // Two exports that both call their image "body", at different places of their own atlases.
    factory->clear();
    for (int i = 0; i < 2; ++i) {
        // Skeleton and atlas get the same name, which is what ties the image name "body" to the
        // right atlas when both are loaded.
        const std::string n = "Kind" + std::to_string(i);
        const std::string skel =
            "<skeleton name=\"" + n + "\" frameRate=\"10\"><armature name=\"" + n +
            "\"><bone name=\"root\"/><slot name=\"s\" bone=\"root\"><display image=\"body\"/>"
            "</slot></armature></skeleton>";
        // The regions differ in place and size, so a mix-up shows: Kind0 has x 0 and width 8,
        // Kind1 has x 32 and width 16.
        const std::string atlas = "<TextureAtlas name=\"" + n +
                                  "\" imagePath=\"texture.png\"><SubTexture name=\"body\" x=\"" +
                                  std::to_string(i * 32) + "\" y=\"0\" width=\"" + std::to_string(8 + i * 8) +
                                  "\" height=\"8\"/></TextureAtlas>";
        ASSERT_NE(factory->addSkeletonData(skel.data(), skel.size()), nullptr);
        // The last argument is the folder that imagePath is resolved against, so both atlases use
        // the picture of the Hero fixture.
        ASSERT_NE(factory->addTextureAtlas(atlas.data(), atlas.size(), "Hero"), nullptr);
    }
    for (int round = 0; round < 2; ++round) // the second round is served from the caches
        for (int i = 0; i < 2; ++i) {
            Armature* a = factory->buildArmature("Kind" + std::to_string(i));
            ASSERT_NE(a, nullptr);
            ImageDisplay* d = a->getSlot("s")->getDisplay();
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->getRegion().origin.x, i * 32.f) << i;
            EXPECT_EQ(d->getRegion().size.width, 8.f + i * 8) << i;
        }
}

TEST_F(ArmatureFixture, AtlasImagePathsStayInsideTheAtlasFolder)
{
    // The second path leads back to the very file that the first one loads. It must therefore be
    // refused for leaving the folder, not because a file is missing.
    struct Case {
        const char* imagePath;
        bool loads;
    } cases[] = {{"texture.png", true},
                 {"../Hero/texture.png", false},
                 {"/etc/passwd", false},
                 {"a/../../x.png", false}};
    for (const Case& c : cases) {
        // Each case reuses the atlas name T and the region name img, so the previous one has to go
        // first.
        factory->clear();
        std::string xml =
            std::string("<TextureAtlas name=\"T\" imagePath=\"") + c.imagePath +
            "\"><SubTexture name=\"img\" x=\"0\" y=\"0\" width=\"8\" height=\"8\"/></TextureAtlas>";
        ASSERT_NE(factory->addTextureAtlas(xml.data(), xml.size(), "Hero"), nullptr);
        ImageDisplay* d = factory->getTextureDisplay("img");
        ASSERT_NE(d, nullptr) << c.imagePath;
        // A refused path costs only the texture: the atlas is still added and the region is still
        // found, but getTexture gives null.
        EXPECT_EQ(d->getTexture() != nullptr, c.loads) << c.imagePath;
    }
}

TEST_F(ArmatureFixture, DisplayNodeFollowsTheSlot)
{
    Armature* a = factory->buildArmature("Hero");
    engine::Node* n = a->getSlot("gun")->getDisplayNode();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->getParent(), a);
    // The node is made once and then handed out again, so children added to it stay attached.
    EXPECT_EQ(a->getSlot("gun")->getDisplayNode(), n);
    // The node lives in the armature's space, where y points up, while bones count y downwards. At
    // rest the gun is at y 0, so the two agree here.
    expectNear(n->getPosition(), Vec2(10, 0), "at the gun");
    EXPECT_NEAR(n->getRotation(), 90, 1e-3);
    a->getAnimation()->play("Idle");
    a->advanceTime(0);
    a->advanceTime(1.0f); // body drops by 10 (y down): the node rises by 10
    expectNear(n->getPosition(), Vec2(10, 10), "follows the bob");

    // Hiding the bone between frames hides what rides on the slot from the next draw on.
    engine::Node* rider = engine::Node::create();
    n->addChild(rider);
    // The change is made without a step of the animation: the draw that follows has to bring the
    // node up to date by itself.
    a->getBone("arm")->setVisible(false);
    engine::Renderer r;
    drawn(a, r);
    EXPECT_FALSE(n->isVisible());
    a->getBone("arm")->setVisible(true);
    a->getBone("gun")->setOffset(5, 0); // gun points down: 5 along it is 5 lower on screen
    drawn(a, r);
    EXPECT_TRUE(n->isVisible());
    // The bob had put the node at (10, 10); 5 lower on screen is y 5, as node y points up.
    expectNear(n->getPosition(), Vec2(10, 5), "moved with the offset");
}

TEST_F(ArmatureFixture, ClockAdvancesRunningUnpausedArmaturesOnly)
{
    engine::Node* parent = engine::Node::create();
    parent->retain();
    // Entering the parent by hand makes it running without a scene, so an armature added to it
    // enters as well and joins the clock.
    parent->onEnter();
    Armature* a = factory->buildArmature("Hero");
    parent->addChild(a);
    AnimationState* s = a->getAnimation()->play("Idle");
    WorldClock::shared().advanceTime(0.5f);
    WorldClock::shared().advanceTime(0.5f);
    // Both half seconds count in full, the first step after play included.
    EXPECT_NEAR(s->getCurrentTime(), 1.0f, 1e-4);

    a->pause();
    WorldClock::shared().advanceTime(0.5f);
    EXPECT_NEAR(s->getCurrentTime(), 1.0f, 1e-4);
    a->resume();

    // Taken out for reuse (no clean-up): it waits, then carries on when added again.
    a->retain();
    a->removeFromParentAndCleanup(false);
    WorldClock::shared().advanceTime(0.5f);
    EXPECT_NEAR(s->getCurrentTime(), 1.0f, 1e-4);
    parent->addChild(a);
    a->release();
    WorldClock::shared().advanceTime(0.25f);
    EXPECT_NEAR(s->getCurrentTime(), 1.25f, 1e-4);

    // The director's frame drives the clock too (scaled like every update).
    engine::Director::getInstance()->mainLoop(0.25f);
    EXPECT_NEAR(s->getCurrentTime(), 1.5f, 1e-4);

    // A director reset drops every schedule; an armature entering again brings the clock back.
    parent->onExit();
    engine::Director::getInstance()->reset();
    parent->onEnter();
    engine::Director::getInstance()->mainLoop(0.25f);
    EXPECT_NEAR(s->getCurrentTime(), 1.75f, 1e-4);
    parent->onExit();
    parent->release();
}

// The listener drops the last reference to the armature while that armature is still sending the
// event. It has to stay alive until the remaining listeners have been called, and be destroyed
// after that.
TEST_F(ArmatureFixture, ArmatureRemovedFromACompleteListenerIsSafe)
{
    engine::Node* parent = engine::Node::create();
    parent->retain();
    parent->onEnter();
    Armature* a = factory->buildArmature("Hero");
    parent->addChild(a);
    engine::AutoreleasePool::shared().drain(); // the parent holds the only reference now
    // With any further reference the armature would outlive its removal, and the test would prove
    // nothing.
    ASSERT_EQ(a->getReferenceCount(), 1u);

    std::vector<std::string> seen;
    a->getEventDispatcher()->addEventListener("start", [&](const Event& e) { seen.push_back(e.type); });
    a->getEventDispatcher()->addEventListener("sound",
                                              [&](const Event& e) { seen.push_back("sound " + e.sound); });
    a->getEventDispatcher()->addEventListener("complete", [&](const Event& e) {
        seen.push_back("complete " + e.getAnimationName());
        e.armature->getAnimation()->play("Idle"); // replaying in a listener is fine too
        e.armature->removeFromParent();
    });
    a->getEventDispatcher()->addEventListener("complete", [&](const Event& e) { seen.push_back("second"); });
    // Taken after the armature joined the clock, so the count has to fall by exactly one.
    size_t before = WorldClock::shared().size();
    a->getAnimation()->play("atk", 0);
    for (int i = 0; i < 30; ++i)
        WorldClock::shared().advanceTime(0.05f);
    // "second" shows that the event still reached the listener after the one that removed the
    // armature. There is a single "start", as the replayed Idle is never advanced.
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "sound shot.ogg", "complete atk", "second"}));
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(WorldClock::shared().size(), before - 1); // destroyed once the listeners were done
    parent->onExit();
    parent->release();
}

TEST_F(ArmatureFixture, ListenersComeAndGoByName)
{
    Armature* a = factory->buildArmature("Hero");
    int loops = 0, frames = 0;
    EventDispatcher* d = a->getEventDispatcher();
    int id = d->addEventListener("loopComplete", [&](const Event&) { ++loops; });
    d->addEventListener("animationFrameEvent", [&](const Event& e) {
        ++frames;
        // Removing by name changes the list of listeners while it is being called, and frames must
        // stay at 1 through the rest of Walk and all of atk.
        d->removeEventListener("animationFrameEvent"); // removing itself while called
    });
    a->getAnimation()->play("Walk", 0, -1, 0); // looping forever
    for (int i = 0; i < 17; ++i)
        a->advanceTime(0.1f);
    // Four loops in 1.7 seconds put one cycle between 0.34 and 0.425 seconds. The 0.8 seconds
    // after the removal are longer than that, so a listener still attached would count on.
    EXPECT_EQ(loops, 4);
    // An id removes one listener, whereas a name addresses the event type. This was the only one
    // for loopComplete, so none is left.
    d->removeEventListener(id);
    EXPECT_FALSE(d->hasEventListener("loopComplete"));
    for (int i = 0; i < 8; ++i)
        a->advanceTime(0.1f);
    EXPECT_EQ(loops, 4);
    a->getAnimation()->play("atk", 0);
    for (int i = 0; i < 12; ++i)
        a->advanceTime(0.1f);
    EXPECT_EQ(frames, 1);
}

TEST_F(ArmatureFixture, WrapperRemovedFromACompleteListenerTakesTheArmatureAlong)
{
    // The game wraps one-shot effects in a node and drops the wrapper on "complete".
    engine::Node* stage = engine::Node::create();
    stage->retain();
    stage->onEnter();
    engine::Node* wrapper = engine::Node::create();
    Armature* a = factory->buildArmature("Hero");
    wrapper->addChild(a);
    stage->addChild(wrapper);
    // From here on only the tree keeps the wrapper and the armature alive: stage holds wrapper,
    // and wrapper holds a.
    engine::AutoreleasePool::shared().drain();
    int completes = 0;
    a->getEventDispatcher()->addEventListener("complete", [&](const Event&) {
        ++completes;
        // Frees the wrapper and with it the armature, in the middle of the armature's own step.
        wrapper->removeFromParent();
    });
    a->getAnimation()->play("atk", 0, 0.2f);
    size_t before = WorldClock::shared().size();
    for (int i = 0; i < 10; ++i)
        WorldClock::shared().advanceTime(0.05f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(stage->getChildrenCount(), 0u);
    // The armature was never removed directly; it left the clock because its parent went.
    EXPECT_EQ(WorldClock::shared().size(), before - 1);
    stage->onExit();
    stage->release();
}
