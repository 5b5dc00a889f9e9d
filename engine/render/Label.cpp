/*
 * Turns a string into placed lines and then into textured quads. Changes to text, box, font size
 * or effects go through relayout, which fills the lists of lines, widths and origins in step and
 * sets the content size; updateContent makes the pixels or glyph quads later, when mDirty is set.
 * TrueType kinds draw one texture with shadow, outline and text already combined, while bitmap
 * fonts draw one quad per glyph and pass. Layout is in design units with y up, and rasterise
 * converts it to canvas pixels with y down.
 */
#include "engine/render/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Services.h"
#include "engine/platform/View.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLayout.h"
#include "engine/render/resources/BMFont.h"
#include "engine/render/resources/FontCache.h"

namespace engine {

namespace {

// Straight-alpha "over" of src (RGBA32) onto dst (RGBA32) at (x, y), src alpha scaled by alphaMul/255.
void compositeOver(SDL_Surface* dst, SDL_Surface* src, int ox, int oy, uint8_t alphaMul)
{
    for (int y = 0; y < src->h; ++y) {
        int dy = oy + y;
        // Rows and columns that fall outside the canvas are skipped, so the offset may be negative
        // or the line may overhang an edge.
        if (dy < 0 || dy >= dst->h) continue;
        const uint8_t* s = static_cast<const uint8_t*>(src->pixels) + y * src->pitch;
        uint8_t* d = static_cast<uint8_t*>(dst->pixels) + dy * dst->pitch;
        for (int x = 0; x < src->w; ++x) {
            int dx = ox + x;
            if (dx < 0 || dx >= dst->w) continue;
            const uint8_t* sp = s + x * 4;
            uint8_t* dp = d + dx * 4;
            // Coverage and layer alpha multiply: a half-covered pixel (128) in a half-transparent
            // colour (128) gives about 0.25.
            float sa = sp[3] * alphaMul / (255.f * 255.f);
            if (sa <= 0) continue;
            // Over a clear pixel, or opaque over anything, the blend below gives the source colour exactly
            // ((c * a) / a rounds back to c): skip its arithmetic, which is most of a label's raster.
            if (dp[3] == 0 || sa >= 1.f) {
                dp[0] = sp[0];
                dp[1] = sp[1];
                dp[2] = sp[2];
                dp[3] = uint8_t(std::lround(sa * 255.f)); // oa is sa over clear, 1 when opaque
                continue;
            }
            float da = dp[3] / 255.f;
            // The colours are not premultiplied, so the weighted sum is divided by the combined
            // alpha. White at 0.5 over black at 0.5 gives oa 0.75 and a channel of 127.5 / 0.75 =
            // 170. oa cannot be zero here, because sa is above zero.
            float oa = sa + da * (1 - sa);
            for (int c = 0; c < 3; ++c)
                dp[c] = uint8_t(std::lround((sp[c] * sa + dp[c] * da * (1 - sa)) / oa));
            dp[3] = uint8_t(std::lround(oa * 255.f));
        }
    }
}

// Gives a new surface that the caller must free, or null for a missing face, empty text or an SDL
// failure. The text is rendered with alpha 255 whatever the colour's own alpha, since
// compositeOver applies that one; passing it here too would count it twice. The conversion gives
// the four-byte RGBA order that compositeOver reads.
SDL_Surface* renderLine(TtfFace* face, const std::string& utf8, const Color4B& color)
{
    if (!face || utf8.empty()) return nullptr;
    SDL_Surface* s =
        TTF_RenderUTF8_Blended(face->font, utf8.c_str(), SDL_Color{color.r, color.g, color.b, 255});
    if (!s) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return rgba;
}

} // namespace

Label::~Label()
{
    if (mTexture) mTexture->release();
}

Label* Label::createWithFace(FontKind kind, const std::string& fontFile, float fontSize, TtfFace* face,
                             const std::string& text, const Size& dimensions, TextHAlignment hAlign,
                             TextVAlignment vAlign)
{
    auto* l = new Label();
    l->mKind = kind;
    l->mFontFile = fontFile;
    l->mFontSize = fontSize;
    l->mFace = face;
    l->mText = text;
    l->mDimensions = dimensions;
    l->mHAlign = hAlign;
    l->mVAlign = vAlign;
    l->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The layout reads the face, text, box and alignment, so those fields must be set before this
    // call.
    l->relayout();
    l->autorelease();
    return l;
}

// The face is not checked for null here, unlike in createWithTTF, so a label is returned in either
// case; without a face it measures as zero and draws nothing. A size of zero or less becomes 12.
// The label keeps the exact size while the cache is asked for a whole one, so 13.5 is stored but a
// face of 14 is loaded.
Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign)
{
    const std::string file = FontCache::systemFontFile(fontName);
    const float size = fontSize > 0 ? fontSize : 12;
    return createWithFace(FontKind::System, file, size, FontCache::getFace(file, int(std::lround(size))),
                          text, dimensions, hAlign, vAlign);
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign)
{
    const float size = fontSize > 0 ? fontSize : 12;
    TtfFace* face = FontCache::getFace(fontFile, int(std::lround(size)));
    if (!face) return nullptr;
    return createWithFace(FontKind::TTF, fontFile, size, face, text, dimensions, hAlign, vAlign);
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlign,
                               float maxLineWidth, const Vec2& imageOffset)
{
    BMFont* font = BMFont::load(fntFile);
    if (!font) return nullptr;
    auto* l = new Label();
    l->mKind = FontKind::BMFont;
    l->mFontFile = fntFile;
    l->mBMFont = font;
    l->mText = text;
    l->mHAlign = hAlign;
    // A negative width becomes 0, which the layout reads as no wrapping.
    l->mMaxLineWidth = std::max(0.f, maxLineWidth);
    l->mImageOffset = imageOffset;
    l->setAnchorPoint(Vec2(0.5f, 0.5f));
    l->relayout();
    l->autorelease();
    return l;
}

// --- setters: each re-lays out at once; pixels wait for the next draw ----------

void Label::setString(const std::string& text)
{
    if (text == mText) return;
    mText = text;
    relayout();
}

void Label::setDimensions(float width, float height)
{
    // Clamping comes before the comparison, so a negative size on a label without a box counts as
    // no change and costs no layout.
    Size d(std::max(0.f, width), std::max(0.f, height));
    if (d == mDimensions) return;
    mDimensions = d;
    relayout();
}

void Label::setMaxLineWidth(float width)
{
    width = std::max(0.f, width);
    if (width == mMaxLineWidth) return;
    mMaxLineWidth = width;
    relayout();
}

void Label::setAlignment(TextHAlignment h)
{
    setAlignment(h, mVAlign);
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v)
{
    if (h == mHAlign && v == mVAlign) return;
    mHAlign = h;
    mVAlign = v;
    relayout();
}

void Label::setTextColor(const Color4B& color)
{
    if (color == mTextColor) return;
    // Colour does not affect line widths or positions, so the layout stays as it is.
    mTextColor = color;
    // Bitmap glyphs are tinted per vertex; TrueType colour is baked into the raster.
    if (mKind != FontKind::BMFont) mDirty = true;
}

void Label::setSystemFontSize(float size)
{
    if (mKind == FontKind::BMFont || size <= 0 || size == mFontSize) return;
    mFontSize = size;
    mFace = FontCache::getFace(mFontFile, int(std::lround(size)));
    // The outline face depends on the font size as well as the outline width, so it has to be
    // replaced together with the main face.
    if (mOutlineWidth > 0)
        mOutlineFace = FontCache::getFace(mFontFile, int(std::lround(size)), mOutlineWidth);
    relayout();
}

void Label::enableShadow(const Color4B& color, const Size& offset, int)
{
    mShadow = true;
    mShadowColor = color;
    mShadowOffset = offset;
    // The shadow does not enter the layout or the content size; the call matters here because
    // relayout marks the content dirty.
    relayout();
}

void Label::enableOutline(const Color4B& color, int width)
{
    mOutlineColor = color;
    mOutlineWidth = std::max(0, std::min(64, width));
    // Cleared first, so that switching the outline off, or using a bitmap font, leaves no face
    // behind; rasterise takes a null outline face to mean no outline. Bitmap fonts go by
    // mOutlineWidth alone.
    mOutlineFace = nullptr;
    if (mOutlineWidth > 0 && mKind != FontKind::BMFont)
        mOutlineFace = FontCache::getFace(mFontFile, int(std::lround(mFontSize)), mOutlineWidth);
    relayout();
}

void Label::disableEffect()
{
    mShadow = false;
    mOutlineWidth = 0;
    mOutlineFace = nullptr;
    relayout();
}

// --- layout -----------------------------------------------------------------

bool Label::layOutOneLine()
{
    // One ASCII line, no wrapping: its only line is the text itself, so the lists keep their storage (a
    // damage number or a counter changes its text every few frames).
    const float wrapWidth = mDimensions.width > 0 ? mDimensions.width : mMaxLineWidth;
    if (wrapWidth > 0 || mText.empty()) return false;
    // Bytes from 0x80 up belong to multi-byte UTF-8 sequences and line breaks need splitting, so
    // both are left to the general path in relayout. The loop runs before any member is written,
    // which keeps a false result free of side effects.
    for (char c : mText)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\n' || c == '\r') return false;
    float width = 0;
    if (mKind == FontKind::BMFont) {
        mLineHeight = mBMFont ? float(mBMFont->data().lineHeight) : 0.f;
        // With ASCII only, each byte is a whole code point, so a plain copy does the work of
        // decoding.
        mScratch.assign(mText.begin(), mText.end());
        width = mBMFont ? mBMFont->measure(mScratch) : 0.f;
    } else {
        mLineHeight = mFace ? float(mFace->lineSkip) : 0.f;
        width = mFace ? mFace->measure(mText) : 0.f;
    }
    mLines.resize(1);
    mLines[0] = mText;
    mLineWidths.resize(1);
    mLineWidths[0] = width;
    // Only sized here; placeLines, which the caller runs next, fills in the value.
    mLineOrigins.resize(1);
    return true;
}

// Rebuilds the lines, their widths and origins, and the content size from the current text and
// font. The one-line shortcut is tried first; otherwise the text is decoded, wrapped and measured
// line by line. The three lists must end up equally long, because placeLines and rasterise index
// them together.
void Label::relayout()
{
    mDirty = true;
    if (layOutOneLine()) {
        // The general path starts its maximum at zero, so the shortcut applies the same floor to a
        // negative measured width.
        placeLines(std::max(0.f, mLineWidths[0]));
        return;
    }
    mLines.clear();
    mLineWidths.clear();
    mLineOrigins.clear();
    // The wrapping code knows nothing of fonts and works on code points, so it gets a measuring
    // function. The TrueType one encodes back to UTF-8, the form its face measures.
    std::function<float(const std::u32string&)> measure;
    if (mKind == FontKind::BMFont) {
        mLineHeight = mBMFont ? float(mBMFont->data().lineHeight) : 0.f;
        measure = [this](const std::u32string& s) { return mBMFont ? mBMFont->measure(s) : 0.f; };
    } else {
        mLineHeight = mFace ? float(mFace->lineSkip) : 0.f;
        measure = [this](const std::u32string& s) {
            return mFace ? mFace->measure(text::encodeUtf8(s)) : 0.f;
        };
    }
    // A box width takes precedence over the maximum line width; if both are zero, the text breaks
    // only where wrapLines breaks it without a width.
    const float wrapWidth = mDimensions.width > 0 ? mDimensions.width : mMaxLineWidth;
    float textWidth = 0;
    // Empty text gives no lines at all, so without a fixed box the content size becomes zero.
    if (!mText.empty()) {
        for (const std::u32string& line : text::wrapLines(text::decodeUtf8(mText), wrapWidth, measure)) {
            float w = measure(line);
            mLines.push_back(text::encodeUtf8(line));
            mLineWidths.push_back(w);
            textWidth = std::max(textWidth, w);
        }
    }
    mLineOrigins.resize(mLines.size());
    placeLines(textWidth);
}

// Places the lines from the top of the box down, with y counted up from its bottom. In a box 100
// high, two lines of 20 centred vertically have top = 30 and origins at y = 70 and 50. Text taller
// than the box is not cut: with a box of 50 and 80 of text at the bottom, top is -30 and the first
// line starts at y = 80, above the box.
void Label::placeLines(float textWidth)
{
    const float textHeight = mLineHeight * float(mLines.size());
    const float boxW = mDimensions.width > 0 ? mDimensions.width : textWidth;
    const float boxH = mDimensions.height > 0 ? mDimensions.height : textHeight;
    float top = 0; // distance of the text block below the box top
    if (mVAlign == TextVAlignment::CENTER)
        top = (boxH - textHeight) * 0.5f;
    else if (mVAlign == TextVAlignment::BOTTOM)
        top = boxH - textHeight;
    for (size_t i = 0; i < mLines.size(); ++i) {
        float x = 0;
        if (mHAlign == TextHAlignment::CENTER)
            x = (boxW - mLineWidths[i]) * 0.5f;
        else if (mHAlign == TextHAlignment::RIGHT)
            x = boxW - mLineWidths[i];
        mLineOrigins[i] = Vec2(std::floor(x + 0.5f), boxH - top - mLineHeight * float(i));
    }
    setContentSize(Size(boxW, boxH));
}

void Label::updateContent()
{
    if (!mDirty) return;
    // Cleared before the work, so text that yields no texture is not tried again on every draw,
    // only after a later change marks it dirty.
    mDirty = false;
    ++mRenderCount;
    if (mKind == FontKind::BMFont)
        buildGlyphQuads();
    else
        rasterise();
}

// The larger of the two view scales is used, so a view scaled by 1.5 and 2 rasterises at 2 pixels
// per unit. The result stays within 0.25 to 4, which bounds the face sizes requested and the
// texture memory.
float Label::rasterScale()
{
    // Text is rasterised at the screen's pixel density so it stays sharp when the
    // design resolution is scaled to the frame.
    View* view = services::view();
    float k = view ? std::max(view->getScaleX(), view->getScaleY()) : 1.f;
    // Written as a negated comparison so that it catches NaN as well as zero and negative scales.
    if (!(k > 0)) k = 1.f;
    return std::min(4.f, std::max(0.25f, k));
}

void Label::rasterise()
{
    // The old texture goes first, so each early return below leaves the label without a texture
    // and not with outdated text.
    if (mTexture) {
        mTexture->release();
        mTexture = nullptr;
    }
    if (!mFace || mLines.empty()) return;
    const float k = rasterScale();
    mRasterScale = k;
    // At scale 1 the layout's own face serves; otherwise one of the scaled size is fetched, for
    // example 18 for a 12-unit font at 1.5.
    TtfFace* face = k == 1.f ? mFace : FontCache::getFace(mFontFile, int(std::lround(mFontSize * k)));
    TtfFace* outlineFace = nullptr;
    if (mOutlineFace) {
        // The scaled outline is at least one pixel wide: a width of 1 at scale 0.25 would round to
        // 0 and vanish.
        outlineFace = k == 1.f ? mOutlineFace
                               : FontCache::getFace(mFontFile, int(std::lround(mFontSize * k)),
                                                    std::max(1, int(std::lround(mOutlineWidth * k))));
    }
    if (!face) return;
    // The same outline in two units: o in design units widens the bounds, oPx in canvas pixels
    // shifts the surfaces.
    const int o = outlineFace ? mOutlineWidth : 0;
    const int oPx = outlineFace ? outlineFace->outline : 0;
    const float dx = mShadow ? mShadowOffset.width : 0.f, dy = mShadow ? mShadowOffset.height : 0.f;
    // At another size hinting changes widths a little: keep each line's alignment
    // point (left, centre or right) where the layout put it.
    const float align = mHAlign == TextHAlignment::LEFT     ? 0.f
                        : mHAlign == TextHAlignment::CENTER ? 0.5f
                                                            : 1.f;
    std::vector<float> lefts(mLines.size()), widths(mLines.size());
    for (size_t i = 0; i < mLines.size(); ++i) {
        widths[i] = k == 1.f ? mLineWidths[i] : face->measure(mLines[i]) / k;
        // If a centred line was laid out 100 wide and now measures 98, its left edge moves right
        // by 1 and its centre stays put. Left alignment moves nothing, and right alignment moves
        // the full difference.
        lefts[i] = mLineOrigins[i].x + (mLineWidths[i] - widths[i]) * align;
    }
    // Bounds of all lines in node space, grown by the effects.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (size_t i = 0; i < mLines.size(); ++i) {
        minX = std::min(minX, lefts[i]);
        maxX = std::max(maxX, lefts[i] + widths[i]);
        maxY = std::max(maxY, mLineOrigins[i].y);
        minY = std::min(minY, mLineOrigins[i].y - mLineHeight);
    }
    // The shadow widens only the side it falls on. An offset of (2, -2) adds 2 at the right and 2
    // at the bottom, and nothing at the left or top.
    minX -= o + std::max(0.f, -dx);
    maxX += o + std::max(0.f, dx);
    maxY += o + std::max(0.f, dy);
    // The scaled face may have a taller line than the layout assumed; the extra height is added at
    // the bottom so the last line is not cut off.
    minY -= o + std::max(0.f, -dy) + std::max(0.f, float(face->lineSkip) / k - mLineHeight);
    minX = std::floor(minX);
    maxY = std::ceil(maxY);
    const int w = int(std::ceil((maxX - minX) * k)), h = int(std::ceil((maxY - minY) * k));
    // An empty canvas, or one over 8192 pixels on a side, is not made, and the label then has no
    // texture to draw.
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!canvas) return;
    SDL_FillRect(canvas, nullptr, 0);
    const int sdx = int(std::lround(dx * k)), sdy = int(std::lround(dy * k));
    for (size_t i = 0; i < mLines.size(); ++i) {
        if (mLines[i].empty()) continue;
        const int cx = int(std::lround((lefts[i] - minX) * k));
        // Canvas rows run downwards, so the distance is taken from the top bound: with maxY 22, a
        // line top at 20 and scale 2, the line starts at row 4.
        const int cy = int(std::lround((maxY - mLineOrigins[i].y) * k));
        if (mShadow) {
            // With an outline on, the shadow is cast from the outlined shape, so it matches the
            // full silhouette. The layers go shadow, outline, text, each covering the one before.
            TtfFace* shadowFace = outlineFace ? outlineFace : face;
            if (SDL_Surface* s = renderLine(shadowFace, mLines[i], mShadowColor)) {
                // The vertical offset is subtracted because it is given y up while rows count
                // down. An outlined surface has a border of oPx around the letters; shifting by it
                // keeps them in register with the plain text.
                compositeOver(canvas, s, cx + sdx - oPx, cy - sdy - oPx, mShadowColor.a);
                SDL_FreeSurface(s);
            }
        }
        if (outlineFace) {
            if (SDL_Surface* s = renderLine(outlineFace, mLines[i], mOutlineColor)) {
                compositeOver(canvas, s, cx - oPx, cy - oPx, mOutlineColor.a);
                SDL_FreeSurface(s);
            }
        }
        if (SDL_Surface* s = renderLine(face, mLines[i], mTextColor)) {
            compositeOver(canvas, s, cx, cy, mTextColor.a);
            SDL_FreeSurface(s);
        }
    }
    mTexture = Texture2D::createWithSurface(canvas);
    // The label keeps its own reference, which the next raster or the destructor gives back.
    if (mTexture) mTexture->retain();
    // The size comes from the whole pixel counts and not from the bounds, so the texture is not
    // stretched: 10.3 units at scale 2 take 21 pixels and are drawn 10.5 wide.
    mTextureRect = Rect(minX, minY, float(w) / k, float(h) / k);
}

// Walks each line with a pen that starts at the line's left edge and turns its characters into
// quads in node space. Colours and effects are left to draw, which is why a new text colour needs
// no rebuild for bitmap fonts.
void Label::buildGlyphQuads()
{
    mGlyphs.clear();
    if (!mBMFont) return;
    const BMFontData& d = mBMFont->data();
    for (size_t i = 0; i < mLines.size(); ++i) {
        float pen = mLineOrigins[i].x + mImageOffset.x;
        const float top = mLineOrigins[i].y + mImageOffset.y;
        uint32_t prev = 0;
        text::decodeUtf8(mLines[i], mScratch);
        for (char32_t cp : mScratch) {
            if (prev) pen += float(d.kerningAmount(prev, cp));
            prev = cp;
            const BMGlyph* g = d.glyph(cp);
            if (!g) continue; // missing glyphs take no space
            Texture2D* page = mBMFont->page(g->page);
            // A glyph without area, such as a space, or without a page makes no quad but still
            // advances the pen below.
            if (page && g->width > 0 && g->height > 0) {
                // The glyph's yoffset counts down from the line top, while the rectangle's origin
                // is its lower edge: top 40, yoffset 5 and height 20 give y = 15.
                Rect dst(pen + float(g->xoffset), top - float(g->yoffset) - float(g->height), float(g->width),
                         float(g->height));
                mGlyphs.push_back(
                    {page, dst, Rect(float(g->x), float(g->y), float(g->width), float(g->height))});
            }
            pen += float(g->xadvance);
        }
    }
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    // A change of screen density reaches the label through no setter, so it is detected here by
    // comparing scales. Bitmap quads do not depend on the density.
    if (mKind != FontKind::BMFont && mTexture && rasterScale() != mRasterScale) mDirty = true;
    updateContent();
    const uint8_t opacity = mDisplayedOpacity;
    if (mKind != FontKind::BMFont) {
        if (!mTexture) return;
        // The text colour is already in the pixels; the vertex colour adds only the node's
        // displayed colour and opacity.
        emitTexturedQuad(renderer, mTexture, BlendMode::Alpha, nodeToWorld, mTextureRect,
                         Rect(Vec2(), mTexture->getContentSize()), Color4B(mDisplayedColor, opacity));
        return;
    }
    // Multiplies channels as fractions of 255, rounding down: 200 under 128 gives 100, and 255
    // leaves a channel unchanged.
    auto tint = [&](const Color4B& c) {
        return Color4B(uint8_t(c.r * mDisplayedColor.r / 255), uint8_t(c.g * mDisplayedColor.g / 255),
                       uint8_t(c.b * mDisplayedColor.b / 255), uint8_t(c.a * opacity / 255));
    };
    if (mShadow) {
        const Color4B sc(mShadowColor.r, mShadowColor.g, mShadowColor.b,
                         uint8_t(mShadowColor.a * opacity / 255));
        for (const GlyphQuad& g : mGlyphs) {
            Rect d = g.dst;
            d.origin += Vec2(mShadowOffset.width, mShadowOffset.height);
            emitTexturedQuad(renderer, g.page, BlendMode::Alpha, nodeToWorld, d, g.src, sc);
        }
    }
    if (mOutlineWidth > 0) {
        // Eight offset copies in the outline colour approximate a stroke.
        const Color4B oc(mOutlineColor.r, mOutlineColor.g, mOutlineColor.b,
                         uint8_t(mOutlineColor.a * opacity / 255));
        const float w = float(mOutlineWidth);
        const Vec2 offsets[8] = {{-w, 0}, {w, 0}, {0, -w}, {0, w}, {-w, -w}, {w, -w}, {-w, w}, {w, w}};
        // The outline copies of all glyphs are emitted before the text pass, so one letter's
        // outline cannot cover its neighbour's face.
        for (const Vec2& off : offsets)
            for (const GlyphQuad& g : mGlyphs) {
                Rect d = g.dst;
                d.origin += off;
                emitTexturedQuad(renderer, g.page, BlendMode::Alpha, nodeToWorld, d, g.src, oc);
            }
    }
    const Color4B tc = tint(mTextColor);
    for (const GlyphQuad& g : mGlyphs)
        emitTexturedQuad(renderer, g.page, BlendMode::Alpha, nodeToWorld, g.dst, g.src, tc);
}

} // namespace engine
