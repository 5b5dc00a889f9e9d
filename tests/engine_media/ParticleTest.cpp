/*
 * Checks that a particle definition is read from plist text with its limits applied, and that a
 * running emitter emits, ends and leaves its parent as told. The parse test needs only strings.
 * The other two load the fixture's Spark file, hang the emitter in a scene run by the Director and
 * advance time in whole frames through the harness, so the frame counts stand for durations: nine
 * frames are 0.2 s.
 */
#include "MediaFixture.h"
#include "engine/app/Director.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/backend/Renderer.h"
#include "engine/render/resources/SheetPlist.h"
#include "engine/scene/Scene.h"

using namespace engine;
using media::MediaTest;

TEST(ParticleFile, KeysDefaultsAndClamps)
{
    const std::string xml =
        "<plist version=\"1\" kind=\"particles\"><particles texture=\"Fx/a.png\" duration=\"-5\" "
        "emissionRate=\"-3\" totalParticles=\"99999999\" life=\"nan\" startColor=\"0.5,2,-1\" "
        "gravityY=\"-120\" additive=\"true\"/></plist>";
    ParticleDef d;
    ASSERT_TRUE(parseParticlePlist(xml.data(), xml.size(), d));
    EXPECT_EQ(d.texture, "Fx/a.png");
    EXPECT_EQ(d.duration, -1); // any negative means forever
    EXPECT_EQ(d.emissionRate, 0);
    EXPECT_EQ(d.totalParticles, 10000);
    // A NaN that got through would make comparisons with the life false, so it has to come out as
    // 0.
    EXPECT_EQ(d.life, 0);
    EXPECT_FLOAT_EQ(d.startColor[0], 0.5f);
    EXPECT_FLOAT_EQ(d.startColor[1], 1.f);
    EXPECT_FLOAT_EQ(d.startColor[2], 0.f);
    EXPECT_FLOAT_EQ(d.startColor[3], 1.f); // missing channel stays opaque
    EXPECT_FLOAT_EQ(d.endColor[0], 1.f);
    EXPECT_FLOAT_EQ(d.gravityY, -120);
    EXPECT_TRUE(d.additive);
    ParticleDef bad;
    // The length is passed apart from the text: 22 characters are the whole element, of the wrong
    // kind, and 6 end inside the tag.
    EXPECT_FALSE(parseParticlePlist("<plist kind=\"frames\"/>", 22, bad));
    EXPECT_FALSE(parseParticlePlist("<plist", 6, bad));
}

TEST_F(MediaTest, ParticlesEmitForTheirDurationAndRemoveThemselves)
{
    Scene* scene = Scene::create();
    ParticleSystemQuad* fx = ParticleSystemQuad::create("Fx/Spark.plist");
    ASSERT_NE(fx, nullptr);
    EXPECT_NE(fx->getTexture(), nullptr); // no texture in the file: the built-in dot
    // Overrides the file's duration of 1, which would still be running when the emitter is
    // expected to stop.
    fx->setDuration(0.5f);
    fx->setAutoRemoveOnFinish(true);
    fx->setPosition(300, 200);
    scene->addChild(fx);
    fx->retain(); // watch it after removal
    Director::getInstance()->runWithScene(scene);
    mHarness->Step(1); // the scene starts
    mHarness->Step(9); // 0.2 s at 45 per second
    EXPECT_TRUE(fx->isActive());
    EXPECT_NEAR(double(fx->getParticleCount()), 9.0, 2.0);
    Renderer r;
    r.beginFrame();
    scene->visit(r, AffineTransform::IDENTITY);
    // One quad for each live particle, gathered by a renderer of the test's own.
    ASSERT_EQ(r.quadCount(), fx->getParticleCount());
    EXPECT_EQ(r.batches()[0].blend, BlendMode::Additive);
    // Emitted at the emitter's world position, then rising (angle 90) and fading.
    for (const Quad& q : r.quads())
        EXPECT_GT((q.v[0].pos.y + q.v[2].pos.y) / 2, 195.f);

    mHarness->Step(20); // past 0.5 s: no more emission, live ones still play out
    EXPECT_FALSE(fx->isActive());
    EXPECT_EQ(fx->getParent(), scene);
    mHarness->Step(30); // every particle (life 0.5 s) is gone
    EXPECT_EQ(fx->getParticleCount(), 0u);
    EXPECT_EQ(fx->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    fx->release();
}

TEST_F(MediaTest, ParticlesRespectTheCapAndRestart)
{
    Scene* scene = Scene::create();
    ParticleSystemQuad* fx = ParticleSystemQuad::create("Fx/Spark.plist");
    fx->setTotalParticles(5);
    fx->setDuration(-1);
    scene->addChild(fx);
    Director::getInstance()->runWithScene(scene);
    // A life of 0.5 s at 45 per second would keep about 22 particles alive, so the count of 5
    // comes from the cap.
    mHarness->Step(45);
    EXPECT_EQ(fx->getParticleCount(), 5u);
    EXPECT_TRUE(fx->isActive());
    fx->stopSystem();
    EXPECT_FALSE(fx->isActive());
    mHarness->Step(45);
    EXPECT_EQ(fx->getParticleCount(), 0u);
    EXPECT_EQ(fx->getParent(), scene); // not auto-removing
    fx->resetSystem();
    EXPECT_TRUE(fx->isActive());
    mHarness->Step(10);
    EXPECT_GT(fx->getParticleCount(), 0u);
    EXPECT_EQ(ParticleSystemQuad::create("Fx/Missing.plist"), nullptr);
}
