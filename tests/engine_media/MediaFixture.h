#pragma once
// A small resource tree made per test in a temporary folder: images drawn in
// code (so their pixels are known), a sheet frame list, a bitmap font and a
// particle file. Caches are emptied so each test sees its own files.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/app/Director.h"
#include "engine/core/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/backend/SdlRenderBackend.h"
#include "engine/render/resources/BMFont.h"
#include "engine/render/resources/SpriteFrameCache.h"
#include "engine/render/resources/TextureCache.h"
#include "support/Harness.h"

namespace media {

using engine::Color4B;

/// Writes a PNG whose pixel (x, y) (y down) is colourAt(x, y).
inline void writePng(const std::string& path, int w, int h, const std::function<Color4B(int, int)>& colourAt)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color4B c = colourAt(x, y);
            uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
}

inline void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255);

class MediaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kestrafin-media-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mRoot = std::string(pattern) + "/";
        std::filesystem::create_directories(mRoot + "res/UI");
        std::filesystem::create_directories(mRoot + "res/Fonts");
        std::filesystem::create_directories(mRoot + "res/Fx");
        // 64x32 sheet: left half red, right half blue, with a green top row on the right.
        writePng(mRoot + "res/UI/Sheet.png", 64, 32, [](int x, int y) {
            if (x >= 32 && y == 0) return kGreen;
            return x < 32 ? kRed : kBlue;
        });
        writeText(mRoot + "res/UI/Sheet.png.plist",
                  "<?xml version=\"1.0\"?>\n<plist version=\"1\" kind=\"frames\">\n"
                  "  <sheet image=\"Sheet.png\" width=\"64\" height=\"32\">\n"
                  "    <frame name=\"Red\" x=\"0\" y=\"0\" w=\"32\" h=\"32\"/>\n"
                  "    <frame name=\"Blue.png\" x=\"32\" y=\"0\" w=\"32\" h=\"32\"/>\n"
                  "    <frame name=\"Outside\" x=\"60\" y=\"0\" w=\"32\" h=\"32\"/>\n"
                  "  </sheet>\n</plist>\n");
        // 4x4 quadrants: top-left red, top-right green, bottom-left blue, bottom-right white.
        writePng(mRoot + "res/UI/Quad.png", 4, 4, [](int x, int y) {
            if (y < 2) return x < 2 ? kRed : kGreen;
            return x < 2 ? kBlue : kWhite;
        });
        // Bitmap font: glyphs are white blocks on one page.
        writePng(mRoot + "res/Fonts/Digits_0.png", 64, 16, [](int, int) { return kWhite; });
        writeText(mRoot + "res/Fonts/Digits.fnt",
                  "info face=\"Digits Test\" size=16 bold=0\n"
                  "common lineHeight=16 base=13 scaleW=64 scaleH=16 pages=1 packed=0\n"
                  "page id=0 file=\"Digits_0.png\"\n"
                  "chars count=4\n"
                  "char id=49 x=0 y=0 width=8 height=12 xoffset=1 yoffset=2 xadvance=10 page=0 chnl=15\n"
                  "char id=50 x=8 y=0 width=8 height=12 xoffset=0 yoffset=2 xadvance=10 page=0 chnl=15\n"
                  "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n"
                  "char id=65 x=16 y=0 width=10 height=12 xoffset=0 yoffset=2 xadvance=12 page=0 chnl=15\n"
                  "kernings count=1\n"
                  "kerning first=49 second=50 amount=-3\n");
        writeText(mRoot + "res/Fx/Spark.plist",
                  "<?xml version=\"1.0\"?>\n<plist version=\"1\" kind=\"particles\">\n"
                  "  <particles duration=\"1\" emissionRate=\"45\" totalParticles=\"100\" life=\"0.5\"\n"
                  "     speed=\"100\" angle=\"90\" angleVar=\"30\" gravityY=\"-50\" startColor=\"1,1,0,1\"\n"
                  "     endColor=\"1,0,0,0\" startSize=\"8\" endSize=\"2\" additive=\"true\"/>\n</plist>\n");
        kftest::HarnessOptions opts;
        opts.resourceRoot = mRoot;
        opts.searchPaths = {"res"};
        mHarness = std::make_unique<kftest::Harness>(opts);
        engine::SpriteFrameCache::getInstance()->removeAllSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::BMFont::purgeCache();
    }

    void TearDown() override
    {
        engine::SpriteFrameCache::getInstance()->removeAllSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::BMFont::purgeCache();
        mHarness.reset();
        std::error_code ec;
        std::filesystem::remove_all(mRoot, ec);
    }

    std::string mRoot;
    /// Steps one frame drawn into backend (other frames draw nothing).
    void DrawOneFrame(engine::SoftwareRenderBackend& backend)
    {
        engine::Director::getInstance()->setRenderBackend(&backend);
        mHarness->Step(1);
        engine::Director::getInstance()->setRenderBackend(nullptr);
    }
    std::unique_ptr<kftest::Harness> mHarness;
};

} // namespace media
