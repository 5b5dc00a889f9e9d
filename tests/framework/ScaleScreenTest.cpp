/*
 * Runs YmAutoScale::ScaleScreen against a table of frame sizes and compares the result in three
 * places: the static mAutoWidth and mAutoHeight, the view's design resolution, and the director's
 * visible size. A harness is built with the wanted frame before the call, since the expected sizes
 * follow from that frame. A last case passes a mode outside the table and checks that the view is
 * left alone.
 */
#include <gtest/gtest.h>

#include "engine/app/Director.h"
#include "engine/platform/View.h"
#include "framework/YmAutoScale.h"
#include "support/Harness.h"

namespace {

struct ScaleCase {
    EScaleType type;
    float frameW, frameH;
    float expectW, expectH;
};

// 16:9, 4:3, 18:9 and portrait frames for each mode, asking for 1024 x 768.
const ScaleCase kCases[] = {
    {FixWidth, 1920, 1080, 1024, 576},       {FixWidth, 1024, 768, 1024, 768},
    {FixWidth, 2160, 1080, 1024, 512},       {FixWidth, 1080, 1920, 1024, 1820.444f},
    {FixHeight, 1920, 1080, 1365.333f, 768}, {FixHeight, 1024, 768, 1024, 768},
    {FixHeight, 2160, 1080, 1536, 768},      {FixHeight, 1080, 1920, 432, 768},
    {FitAll, 1920, 1080, 1365.333f, 768},    {FitAll, 1024, 768, 1024, 768},
    {FitAll, 2160, 1080, 1536, 768},         {FitAll, 768, 1024, 1024, 1365.333f},
    {FitAll, 1080, 1920, 1024, 1820.444f},
};

// With s as the scale between frame and design, FixWidth keeps 1024 and derives the height, 1024 *
// 1080 / 1920 = 576, while FixHeight keeps 768 and derives the width. FitAll takes the smaller s,
// so neither side drops below the request: for 1920 x 1080, min(1.875, 1.40625) gives 1365.333 x
// 768.
TEST(ScaleScreen, DesignSizeFollowsTheFrameForEveryMode)
{
    for (const auto& c : kCases) {
        kftest::HarnessOptions opt;
        opt.frame = engine::Size(c.frameW, c.frameH);
        kftest::Harness h(opt);
        YmAutoScale::ScaleScreen(c.type, 1024, 768);
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " frame " << c.frameW << "x" << c.frameH);
        EXPECT_NEAR(YmAutoScale::mAutoWidth, c.expectW, 0.01f);
        EXPECT_NEAR(YmAutoScale::mAutoHeight, c.expectH, 0.01f);
        engine::Size design = engine::Director::getInstance()->getView()->getDesignResolutionSize();
        EXPECT_NEAR(design.width, c.expectW, 0.01f);
        EXPECT_NEAR(design.height, c.expectH, 0.01f);
        // The design area has the frame's aspect, so nothing is letterboxed.
        engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        EXPECT_NEAR(visible.width, c.expectW, 0.01f);
        EXPECT_NEAR(visible.height, c.expectH, 0.01f);
    }
}

TEST(ScaleScreen, UnknownModeKeepsTheRequestAndSetsNoResolution)
{
    kftest::HarnessOptions opt;
    opt.frame = engine::Size(1920, 1080);
    // Differs from the 1024 x 768 request, so a width still at 800 afterwards shows that the view
    // was not touched.
    opt.design = engine::Size(800, 600);
    kftest::Harness h(opt);
    YmAutoScale::ScaleScreen(static_cast<EScaleType>(7), 1024, 768);
    EXPECT_FLOAT_EQ(YmAutoScale::mAutoWidth, 1024);
    EXPECT_FLOAT_EQ(YmAutoScale::mAutoHeight, 768);
    EXPECT_FLOAT_EQ(engine::Director::getInstance()->getView()->getDesignResolutionSize().width, 800);
}

} // namespace
