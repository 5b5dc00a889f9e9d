/*
 * Feeds XML text to the skeleton and atlas parsers and compares the resulting structures field by
 * field. Two tests draw on the Hero fixture on disk, while the others keep their XML inline,
 * beside the values expected from it. Together they pin down one split: broken markup or a wrong
 * root element makes the parse return false, whereas a bad element or number inside well-formed
 * XML is dropped or replaced and the parse still succeeds. Size and null checks that guard a later
 * index or dereference use ASSERT, which ends the test at once.
 */
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "SkeletonTestUtil.h"
#include "engine/skeleton/XmlReader.h"

using namespace skeleton;
using skeleton_test::parseSkeleton;

TEST(SkeletonXml, ReadsTheFixtureWithFramesConvertedToSeconds)
{
    SkeletonData d = skeleton_test::heroData();
    EXPECT_EQ(d.name, "HeroData");
    EXPECT_FLOAT_EQ(d.frameRate, 10);
    ASSERT_EQ(d.armatures.size(), 2u);
    const ArmatureData& a = d.armatures[0];
    ASSERT_EQ(a.bones.size(), 5u);
    // A parent is stored as an index into the same bones list, so it compares directly with what
    // findBone returns; -1 marks a bone without a parent.
    EXPECT_EQ(a.bones[a.findBone("gun")].parent, a.findBone("arm"));
    EXPECT_EQ(a.bones[a.findBone("root")].parent, -1);
    EXPECT_FLOAT_EQ(a.bones[a.findBone("arm")].rest.rotation, 90);
    ASSERT_EQ(a.slots.size(), 3u);
    EXPECT_EQ(a.slots[1].displays.size(), 2u);
    EXPECT_FLOAT_EQ(a.slots[1].displays[1].transform.scaleX, 0.5f);

    const AnimationData* atk = a.findAnimation("atk");
    ASSERT_NE(atk, nullptr);
    // At 10 frames a second, one second stands for 10 frames.
    EXPECT_FLOAT_EQ(atk->duration, 1.0f);
    EXPECT_EQ(atk->playTimes, 1);
    ASSERT_EQ(atk->boneTimelines.size(), 1u);
    // A frame's time is where it starts, so this last key sits exactly at the end of the
    // one-second clip.
    EXPECT_FLOAT_EQ(atk->boneTimelines[0].frames[1].time, 1.0f);
    EXPECT_EQ(atk->boneTimelines[0].frames[0].tween, TweenType::EaseIn);
    ASSERT_EQ(atk->events.size(), 4u);
    EXPECT_EQ(atk->events[1].kind, FrameEventKind::Bone);
    EXPECT_EQ(atk->events[2].kind, FrameEventKind::Sound);
    EXPECT_FLOAT_EQ(atk->events[3].time, 1.0f);
    EXPECT_NEAR(atk->slotTimelines[0].frames[1].color.a, 128 / 255.f, 1e-6);

    // The timeline of the bone "ghost", which the armature lacks, is skipped.
    const AnimationData* walk = a.findAnimation("Walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->boneTimelines.size(), 1u);
    EXPECT_FLOAT_EQ(walk->fadeInTime, 0.4f);
}

TEST(SkeletonXml, RejectsDocumentsThatAreNotWhole)
{
    std::string whole = skeleton_test::readText(skeleton_test::fixtureDir() + "/Hero/skeleton.xml");
    // In order: empty, plain text, a bone left open, sound XML with the wrong root, and the
    // fixture cut in half and cut three bytes short. The last has nearly everything, so a parser
    // that stopped checking after the final armature would wrongly accept it.
    const std::string cases[] = {
        "",
        "not xml at all",
        "<skeleton name=\"x\"><armature name=\"a\"><bone name=\"b\"></armature></skeleton>",
        "<other/>",
        whole.substr(0, whole.size() / 2),
        whole.substr(0, whole.size() - 3),
    };
    for (const std::string& xml : cases) {
        SkeletonData d;
        EXPECT_FALSE(parseSkeleton(xml, d)) << xml.substr(0, 60);
    }
    SkeletonData d;
    // The length claims 10 bytes, so the null pointer itself must be refused before anything is
    // read.
    EXPECT_FALSE(parseSkeletonXml(nullptr, 10, d));
}

TEST(SkeletonXml, SkipsBonesWithMissingOrLoopingParentsAndWhatHangsOnThem)
{
    // The child stands before its parent on purpose, so the parser cannot resolve parents in one
    // pass down the file. The orphan's kid names a bone that does exist but is itself dropped, so
    // dropping has to carry on down the chain.
    const char* xml = R"(<skeleton name="S" frameRate="10"><armature name="A">
        <bone name="child" parent="top"/>
        <bone name="top"/>
        <bone name="orphan" parent="nowhere"/>
        <bone name="orphanKid" parent="orphan"/>
        <bone name="loopA" parent="loopB"/>
        <bone name="loopB" parent="loopA"/>
        <bone name="self" parent="self"/>
        <bone name="top" x="99"/>
        <slot name="ok" bone="child"><display image="i"/></slot>
        <slot name="bad" bone="loopA"><display image="i"/></slot>
        <slot name="ok" bone="top"/>
        <animation name="run" duration="10">
          <bone name="loopB"><frame duration="10" x="5"/></bone>
          <bone name="child"><frame duration="10" x="5"/></bone>
          <slot name="bad"><frame duration="10"/></slot>
          <bone name="top"></bone>
        </animation>
      </armature></skeleton>)";
    SkeletonData d;
    ASSERT_TRUE(parseSkeleton(xml, d));
    const ArmatureData& a = d.armatures.at(0);
    ASSERT_EQ(a.bones.size(), 2u); // top, then child: parents come first
    EXPECT_EQ(a.bones[0].name, "top");
    EXPECT_FLOAT_EQ(a.bones[0].rest.x, 0); // the first of two same-named bones wins
    EXPECT_EQ(a.bones[1].parent, 0);
    // Three slots are declared: "bad" hangs on a looping bone and the second "ok" repeats a name,
    // which leaves one.
    ASSERT_EQ(a.slots.size(), 1u);
    EXPECT_EQ(a.slots[0].name, "ok");
    const AnimationData* run = a.findAnimation("run");
    ASSERT_NE(run, nullptr);
    // The timeline of loopB goes with its bone, and the one for top has no frames, so only child's
    // remains.
    ASSERT_EQ(run->boneTimelines.size(), 1u);
    // The index refers to the sorted list: child is declared first but ends up second, after top.
    EXPECT_EQ(run->boneTimelines[0].bone, 1);
    EXPECT_TRUE(run->slotTimelines.empty());
}

TEST(SkeletonXml, HostileNumbersFallBackToNeutralValues)
{
    const char* xml = R"(<skeleton name="S" frameRate="nan"><armature name="A">
        <bone name="b" x="inf" y="1e30" rotation="-nan" scaleX="abc"/>
        <slot name="s" bone="b" displayIndex="7" color="GG0000FF"><display image="i"/></slot>
        <animation name="n" duration="-5" playTimes="-3" fadeInTime="-1">
          <bone name="b"><frame duration="-4" x="3"/><frame duration="2"/></bone>
          <event frame="100" name="late"/>
        </animation></armature></skeleton>)";
    SkeletonData d;
    ASSERT_TRUE(parseSkeleton(xml, d));
    // A frame rate that is not a number falls back to 24, which keeps the conversion from frames
    // to seconds usable.
    EXPECT_FLOAT_EQ(d.frameRate, 24);
    const ArmatureData& a = d.armatures.at(0);
    const Transform& t = a.bones.at(0).rest;
    EXPECT_EQ(t.x, 0);
    // 1e30 is a finite float, yet it is refused as well, so checking for inf and nan alone would
    // not pass here.
    EXPECT_EQ(t.y, 0);
    EXPECT_EQ(t.rotation, 0);
    // The neutral scale is 1, not 0, since a zero scale would flatten the bone.
    EXPECT_EQ(t.scaleX, 1);
    EXPECT_EQ(a.slots.at(0).displayIndex, -1); // out of range: nothing shown
    // One pair of bad digits, GG, discards the whole colour, including the valid digits after it.
    EXPECT_EQ(a.slots.at(0).color, ColorTransform());
    const AnimationData& n = a.animations.at(0);
    EXPECT_EQ(n.duration, 0);
    EXPECT_EQ(n.playTimes, 0);
    EXPECT_EQ(n.fadeInTime, 0);
    EXPECT_EQ(n.boneTimelines.at(0).frames.at(0).duration, 0);
    // The negative duration made the clip 0 long, so an event at frame 100 can only land at 0.
    EXPECT_EQ(n.events.at(0).time, 0); // clamped into the clip
}

TEST(SkeletonXml, ParsesColoursAndTweens)
{
    struct Case {
        const char* text;
        float r, g, b, a;
    } cases[] = {
        {"FF000080", 1, 0, 0, 128 / 255.f}, {"00ff00", 0, 1, 0, 1},   {"", 1, 1, 1, 1}, {"12345", 1, 1, 1, 1},
        {"FFFFFFFFFF", 1, 1, 1, 1},         {"zz000000", 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        ColorTransform col = parseColor(c.text);
        EXPECT_NEAR(col.r, c.r, 1e-6) << c.text;
        EXPECT_NEAR(col.g, c.g, 1e-6) << c.text;
        EXPECT_NEAR(col.b, c.b, 1e-6) << c.text;
        EXPECT_NEAR(col.a, c.a, 1e-6) << c.text;
    }
    EXPECT_EQ(parseTween("none"), TweenType::None);
    EXPECT_EQ(parseTween("easeInOut"), TweenType::EaseInOut);
    // Unknown names and null both mean Linear, which is distinct from an explicit "none".
    EXPECT_EQ(parseTween("bogus"), TweenType::Linear);
    EXPECT_EQ(parseTween(nullptr), TweenType::Linear);
}

TEST(TextureAtlasXml, ReadsRegionsAndSkipsBadOnes)
{
    const char* xml = R"(<TextureAtlas name="T" imagePath="tex.png" width="128" height="64">
        <SubTexture name="a" x="0" y="0" width="32" height="16" pivotX="4" pivotY="8"/>
        <SubTexture name="centred" x="32" y="0" width="10" height="20"/>
        <SubTexture name="" x="0" y="0" width="5" height="5"/>
        <SubTexture name="neg" x="0" y="0" width="-5" height="5"/>
        <SubTexture name="nan" x="nan" y="0" width="5" height="5"/>
        <SubTexture name="a" x="9" y="9" width="5" height="5"/>
      </TextureAtlas>)";
    TextureAtlasData t;
    ASSERT_TRUE(parseTextureAtlasXml(xml, std::strlen(xml), t));
    EXPECT_EQ(t.name, "T");
    EXPECT_EQ(t.imagePath, "tex.png");
    ASSERT_EQ(t.subTextures.size(), 3u);
    EXPECT_FLOAT_EQ(t.findSubTexture("a")->pivotY, 8);
    // Two entries are called "a"; x 0 shows that the lookup gives the first, not the later one at
    // 9.
    EXPECT_FLOAT_EQ(t.findSubTexture("a")->x, 0);
    // Without pivot attributes the pivot is the region's centre: 10 / 2 = 5 across and 20 / 2 = 10
    // down.
    EXPECT_FLOAT_EQ(t.findSubTexture("centred")->pivotX, 5);
    EXPECT_FLOAT_EQ(t.findSubTexture("centred")->pivotY, 10);
    EXPECT_EQ(t.findSubTexture("neg"), nullptr);

    const char* bad[] = {"", "<TextureAtlas name='x'>", "<Atlas/>",
                         "<TextureAtlas><SubTexture name='a'</TextureAtlas>"};
    for (const char* b : bad) {
        TextureAtlasData u;
        EXPECT_FALSE(parseTextureAtlasXml(b, std::strlen(b), u)) << b;
    }
}
