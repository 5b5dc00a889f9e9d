// The battlefield art in place: the three backgrounds laid out as the battle
// lays them out, with the ship, its riders, a pet and a few enemies, drawn by
// the software backend. Checks that the layers cover the screen where they
// should and keep the palette (sand below, sky above, the teal ship).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/app/Director.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/backend/SdlRenderBackend.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/Factory.h"
#include "framework/YmUtils.h"
#include "support/Harness.h"

namespace {

using engine::Vec2;

// Builds the named armature, starts the clip and hands the node to `parent`. A failed build is
// reported with its name and returned as null, since a function with a return value cannot use a
// fatal assertion. A caller that dereferences the result must check it first, as the test does for
// the ship.
skeleton::Armature* Arm(engine::Node* parent, const std::string& name, const char* anim, Vec2 at,
                        float scale = 1)
{
    skeleton::Armature* a = YmUtils::BuildSkeletonArmature(name);
    EXPECT_NE(a, nullptr) << name;
    if (!a) return nullptr;
    a->setPosition(at);
    a->setScale(scale);
    a->getAnimation()->play(anim);
    parent->addChild(a);
    return a;
}

/// Lays out background `bg` (floor tile size per background) on a 1024 x 576 battle layer.
void LayOut(engine::Node* layer, int bg)
{
    const std::string dir = "Background/" + std::to_string(bg) + "/";
    // Comes to -96: the 768-high art is centred on the 576-high view, so its origin lies 96 below
    // the bottom edge. The layers then start at y 14 (sky), -96 (floor) and 74 (far layer).
    const float offY = (576 - 768) / 2;
    const float tileW = bg == 3 ? 259 : 192, tileH = bg == 3 ? 220 : 182;
    struct Layer {
        engine::Sprite* s;
        Vec2 at;
        int z;
    };
    // The z values carry the depth, not the order of the rows: sky -104, clouds -99, far layer
    // -98, rocks -97, floor -95. A new layer has to fit between these.
    Layer layers[] = {
        {YmUtils::CreateRepeatSprite(dir + "Background_tiankong.png", 683, 512, 192, 664),
         {0, offY + 110},
         -104},
        {YmUtils::CreateRepeatSprite(dir + "Background_shamo.png", 2048, 128, tileW, tileH), {0, offY}, -95},
        {YmUtils::CreateRepeatSprite(dir + "Background_yuanshan.png", 2048, 60, 256, 55),
         {0, offY + 170},
         -98},
    };
    for (auto& l : layers) {
        // A fatal assertion returns from this helper only, which is why LayOut returns void; the
        // test body still carries on after it.
        ASSERT_NE(l.s, nullptr) << dir;
        // With the anchor at the lower left corner, `at` is the corner of the layer rather than
        // its centre.
        l.s->setAnchorPoint({0, 0});
        l.s->setPosition(l.at);
        layer->addChild(l.s, l.z);
    }
    for (int k = 1; k <= 3; ++k) {
        engine::Sprite* cloud = engine::Sprite::create(dir + "Background_yun_" + std::to_string(k) + ".png");
        ASSERT_NE(cloud, nullptr);
        // The centres fall at (662, 412), (912, 372) and (1162, 332), so the third cloud is
        // centred beyond the right edge of the 1024-wide view.
        cloud->setPosition(Vec2(512, 288) + Vec2(-100 + 250 * k, 60 - 40 * k + offY + 200));
        layer->addChild(cloud, -99);
        engine::Sprite* rock =
            engine::Sprite::create(dir + "Background_yanshi_" + std::to_string(k) + ".png");
        ASSERT_NE(rock, nullptr);
        // Anchored at the middle of the bottom edge, the rocks stand on y 74, the height where the
        // far layer starts, at x 420, 640 and 860.
        rock->setAnchorPoint({0.5f, 0});
        rock->setPosition(200 + 220 * k, offY + 170);
        layer->addChild(rock, -97);
    }
}

} // namespace

TEST(Battlefield, BackgroundsShipAndEnemiesComposeOnScreen)
{
    for (int bg = 1; bg <= 3; ++bg) {
        kftest::Harness h;
        // The factory is a singleton that outlives the harness, so armature data left by an
        // earlier pass or another test is dropped before loading.
        skeleton::Factory::getInstance()->clear();
        for (const char* f : {"Animation/PlayerShip_301", "Animation/Pet", "Animation/Enemy",
                              "Animation/Enemy2", "Animation/Enemy8", "Animation/Boom"})
            YmUtils::LoadSkeletonFolder(f);
        engine::Scene* scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        engine::Node* layer = engine::Node::create();
        scene->addChild(layer);
        LayOut(layer, bg);

        // The ship and its riders as the battle places them.
        engine::Node* shipNode = engine::Node::create();
        shipNode->setPosition(1024 * 0.12f, 576 * 0.55f);
        layer->addChild(shipNode);
        skeleton::Armature* ship = Arm(shipNode, "PlayerShip_301", "Idle", {0, -200});
        ASSERT_NE(ship, nullptr);
        // The bone's y is negated wherever it becomes a node position below, because the two count
        // y in opposite directions.
        Vec2 md = ship->getBone("md")->getPosition();
        Arm(shipNode, "PlayerShip_301-role", "Idle", {md.x + 35, -md.y - 150});
        engine::Node* holder = engine::Node::create();
        // The guns add (20, 10) to this, which puts them at (md.x + 78, -md.y - 162) in the ship
        // node.
        holder->setPosition(md.x + 58, -md.y - 172);
        shipNode->addChild(holder);
        Arm(holder, "PlayerShip_301-guns", "Idle", {20, 10});
        Arm(layer, "Pet_402", "idle", shipNode->getPosition() + Vec2(155, 120));
        Arm(layer, "Enemy_Scarab", "Idle", {620, 140});
        Arm(layer, "Enemy_Wasp", "Idle", {760, 330});
        Arm(layer, "Enemy_Titan", "Idle", {900, 200});
        Arm(layer, "Enemy_Chest", "Idle", {520, 420});
        Arm(layer, "boom", "boom2", {700, 260});

        h.Step(2);
        const std::string png = h.WritableDir() + "battlefield.png";
        ASSERT_TRUE(h.Screenshot(png));
        engine::SoftwareRenderBackend* sw = h.GetSoftwareBackend();
        // Pixels count y down on a 1024 x 576 frame.
        engine::Color4B sand = sw->getPixel(300, 570), sky = sw->getPixel(40, 20),
                        hull = sw->getPixel(123, 576 - 158);
        // The colours are compared by channel with a margin of 40, not by exact value, so shading
        // does not matter as long as the hue holds.
        EXPECT_GT(sand.r, sand.b + 40) << "background " << bg << ": the floor is not sand";
        EXPECT_GT(sand.a, 250);
        EXPECT_GT(sky.a, 250) << "background " << bg << ": the sky leaves a hole";
        EXPECT_GT(hull.g, hull.r + 40) << "background " << bg << ": no teal hull where the ship sits";
        // The kept copy is a convenience for looking at the result; whether it could be written
        // does not affect the test.
        if (const char* keep = std::getenv("KESTRAFIN_KEEP_SHOTS"))
            h.Screenshot(std::string(keep) + "/resources_battlefield_" + std::to_string(bg) + ".png");
        skeleton::Factory::getInstance()->clear();
    }
}
