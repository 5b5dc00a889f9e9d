#pragma once
// Text in one of three kinds of font: a system font (mapped to an installed
// or bundled TrueType face), a TrueType file, or a bitmap font (.fnt text
// description with page images). Text, box and effects are laid out as soon
// as they change (so the content size is right at once); TrueType text is
// rasterised into a texture only when the label is next drawn.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/backend/Renderer.h"
#include "engine/render/resources/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

enum class TextHAlignment : uint8_t { LEFT, CENTER, RIGHT };
enum class TextVAlignment : uint8_t { TOP, CENTER, BOTTOM };

class BMFont;
struct TtfFace;

class Label : public Node {
public:
    enum class FontKind : uint8_t { System, TTF, BMFont };

    /// fontName: a family name ("Arial", "" ...) or a .ttf file. Never null: unknown names use the default
    /// face.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlign = TextHAlignment::LEFT,
                                       TextVAlignment vAlign = TextVAlignment::TOP);
    /// Null when the font file cannot be read.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlign = TextHAlignment::LEFT,
                                TextVAlignment vAlign = TextVAlignment::TOP);
    /// Null when the description or its pages cannot be read. maxLineWidth 0: no wrapping.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlign = TextHAlignment::LEFT, float maxLineWidth = 0,
                                   const Vec2& imageOffset = Vec2::ZERO);
    ~Label() override;

    void setString(const std::string& text);
    const std::string& getString() const { return mText; }
    /// A fixed box; width 0 means no wrapping, height 0 means as tall as the text.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return mDimensions; }
    void setWidth(float width) { setDimensions(width, mDimensions.height); }
    /// Wrapping width when no box is set (bitmap fonts use it).
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return mMaxLineWidth; }
    void setAlignment(TextHAlignment h);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, mVAlign); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(mHAlign, v); }
    TextHAlignment getHorizontalAlignment() const { return mHAlign; }
    TextVAlignment getVerticalAlignment() const { return mVAlign; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return mTextColor; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return mFontSize; }

    /// Hard shadow (no blur) offset in design units, y up.
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 128), const Size& offset = Size(2, -2),
                      int blur = 0);
    /// Outline of `width` design units around each glyph; width <= 0 turns it off.
    void enableOutline(const Color4B& color, int width = 1);
    void disableEffect();
    bool isShadowEnabled() const { return mShadow; }
    bool isOutlineEnabled() const { return mOutlineWidth > 0; }
    int getOutlineSize() const { return mOutlineWidth; }
    const Color4B& getShadowColor() const { return mShadowColor; }
    const Size& getShadowOffset() const { return mShadowOffset; }
    const Color4B& getOutlineColor() const { return mOutlineColor; }

    FontKind getFontKind() const { return mKind; }
    /// Lines after wrapping, in UTF-8.
    const std::vector<std::string>& getLines() const { return mLines; }
    size_t getStringNumLines() const { return mLines.size(); }
    /// Where each line starts (node space, x of its left edge, y of its baseline box top).
    const std::vector<Vec2>& getLineOrigins() const { return mLineOrigins; }
    /// Times the text was rasterised (TrueType) or its glyph quads rebuilt (bitmap).
    unsigned getRenderCount() const { return mRenderCount; }
    /// Rasterises now if needed (normally done when drawn).
    void updateContent();
    /// The rasterised text (TrueType kinds); null before the first draw or for bitmap fonts.
    Texture2D* getTextTexture() const { return mTexture; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    Label() = default;
    /// Shared by the system-font and TrueType creators; face may be null (nothing drawn).
    static Label* createWithFace(FontKind kind, const std::string& fontFile, float fontSize, TtfFace* face,
                                 const std::string& text, const Size& dimensions, TextHAlignment hAlign,
                                 TextVAlignment vAlign);
    void relayout();
    /// The layout of text that is one ASCII line without wrapping, into the lists' own storage; false
    /// (nothing done) for any other text.
    bool layOutOneLine();
    /// Line origins and the content size from the lines and their widths.
    void placeLines(float textWidth);
    void rasterise();
    static float rasterScale();
    void buildGlyphQuads();

    FontKind mKind = FontKind::System;
    std::string mText, mFontFile;
    float mFontSize = 12;
    Size mDimensions;
    float mMaxLineWidth = 0;
    Vec2 mImageOffset;
    TextHAlignment mHAlign = TextHAlignment::LEFT;
    TextVAlignment mVAlign = TextVAlignment::TOP;
    Color4B mTextColor = Color4B::WHITE;
    bool mShadow = false;
    Color4B mShadowColor = Color4B(0, 0, 0, 128);
    Size mShadowOffset;
    int mOutlineWidth = 0;
    Color4B mOutlineColor = Color4B::BLACK;

    TtfFace* mFace = nullptr; ///< shared, owned by the font cache
    TtfFace* mOutlineFace = nullptr;
    BMFont* mBMFont = nullptr; ///< shared, owned by the bitmap-font cache

    std::vector<std::string> mLines;
    std::vector<float> mLineWidths;
    std::vector<Vec2> mLineOrigins; ///< node space: left x, top y of each line
    std::u32string mScratch;        ///< the text as code points, for measuring a bitmap font's line
    float mLineHeight = 0;
    bool mDirty = true;
    unsigned mRenderCount = 0;

    Texture2D* mTexture = nullptr; ///< retained; TrueType raster
    Rect mTextureRect;             ///< where the raster sits in node space
    float mRasterScale = 1;        ///< pixels per design unit of the raster

    struct GlyphQuad {
        Texture2D* page;
        Rect dst, src;
    };
    std::vector<GlyphQuad> mGlyphs; ///< bitmap fonts, node space
};

} // namespace engine
