/*
 * Covers how images and sprite sheets are found, decoded once and shared through the two cache
 * singletons. Decode counts, pointer equality and reference counts show whether a repeated request
 * reused the existing object or made another. Test images and sheets are written under the
 * fixture's res folder and then asked for by their path relative to it. One test swaps the global
 * file reader to show that texture loading goes through it.
 */
#include <fstream>

#include "MediaFixture.h"
#include "engine/render/Sprite.h"

using namespace engine;
using media::MediaTest;

TEST_F(MediaTest, TextureDecodedOnceAndSharedAcrossSpellingsOfThePath)
{
    TextureCache* cache = TextureCache::getInstance();
    // The cache is a singleton and may have decoded images already, so the test compares with this
    // starting count instead of with 1.
    const size_t before = cache->decodeCount();
    Texture2D* a = cache->addImage("UI/Quad.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getPixelsWide(), 4);
    EXPECT_EQ(a->getPixelsHigh(), 4);
    EXPECT_EQ(a->getPixel(0, 0), media::kRed);   // top-left
    EXPECT_EQ(a->getPixel(3, 3), media::kWhite); // bottom-right
    EXPECT_EQ(cache->addImage("UI/Quad.png"), a);
    // The full path must lead to the same entry as the relative one; otherwise the image would be
    // decoded and held twice.
    EXPECT_EQ(cache->addImage(mRoot + "res/UI/Quad.png"), a);
    EXPECT_EQ(cache->getTextureForKey("UI/Quad.png"), a);
    EXPECT_EQ(cache->decodeCount(), before + 1);
}

TEST_F(MediaTest, MissingOrUndecodableImageGivesNull)
{
    // The file exists but its content is no PNG, which exercises the decoder's failure path and
    // not the lookup's.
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
    // XOR with the same byte undoes itself, so applying it to stored bytes restores the original
    // file. The base class still finds and reads the file, and a result with no bytes passes
    // through unchanged.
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
    std::vector<unsigned char> png;
    // Reads the raw bytes of a good image, which are then scrambled the same way XorFileUtils
    // unscrambles them.
    ASSERT_TRUE(FileUtils::readWholeFile(mRoot + "res/UI/Quad.png", png));
    for (auto& b : png)
        b ^= 0x5A;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before anything loads it.
    std::ofstream(mRoot + "res/UI/Hidden.png", std::ios::binary)
        .write(reinterpret_cast<char*>(png.data()), png.size());

    EXPECT_EQ(TextureCache::getInstance()->addImage("UI/Hidden.png"), nullptr); // plain reader: garbage
    auto reader = std::make_unique<XorFileUtils>();
    // Kept because the move below empties reader. FileUtils owns the object from then on, and the
    // test uses this pointer just to read the counter.
    XorFileUtils* raw = reader.get();
    FileUtils::setInstance(std::move(reader));
    // The same path failed a moment ago, so this also shows that a failed load is not remembered
    // as a result.
    Texture2D* t = TextureCache::getInstance()->addImage("UI/Hidden.png");
    ASSERT_NE(t, nullptr);
    // One load means one read through the replaced reader.
    EXPECT_EQ(raw->mReads, 1);
    EXPECT_EQ(t->getPixel(2, 0), media::kGreen);
}

TEST_F(MediaTest, SheetRegisteredTwiceChangesNothing)
{
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("UI/Sheet.png.plist", "UI/Sheet.png"));
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded("UI/Sheet.png.plist"));
    // Stored under the short name, so Red and Red.png style spellings meet at one frame, as the
    // Blue checks below show.
    SpriteFrame* red = frames->getSpriteFrameByName("Red");
    SpriteFrame* blue = frames->getSpriteFrameByName("Blue"); // registered as "Blue.png"
    ASSERT_NE(red, nullptr);
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(frames->getSpriteFrameByName("Blue.png"), blue);
    EXPECT_EQ(blue->getRect(), Rect(32, 0, 32, 32));
    // A region running past the image is refused rather than sampling outside it.
    EXPECT_EQ(frames->getSpriteFrameByName("Outside"), nullptr);
    // Taken after the first registration; the repeats below, with and without the image path, must
    // leave all three numbers as they are.
    const size_t count = frames->frameCount();
    const unsigned refs = red->getReferenceCount();
    const size_t decodes = TextureCache::getInstance()->decodeCount();

    ASSERT_TRUE(frames->addSpriteFramesWithFile("UI/Sheet.png.plist", "UI/Sheet.png"));
    ASSERT_TRUE(frames->addSpriteFramesWithFile("UI/Sheet.png.plist"));
    EXPECT_EQ(frames->frameCount(), count);
    EXPECT_EQ(frames->getSpriteFrameByName("Red"), red);
    // A higher count would mean the repeated registration retained the frame again.
    EXPECT_EQ(red->getReferenceCount(), refs);
    EXPECT_EQ(TextureCache::getInstance()->decodeCount(), decodes);
    EXPECT_EQ(red->getTexture(), TextureCache::getInstance()->getTextureForKey("UI/Sheet.png"));

    // The test holds no reference of its own to the frames, so from here on it looks them up by
    // name and leaves red and blue alone.
    frames->removeSpriteFrames("UI/Sheet.png.plist");
    EXPECT_EQ(frames->getSpriteFrameByName("Red"), nullptr);
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("UI/Sheet.png.plist"));
}

TEST_F(MediaTest, FirstSheetKeepsAFrameNameBothDefine)
{
    media::writePng(mRoot + "res/UI/Other.png", 32, 32, [](int, int) { return media::kGreen; });
    media::writeText(mRoot + "res/UI/Other.png.plist",
                     "<plist version=\"1\" kind=\"frames\"><sheet image=\"Other.png\">"
                     "<frame name=\"Red\" x=\"0\" y=\"0\" w=\"16\" h=\"16\"/>"
                     "<frame name=\"OnlyHere\" x=\"16\" y=\"16\" w=\"16\" h=\"16\"/></sheet></plist>");
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("UI/Sheet.png.plist"));
    // A name clash does not fail the sheet: its Red (16x16) is skipped, the 32x32 one stays, and
    // OnlyHere is still added.
    ASSERT_TRUE(frames->addSpriteFramesWithFile("UI/Other.png.plist"));
    EXPECT_EQ(frames->getSpriteFrameByName("Red")->getRect(), Rect(0, 0, 32, 32));
    ASSERT_NE(frames->getSpriteFrameByName("OnlyHere"), nullptr);
    EXPECT_FALSE(frames->addSpriteFramesWithFile("UI/Missing.png.plist"));
    // The file parses as a plist but is of another kind, so it is refused even though a valid
    // image is passed along with it.
    media::writeText(mRoot + "res/UI/Wrong.plist", "<plist kind=\"particles\"><particles/></plist>");
    EXPECT_FALSE(frames->addSpriteFramesWithFile("UI/Wrong.plist", "UI/Sheet.png"));
}
