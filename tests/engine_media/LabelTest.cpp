/*
 * Checks how text becomes lines, pixels and quads, for system fonts, TrueType files and bitmap
 * fonts. A label is laid out when it is created or changed, so its lines and content size can be
 * read at once, while its texture appears only after updateContent or visit. Tests that look at
 * drawing call beginFrame on a Renderer, visit the label and then read the collected quads.
 * Expected widths come from the same cached font faces, so they do not depend on the exact metrics
 * of the installed font. The remaining tests exercise the font cache, the bitmap font parser and
 * the UTF-8 conversion directly.
 */
#include <algorithm>
#include <sstream>

#include "MediaFixture.h"
#include "engine/platform/View.h"
#include "engine/render/Label.h"
#include "engine/render/TextLayout.h"
#include "engine/render/backend/Renderer.h"
#include "engine/render/resources/FontCache.h"

using namespace engine;
using media::MediaTest;

namespace {
// Splits at any run of whitespace, so no empty words come out. A blank line gives an empty list,
// and callers that take element 0 need a line with text.
std::vector<std::string> words(const std::string& s)
{
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}
// Measures with the regular Arial face at the label's size cut to a whole number, whatever font
// the label really uses. It is therefore meaningful only for labels created with "Arial".
float measure(Label* l, const std::string& s)
{
    TtfFace* f = FontCache::getFace(FontCache::systemFontFile("Arial"), int(l->getSystemFontSize()));
    return f->measure(s);
}
// Each match adds 1 through the conversion of bool to int. The texture is used unchecked, so
// callers need a label that has already been rendered.
int countPixels(Texture2D* t, const std::function<bool(Color4B)>& pred)
{
    int n = 0;
    for (int y = 0; y < t->getPixelsHigh(); ++y)
        for (int x = 0; x < t->getPixelsWide(); ++x)
            n += pred(t->getPixel(x, y));
    return n;
}
} // namespace

TEST_F(MediaTest, SystemFontWrapsGreedilyInsideTheBox)
{
    const std::string text = "the quick brown fox jumps over the lazy dog again and again";
    for (float width : {60.f, 120.f, 250.f}) {
        SCOPED_TRACE(width);
        // A height of 0 leaves the box open downwards: the width stays as given, and the height
        // checked below has to come from the lines.
        Label* l = Label::createWithSystemFont(text, "Arial", 20, Size(width, 0));
        ASSERT_NE(l, nullptr);
        const auto& lines = l->getLines();
        ASSERT_GT(lines.size(), 1u);
        std::string joined, letters = text;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_LE(measure(l, lines[i]), width) << lines[i];
            // Greedy: the next line's first word would not have fitted.
            if (i + 1 < lines.size()) {
                EXPECT_GT(measure(l, lines[i] + " " + words(lines[i + 1])[0]), width);
            }
            // Lines are rejoined with one space each, which restores the text only if breaks fell
            // between words. A break inside a word adds a space that was never there, hence the
            // comparison without spaces.
            joined += (i ? " " : "") + lines[i];
        }
        // Words wider than the box break between letters; nothing is lost either way.
        auto noSpaces = [](std::string s) {
            s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
            return s;
        };
        EXPECT_EQ(noSpaces(joined), noSpaces(letters));
        // From 120 on each word is expected to fit on a line, so rejoining must give back the text
        // exactly.
        if (width >= 120) {
            EXPECT_EQ(joined, text);
        }
        EXPECT_FLOAT_EQ(l->getContentSize().width, width);
        EXPECT_GT(l->getContentSize().height, 0);
    }
    // Explicit newlines always break; a word wider than the box breaks between letters.
    Label* l = Label::createWithSystemFont("ab\n\nWWWWWWWWWW", "Arial", 20, Size(50, 0));
    // "ab", the empty line and at least two pieces of the long word make four.
    ASSERT_GE(l->getLines().size(), 4u);
    EXPECT_EQ(l->getLines()[0], "ab");
    EXPECT_EQ(l->getLines()[1], "");
    for (const auto& line : l->getLines())
        EXPECT_LE(measure(l, line), 50);
}

TEST_F(MediaTest, AlignmentPlacesLinesInTheBox)
{
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
    };
    const Case cases[] = {{TextHAlignment::LEFT, TextVAlignment::TOP},
                          {TextHAlignment::CENTER, TextVAlignment::CENTER},
                          {TextHAlignment::RIGHT, TextVAlignment::BOTTOM},
                          {TextHAlignment::RIGHT, TextVAlignment::TOP}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.h) * 10 + int(c.v));
        Label* l = Label::createWithSystemFont("Hi", "Arial", 20, Size(200, 100), c.h, c.v);
        ASSERT_EQ(l->getLineOrigins().size(), 1u);
        EXPECT_EQ(l->getContentSize(), Size(200, 100));
        const float w = measure(l, "Hi");
        // The line height comes from the font face itself, because it depends on the font in use.
        const float lh = float(FontCache::getFace(FontCache::systemFontFile(""), 20)->lineSkip);
        const float wantX = c.h == TextHAlignment::LEFT     ? 0
                            : c.h == TextHAlignment::CENTER ? (200 - w) / 2
                                                            : 200 - w;
        // Origins are measured upwards from the bottom of the box, and y is the top of the line.
        // At the top that is the full 100, at the bottom one line height. With a line height of 24
        // the centred line would start at 100 - 76 / 2 = 62.
        const float wantTop = c.v == TextVAlignment::TOP      ? 100
                              : c.v == TextVAlignment::CENTER ? 100 - (100 - lh) / 2
                                                              : lh;
        // Half a pixel of slack lets a line be moved to a whole pixel horizontally; vertically the
        // position has to match.
        EXPECT_NEAR(l->getLineOrigins()[0].x, wantX, 0.51f);
        EXPECT_NEAR(l->getLineOrigins()[0].y, wantTop, 0.01f);
    }
}

TEST_F(MediaTest, TextChangesRenderLazilyOncePerDraw)
{
    Label* l = Label::createWithSystemFont("1", "", 24);
    Renderer r;
    r.beginFrame();
    l->visit(r, AffineTransform::IDENTITY);
    EXPECT_EQ(l->getRenderCount(), 1u);
    const float narrow = l->getContentSize().width;
    l->setString("12");
    // Several changes between two draws must cost one raster. The count stays at 1 through all
    // three calls, the first visit after them raises it to 2, and the second visit finds nothing
    // to do.
    l->setString("123456");
    l->setString("123456");
    EXPECT_GT(l->getContentSize().width, narrow); // laid out at once
    EXPECT_EQ(l->getRenderCount(), 1u);           // not rasterised yet
    l->visit(r, AffineTransform::IDENTITY);
    l->visit(r, AffineTransform::IDENTITY);
    EXPECT_EQ(l->getRenderCount(), 2u);
    ASSERT_NE(l->getTextTexture(), nullptr);
    EXPECT_NEAR(l->getTextTexture()->getPixelsWide(), l->getContentSize().width, 1.0f);
    // Empty text gives up its texture instead of keeping the old one, so code that reads the
    // texture has to expect null.
    l->setString("");
    l->visit(r, AffineTransform::IDENTITY);
    EXPECT_EQ(l->getTextTexture(), nullptr);
    EXPECT_EQ(l->getContentSize(), Size(0, 0));
}

TEST_F(MediaTest, ShadowAndOutlineAreBakedAroundTheText)
{
    Label* plain = Label::createWithSystemFont("H", "Arial", 40);
    plain->updateContent();
    Texture2D* base = plain->getTextTexture();
    ASSERT_NE(base, nullptr);
    // The thresholds accept only nearly pure, opaque red, so blended edge pixels are not counted.
    // The plain label must have none, otherwise the counts below would prove nothing.
    auto isRed = [](Color4B c) { return c.r > 200 && c.g < 60 && c.b < 60 && c.a > 200; };
    EXPECT_EQ(countPixels(base, isRed), 0);

    Label* outlined = Label::createWithSystemFont("H", "Arial", 40);
    outlined->enableOutline(Color4B(255, 0, 0, 255), 3);
    outlined->updateContent();
    Texture2D* o = outlined->getTextTexture();
    ASSERT_NE(o, nullptr);
    // An outline of 3 adds 3 pixels on each side, 6 in each direction.
    EXPECT_EQ(o->getPixelsWide(), base->getPixelsWide() + 6);
    EXPECT_EQ(o->getPixelsHigh(), base->getPixelsHigh() + 6);
    EXPECT_GT(countPixels(o, isRed), 50);
    EXPECT_EQ(outlined->getContentSize(), plain->getContentSize()); // effects do not move the box

    Label* shadowed = Label::createWithSystemFont("H", "Arial", 40);
    // A negative height moves the shadow down. The texture grows only by the offset, 4 and 4, not
    // on both sides as with the outline.
    shadowed->enableShadow(Color4B(255, 0, 0, 255), Size(4, -4));
    shadowed->updateContent();
    Texture2D* s = shadowed->getTextTexture();
    EXPECT_EQ(s->getPixelsWide(), base->getPixelsWide() + 4);
    EXPECT_EQ(s->getPixelsHigh(), base->getPixelsHigh() + 4);
    // Shadow shows right of the stems and below the bar, never above-left.
    EXPECT_GT(countPixels(s, isRed), 30);
    // Row 0 is the top of the texture. The shadow starts 4 rows below the text, so the first 4
    // rows cannot hold any of it.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < s->getPixelsWide(); ++x)
            EXPECT_FALSE(isRed(s->getPixel(x, y)));
}

TEST_F(MediaTest, BitmapFontParsesGlyphsKerningAndSkipsMissingOnes)
{
    // The page name holds a space, so quotes have to be honoured when a line is split. The bogus
    // id and the garbage line must be skipped without failing the whole parse.
    const std::string fnt = "common lineHeight=20 base=16\npage id=0 file=\"a b.png\"\n"
                            "char id=65 x=1 y=2 width=3 height=4 xoffset=-1 yoffset=5 xadvance=6 page=0\n"
                            "char id=bogus\nkerning first=65 second=66 amount=-2\ngarbage line\n";
    BMFontData d;
    ASSERT_TRUE(parseBMFont(fnt.data(), fnt.size(), d));
    EXPECT_EQ(d.lineHeight, 20);
    EXPECT_EQ(d.pages.at(0), "a b.png");
    ASSERT_NE(d.glyph('A'), nullptr);
    EXPECT_EQ(d.glyph('A')->xoffset, -1);
    EXPECT_EQ(d.glyph('A')->xadvance, 6);
    EXPECT_EQ(d.kerningAmount('A', 'B'), -2);
    // Kerning belongs to an ordered pair, so the reverse order has none.
    EXPECT_EQ(d.kerningAmount('B', 'A'), 0);
    BMFontData none;
    EXPECT_FALSE(parseBMFont("char id=1\n", 10, none)); // no common line, no page

    Label* l = Label::createWithBMFont("Fonts/Digits.fnt", "12");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getContentSize(), Size(17, 16)); // 10 - 3 (kerning) + 10
    Label* gap = Label::createWithBMFont("Fonts/Digits.fnt", "1?2");
    EXPECT_EQ(gap->getContentSize().width, 20); // '?' has no glyph: no space, no kerning pair
    Renderer r;
    r.beginFrame();
    // With the anchor at the bottom left corner and the identity transform, quad positions equal
    // positions inside the label.
    l->setAnchorPoint(Vec2(0, 0));
    l->visit(r, AffineTransform::IDENTITY);
    ASSERT_EQ(r.quadCount(), 2u);
    EXPECT_FLOAT_EQ(r.quads()[0].v[0].pos.x, 1);  // xoffset 1
    EXPECT_FLOAT_EQ(r.quads()[1].v[0].pos.x, 7);  // 10 - 3 + 0
    EXPECT_FLOAT_EQ(r.quads()[0].v[2].pos.y, 14); // top: line top 16 - yoffset 2
    EXPECT_FLOAT_EQ(r.quads()[0].v[0].pos.y, 2);  // 12 high
    // Both glyphs come from one font and are expected to share a single batch.
    EXPECT_EQ(r.batchCount(), 1u);

    EXPECT_EQ(Label::createWithBMFont("Fonts/Missing.fnt", "1"), nullptr);
    EXPECT_EQ(Label::createWithTTF("1", "Fonts/Missing.ttf", 12), nullptr);
}

TEST_F(MediaTest, BitmapFontWrapsAlignsAndDrawsEffectsUnderTheText)
{
    Label* l = Label::createWithBMFont("Fonts/Digits.fnt", "11 2", TextHAlignment::RIGHT, 25);
    // "11" is 20 wide, and adding "2" gives at least 30, more than the limit of 25, so the text
    // breaks at the space. The content size then follows the widest line, 20, and not the limit,
    // with two lines of 16 in height.
    ASSERT_EQ(l->getLines().size(), 2u);
    EXPECT_EQ(l->getContentSize(), Size(20, 32));
    EXPECT_FLOAT_EQ(l->getLineOrigins()[1].x, 10); // "2" is 10 wide, right-aligned in 20
    l->enableOutline(Color4B(255, 0, 0, 255), 2);
    l->enableShadow(Color4B(0, 0, 0, 255), Size(3, -3));
    l->setTextColor(Color4B(0, 255, 0, 255));
    Renderer r;
    r.beginFrame();
    l->visit(r, AffineTransform::IDENTITY);
    // 3 glyphs: a shadow copy, 8 outline copies, then the text.
    ASSERT_EQ(r.quadCount(), 3u * 10);
    EXPECT_EQ(r.quads()[0].v[0].color, Color4B(0, 0, 0, 255));
    EXPECT_EQ(r.quads()[3].v[0].color, Color4B(255, 0, 0, 255));
    EXPECT_EQ(r.quads().back().v[0].color, Color4B(0, 255, 0, 255));
}

TEST_F(MediaTest, TrueTypeFileLabel)
{
    // The name is resolved to a file first, because createWithTTF takes the path of a font file.
    const std::string file = FontCache::systemFontFile("DejaVu Sans");
    Label* l = Label::createWithTTF("Score 100", file, 18, Size::ZERO, TextHAlignment::CENTER);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getFontKind(), Label::FontKind::TTF);
    EXPECT_GT(l->getContentSize().width, 40);
    EXPECT_EQ(l->getStringNumLines(), 1u);
}

TEST_F(MediaTest, FacesOfOneFontFileShareItsBytes)
{
    // A dozen sizes and outlines of one face must not hold a dozen copies of the file.
    const std::string file = FontCache::systemFontFile("DejaVu Sans");
    TtfFace* small = FontCache::getFace(file, 14);
    TtfFace* big = FontCache::getFace(file, 40);
    TtfFace* outlined = FontCache::getFace(file, 40, 2);
    TtfFace* bold = FontCache::getFace(FontCache::systemFontFile("Bold"), 14);
    ASSERT_TRUE(small && big && outlined && bold);
    // Comparing the pointers shows that the faces hold the same buffer and not equal copies. The
    // font handles must still differ, since each belongs to one size.
    EXPECT_EQ(small->bytes.get(), big->bytes.get());
    EXPECT_EQ(small->bytes.get(), outlined->bytes.get());
    EXPECT_NE(small->bytes.get(), bold->bytes.get());
    EXPECT_NE(small->font, big->font);
    // The faces still draw: glyphs are read from the shared bytes.
    EXPECT_GT(big->measure("Wide"), small->measure("Wide") * 2);
}

TEST(TextLayout, Utf8RoundTripAndInvalidBytes)
{
    const std::string s = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    std::u32string d = text::decodeUtf8(s);
    // The ten bytes are sequences of one, two, three and four bytes, so four code points are
    // expected. C3 A9, for example, gives 3 * 64 + 0x29 = 0xE9.
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[1], char32_t(0xE9));
    EXPECT_EQ(d[3], char32_t(0x1F600));
    EXPECT_EQ(text::encodeUtf8(d), s);
    // The literal is split because "\xFFa" would be read as one longer hex escape. The stray FF
    // and the cut-off C3 each become one U+FFFD, and the letter between them survives.
    EXPECT_EQ(text::decodeUtf8("\xFF"
                               "a\xC3"),
              std::u32string({0xFFFD, U'a', 0xFFFD}));
}

TEST_F(MediaTest, TextIsRasterisedAtTheScreenDensity)
{
    Label* l = Label::createWithSystemFont("Hello", "Arial", 30);
    l->updateContent();
    const int w1 = l->getTextTexture()->getPixelsWide();
    const Size box = l->getContentSize();
    // Twice the pixels per design unit: the raster doubles, the box does not move.
    mHarness->GetView()->setFrameSize(2048, 1152);
    mHarness->GetView()->setDesignResolutionSize(1024, 576, ResolutionPolicy::SHOW_ALL);
    Renderer r;
    r.beginFrame();
    l->setAnchorPoint(Vec2(0, 0));
    l->visit(r, AffineTransform::IDENTITY);
    EXPECT_EQ(l->getRenderCount(), 2u);
    EXPECT_NEAR(l->getTextTexture()->getPixelsWide(), 2 * w1, 4);
    EXPECT_EQ(l->getContentSize(), box);
    ASSERT_EQ(r.quadCount(), 1u);
    // The doubled raster is drawn at its old size in design units, so the quad stays about w1
    // wide.
    EXPECT_NEAR(r.quads()[0].v[1].pos.x - r.quads()[0].v[0].pos.x, float(w1), 2.f);
}

TEST_F(MediaTest, SystemFontsPreferAFaceBundledWithTheResources)
{
    const std::string installed = FontCache::systemFontFile("Arial Bold");
    ASSERT_FALSE(installed.empty());
    std::filesystem::create_directories(mRoot + "res/Font");
    std::filesystem::copy_file(installed, mRoot + "res/Font/DejaVuSans-Bold.ttf");
    // The same name was already looked up before the copy was made, so the earlier answer must not
    // be returned again.
    EXPECT_EQ(FontCache::systemFontFile("Arial Bold"), mRoot + "res/Font/DejaVuSans-Bold.ttf");
    EXPECT_NE(FontCache::systemFontFile("Arial"),
              mRoot + "res/Font/DejaVuSans-Bold.ttf"); // regular face: not bundled
    EXPECT_NE(Label::createWithSystemFont("x", "Arial Bold", 10), nullptr);
}
