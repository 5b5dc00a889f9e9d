/*
 * Exercises loading from file name to texture to named frame, and the point at which images are
 * let go again. Tests write small or deliberately damaged files under mRoot and ask for them by
 * their shorter UI/ names, then look at the returned pointers, the decode counter, the log and the
 * reads that reached a file reader. The caches and the file reader are shared instances, so
 * several tests compare a counter with a value taken earlier. Replacing the reader must come
 * before the loads it is meant to observe. The header helpers build images that claim a size
 * without holding any pixels, which separates the size check from decoding.
 */
#include <cstdint>
#include <fstream>
#include <map>
#include <vector>

#include "MediaFixture.h"
#include "engine/app/Director.h"
#include "engine/render/Sprite.h"
#include "engine/render/resources/ImageHeader.h"
#include "engine/render/resources/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "support/LogCapture.h"

using namespace engine;
using media::MediaTest;

TEST_F(MediaTest, TextureDecodedOnceAndSharedAcrossSpellingsOfThePath)
{
    TextureCache* cache = TextureCache::getInstance();
    // Taken as a baseline, because the test is about the difference: one decode for all the
    // requests below.
    const size_t before = cache->decodeCount();
    Texture2D* a = cache->addImage("UI/Quad.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getPixelsWide(), 4);
    EXPECT_EQ(a->getPixelsHigh(), 4);
    EXPECT_EQ(a->getPixel(0, 0), media::kRed);   // top-left
    EXPECT_EQ(a->getPixel(3, 3), media::kWhite); // bottom-right
    EXPECT_EQ(cache->addImage("UI/Quad.png"), a);
    // The full path and the short name must resolve to the same entry; otherwise the image would
    // be decoded and held twice.
    EXPECT_EQ(cache->addImage(mRoot + "res/UI/Quad.png"), a);
    EXPECT_EQ(cache->getTextureForKey("UI/Quad.png"), a);
    EXPECT_EQ(cache->decodeCount(), before + 1);
}

TEST_F(MediaTest, MissingOrUndecodableImageGivesNull)
{
    // This file exists but cannot be decoded, while the next names are missing and empty. All
    // three must give null, and the sprite factories must pass the failure on as null too.
    media::writeText(mRoot + "res/UI/Broken.png", "not an image");
    EXPECT_EQ(TextureCache::getInstance()->addImage("UI/Nope.png"), nullptr);
    EXPECT_EQ(TextureCache::getInstance()->addImage("UI/Broken.png"), nullptr);
    EXPECT_EQ(TextureCache::getInstance()->addImage(""), nullptr);
    EXPECT_EQ(Sprite::create("UI/Nope.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("NoSuchFrame"), nullptr);
}

namespace {
// Stores images XOR-ed with one byte; only a reader that knows it can decode them.
class XorFileUtils : public FileUtils {
public:
    // The base class does the reading and the bytes are changed afterwards. XOR with the same
    // value undoes itself, so a file stored with 0x5A comes out as the plain image.
    Data getDataFromFile(const std::string& filename) override
    {
        Data d = FileUtils::getDataFromFile(filename);
        ++mReads;
        for (auto& b : d.bytes())
            b ^= 0x5A;
        return d;
    }
    int mReads = 0;
};
} // namespace

TEST_F(MediaTest, ImagesAreReadThroughAReplacedFileReader)
{
    // Makes the hidden file by applying the same XOR to a good image, so the later pixel check can
    // rely on the known contents of Quad.png.
    std::vector<unsigned char> png;
    ASSERT_TRUE(FileUtils::readWholeFile(mRoot + "res/UI/Quad.png", png));
    for (auto& b : png)
        b ^= 0x5A;
    std::ofstream(mRoot + "res/UI/Hidden.png", std::ios::binary)
        .write(reinterpret_cast<char*>(png.data()), png.size());

    EXPECT_EQ(TextureCache::getInstance()->addImage("UI/Hidden.png"), nullptr); // plain reader: garbage
    auto reader = std::make_unique<XorFileUtils>();
    // The plain pointer is taken before the move, since the unique_ptr is empty afterwards. It is
    // for looking at the counter; the installed reader is owned elsewhere.
    XorFileUtils* raw = reader.get();
    // The name has just failed with the plain reader. Replacing the reader must also drop that
    // remembered failure, or the same request below would still give null.
    FileUtils::setInstance(std::move(reader));
    Texture2D* t = TextureCache::getInstance()->addImage("UI/Hidden.png");
    ASSERT_NE(t, nullptr);
    // One read shows that the bytes came through the new reader, and that loading does not fetch
    // the file twice.
    EXPECT_EQ(raw->mReads, 1);
    EXPECT_EQ(t->getPixel(2, 0), media::kGreen);
}

TEST_F(MediaTest, SheetRegisteredTwiceChangesNothing)
{
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("UI/Sheet.png.plist", "UI/Sheet.png"));
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded("UI/Sheet.png.plist"));
    SpriteFrame* red = frames->getSpriteFrameByName("Red");
    SpriteFrame* blue = frames->getSpriteFrameByName("Blue"); // registered as "Blue.png"
    ASSERT_NE(red, nullptr);
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(frames->getSpriteFrameByName("Blue.png"), blue);
    EXPECT_EQ(blue->getRect(), Rect(32, 0, 32, 32));
    // A region running past the image is refused rather than sampling outside it.
    EXPECT_EQ(frames->getSpriteFrameByName("Outside"), nullptr);
    // Frame count, reference count and decode count are recorded together, so a repeat that adds a
    // frame, retains one again or decodes the sheet again would each show up.
    const size_t count = frames->frameCount();
    const unsigned refs = red->getReferenceCount();
    const size_t decodes = TextureCache::getInstance()->decodeCount();

    ASSERT_TRUE(frames->addSpriteFramesWithFile("UI/Sheet.png.plist", "UI/Sheet.png"));
    // Leaving out the image name must find the same sheet and texture as naming it, so this call
    // counts as a repeat too.
    ASSERT_TRUE(frames->addSpriteFramesWithFile("UI/Sheet.png.plist"));
    EXPECT_EQ(frames->frameCount(), count);
    EXPECT_EQ(frames->getSpriteFrameByName("Red"), red);
    EXPECT_EQ(red->getReferenceCount(), refs);
    EXPECT_EQ(TextureCache::getInstance()->decodeCount(), decodes);
    EXPECT_EQ(red->getTexture(), TextureCache::getInstance()->getTextureForKey("UI/Sheet.png"));

    // The test holds no reference of its own to the frames, so red and blue are not used after the
    // removal.
    frames->removeSpriteFrames("UI/Sheet.png.plist");
    EXPECT_EQ(frames->getSpriteFrameByName("Red"), nullptr);
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("UI/Sheet.png.plist"));
}

TEST_F(MediaTest, FirstSheetKeepsAFrameNameBothDefine)
{
    media::writePng(mRoot + "res/UI/Other.png", 32, 32, [](int, int) { return media::kGreen; });
    // Red is defined here as 16x16 and in the first sheet as 32x32, so the size of the rectangle
    // tells which definition won.
    media::writeText(mRoot + "res/UI/Other.png.plist",
                     "<plist version=\"1\" kind=\"frames\"><sheet image=\"Other.png\">"
                     "<frame name=\"Red\" x=\"0\" y=\"0\" w=\"16\" h=\"16\"/>"
                     "<frame name=\"OnlyHere\" x=\"16\" y=\"16\" w=\"16\" h=\"16\"/></sheet></plist>");
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("UI/Sheet.png.plist"));
    ASSERT_TRUE(frames->addSpriteFramesWithFile("UI/Other.png.plist"));
    EXPECT_EQ(frames->getSpriteFrameByName("Red")->getRect(), Rect(0, 0, 32, 32));
    // A clash on one name must not discard the rest of the second sheet.
    ASSERT_NE(frames->getSpriteFrameByName("OnlyHere"), nullptr);
    EXPECT_FALSE(frames->addSpriteFramesWithFile("UI/Missing.png.plist"));
    media::writeText(mRoot + "res/UI/Wrong.plist", "<plist kind=\"particles\"><particles/></plist>");
    // The document is well formed and the image named is a good one, so the refusal has to come
    // from its kind not being frames.
    EXPECT_FALSE(frames->addSpriteFramesWithFile("UI/Wrong.plist", "UI/Sheet.png"));
}

namespace {
// Bitwise CRC-32 as PNG uses it: the register starts as all ones and is inverted at the end. In
// the inner step 0 - (c & 1) is all ones when the low bit is set and zero otherwise, so the
// polynomial is applied without a branch.
uint32_t Crc(const std::string& bytes)
{
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}
// PNG stores its integers with the highest byte first, whatever the byte order of the machine. For
// example, 13 becomes 00 00 00 0D.
std::string Be32(uint32_t v)
{
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}
// A PNG header claiming w x h pixels, with no pixel data behind it.
std::string PngClaiming(uint32_t w, uint32_t h)
{
    // The explicit length 5 keeps the zero bytes, which would otherwise end the literal early.
    // Width, height and these five make the 13 bytes announced below; the length leaves out the
    // type name, while the checksum covers it.
    std::string ihdr = "IHDR" + Be32(w) + Be32(h) + std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + Be32(13) + ihdr + Be32(Crc(ihdr));
}
// A JPEG whose first frame claims w x h, after an application segment.
std::string JpegClaiming(unsigned w, unsigned h)
{
    // Segment lengths count their own two bytes: 2 + 4 for the text gives 6 here, and the frame
    // segment below comes to 11. The application segment comes first so that a reader has to skip
    // by length to reach the size.
    std::string app = std::string("\xFF\xE0\x00\x06", 4) + "JFIF";
    // JPEG stores the height before the width, the reverse of PNG. The unequal sizes in the test
    // would expose a swap.
    std::string sof = std::string("\xFF\xC0\x00\x0B\x08", 5) + char(h >> 8) + char(h) + char(w >> 8) +
                      char(w) + std::string("\x01\x01\x11\x00", 4);
    return std::string("\xFF\xD8", 2) + app + sof;
}
} // namespace

TEST(ImageHeader, GivesTheSizeClaimedOrNothing)
{
    // The kind is expected even where the size cannot be read. Twenty bytes of the PNG are
    // signature 8, length 4, type 4 and width 4, so the height is missing; twelve of the JPEG end
    // just after the frame's marker.
    struct Case {
        const char* name;
        std::string bytes;
        bool read;
        ImageKind kind;
        int w, h;
    } cases[] = {
        {"png", PngClaiming(30000, 20), true, ImageKind::Png, 30000, 20},
        {"jpeg", JpegClaiming(640, 4097), true, ImageKind::Jpeg, 640, 4097},
        {"png cut in its header", PngClaiming(64, 64).substr(0, 20), false, ImageKind::Png, 0, 0},
        {"png of zero width", PngClaiming(0, 64), false, ImageKind::Png, 0, 0},
        {"jpeg cut before its frame", JpegClaiming(64, 64).substr(0, 12), false, ImageKind::Jpeg, 0, 0},
        {"bmp", "BM\x36\x00\x00\x00", false, ImageKind::Unknown, 0, 0},
        {"text", "not an image", false, ImageKind::Unknown, 0, 0},
        {"empty", "", false, ImageKind::Unknown, 0, 0},
    };
    for (const Case& c : cases) {
        ImageHeader h;
        EXPECT_EQ(readImageHeader(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), h),
                  c.read)
            << c.name;
        EXPECT_EQ(h.kind, c.kind) << c.name;
        EXPECT_EQ(h.width, c.w) << c.name;
        EXPECT_EQ(h.height, c.h) << c.name;
    }
}

TEST_F(MediaTest, ImagesAboveTheLargestTextureAreRefusedBeforeDecodingWithTheirName)
{
    // These 33 bytes claim an image that would need 30000 x 30000 x 4 = 3.6 billion bytes once
    // decoded, so the limit has to be applied from the header.
    media::writeText(mRoot + "res/UI/Bomb.png", PngClaiming(30000, 30000));
    // One pixel over the limit in one direction is enough for refusal, however small the other
    // side is.
    media::writeText(mRoot + "res/UI/Wide.jpg", JpegClaiming(Texture2D::kMaxSide + 1, 16));
    media::writeText(mRoot + "res/UI/Other.png", "GIF89a\x01\x00\x01\x00");
    kftest::LogCapture log;
    TextureCache* cache = TextureCache::getInstance();
    EXPECT_EQ(cache->addImage("UI/Bomb.png"), nullptr);
    EXPECT_EQ(cache->addImage("UI/Wide.jpg"), nullptr);
    EXPECT_EQ(cache->addImage("UI/Other.png"), nullptr);
    // A single message must hold the name, the claimed size and the limit together; the match
    // count also rules out a repeat.
    EXPECT_EQ(log.Matching({"UI/Bomb.png", "30000x30000", "4096"}).size(), 1u) << log.Text();
    EXPECT_EQ(log.Matching({"UI/Wide.jpg", "4097x16", "4096"}).size(), 1u) << log.Text();
    EXPECT_EQ(log.Matching({"UI/Other.png", "neither a PNG nor a JPEG"}).size(), 1u) << log.Text();
    // The largest that fits still loads (and costs its 64 MiB only here).
    std::vector<uint8_t> pixels(size_t(Texture2D::kMaxSide) * 4, 255);
    // A single row reaches the limit on the width, so the boundary itself is shown to be allowed
    // with a buffer of only 4096 x 4 bytes.
    Texture2D* edge = Texture2D::createWithRGBA(pixels.data(), Texture2D::kMaxSide, 1);
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->getPixelsWide(), Texture2D::kMaxSide);
}

namespace {
// Counts the reads that reach the file system.
class CountingFileUtils : public FileUtils {
public:
    Data getDataFromFile(const std::string& filename) override
    {
        // Counted under the name as it was passed in, and before the read, so an attempt on a
        // missing file counts too.
        ++mReads[filename];
        return FileUtils::getDataFromFile(filename);
    }
    std::map<std::string, int> mReads;
};
} // namespace

TEST_F(MediaTest, AFailedImageIsReadAndSaidOnceHoweverOftenItIsAskedFor)
{
    // The claimed 8x8 is well within the size limit, so this one has to fail for its missing
    // pixels.
    media::writeText(mRoot + "res/UI/Cut.png", PngClaiming(8, 8)); // a header and nothing after it
    media::writeText(mRoot + "res/UI/Empty.png", "");
    auto reader = std::make_unique<CountingFileUtils>();
    CountingFileUtils* counting = reader.get();
    FileUtils::setInstance(std::move(reader));
    kftest::LogCapture log;
    TextureCache* cache = TextureCache::getInstance();
    // Each round asks four times, twice for the missing file, once of them through Sprite. That
    // makes 800 requests in all, yet three reads and three messages are allowed.
    for (int bullet = 0; bullet < 200; ++bullet) {
        EXPECT_EQ(cache->addImage("UI/Cut.png"), nullptr);
        EXPECT_EQ(cache->addImage("UI/Empty.png"), nullptr);
        EXPECT_EQ(cache->addImage("UI/Gone.png"), nullptr);
        EXPECT_EQ(Sprite::create("UI/Gone.png"), nullptr);
    }
    EXPECT_EQ(counting->mReads["UI/Cut.png"], 1);
    EXPECT_EQ(counting->mReads["UI/Empty.png"], 1);
    EXPECT_EQ(counting->mReads["UI/Gone.png"], 1);
    EXPECT_EQ(log.Matching({"image 'UI/Cut.png'"}).size(), 1u) << log.Text();
    EXPECT_EQ(log.Matching({"image 'UI/Empty.png'"}).size(), 1u) << log.Text();
    EXPECT_EQ(log.Matching({"image 'UI/Gone.png'"}).size(), 1u) << log.Text();

    // Once the file is mended and the cache emptied (as a new reader or a purge does), it loads.
    std::vector<unsigned char> png;
    ASSERT_TRUE(FileUtils::readWholeFile(mRoot + "res/UI/Quad.png", png));
    media::writeText(mRoot + "res/UI/Cut.png", std::string(png.begin(), png.end()));
    // A good file on disk is not enough: the failure is remembered by name until the cache is
    // emptied.
    EXPECT_EQ(cache->addImage("UI/Cut.png"), nullptr) << "still remembered";
    cache->removeAllTextures();
    EXPECT_NE(cache->addImage("UI/Cut.png"), nullptr);
}

// After a scene change the images only the scene left showed leave memory; a frame name of a
// sheet let go still finds its frame (the sheet is read again), and what is still shown stays.
TEST_F(MediaTest, ImagesOfAScreenLeftAreLetGoAfterTheSceneChange)
{
    TextureCache* cache = TextureCache::getInstance();
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    Director* director = Director::getInstance();
    // An ASSERT inside this lambda returns from the lambda alone, so after a failure the test body
    // still goes on. The lambda has to return void for these macros to compile.
    auto showIn = [&](Scene* scene) {
        ASSERT_TRUE(frames->addSpriteFramesWithFile("UI/Sheet.png.plist"));
        Sprite* fromSheet = Sprite::createWithSpriteFrameName("Red");
        Sprite* plain = Sprite::create("UI/Quad.png");
        ASSERT_NE(fromSheet, nullptr);
        ASSERT_NE(plain, nullptr);
        scene->addChild(fromSheet);
        scene->addChild(plain);
    };
    Scene* first = Scene::create();
    showIn(first);
    director->replaceScene(first);
    // The change of scene and the letting go happen as frames run, so the harness is stepped
    // before the cache is examined.
    mHarness->Step(2);
    // One texture for the sheet and one for the quad.
    EXPECT_EQ(cache->size(), 2u);
    const size_t decodes = cache->decodeCount();

    // A screen that shows only the quad: the sheet and its image go, the quad stays.
    Scene* second = Scene::create();
    second->addChild(Sprite::create("UI/Quad.png"));
    director->replaceScene(second);
    mHarness->Step(2);
    EXPECT_EQ(cache->size(), 1u);
    EXPECT_NE(cache->getTextureForKey("UI/Quad.png"), nullptr);
    EXPECT_EQ(cache->getTextureForKey("UI/Sheet.png"), nullptr);
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("UI/Sheet.png.plist"));

    // Asked for by name, the frame comes back from its sheet read again.
    SpriteFrame* red = frames->getSpriteFrameByName("Red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->getRect(), Rect(0, 0, 32, 32));
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded("UI/Sheet.png.plist"));
    // Exactly one more decode: the sheet's image came back, and the quad, still shown, was not
    // touched.
    EXPECT_EQ(cache->decodeCount(), decodes + 1);
    // Remembering the names of sheets let go must not make an unknown name succeed.
    EXPECT_EQ(frames->getSpriteFrameByName("NeverThere"), nullptr);

    // Nothing goes while no scene changes, and nothing shown ever goes.
    Sprite* held = Sprite::createWithSpriteFrameName("Blue");
    second->addChild(held);
    mHarness->Step(5);
    // The quad and the reloaded sheet both stay through five frames without a scene change.
    EXPECT_EQ(cache->size(), 2u);
    Scene* third = Scene::create();
    // Removing the sprite drops its parent's reference. The extra retain keeps it alive until the
    // third scene holds it, and the release then balances it.
    held->retain();
    held->removeFromParent();
    third->addChild(held);
    held->release();
    director->replaceScene(third);
    mHarness->Step(2);
    // The sheet survives because the sprite moved to the new scene still shows it, while the quad
    // was shown only by the scene just left.
    EXPECT_NE(cache->getTextureForKey("UI/Sheet.png"), nullptr);
    EXPECT_EQ(cache->getTextureForKey("UI/Quad.png"), nullptr);
}
