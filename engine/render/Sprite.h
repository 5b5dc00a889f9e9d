#pragma once
// A textured rectangle: a region of a texture (pixels, y down from the
// image's top-left) drawn as one quad of the region's size. With a repeat
// wrap the region may run past the image; the texture then tiles.
#include <string>

#include "engine/render/backend/Renderer.h"
#include "engine/render/resources/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite : public Node {
public:
    /// Whole image; null when the image cannot be loaded.
    static Sprite* create(const std::string& file);
    /// A region of the image (pixels, y down); null when the image cannot be loaded.
    static Sprite* create(const std::string& file, const Rect& rect);
    /// A frame already registered with the frame cache; null when unknown.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    /// An untextured white rectangle (tinted with the node colour).
    static Sprite* createSolid(const Size& size);
    ~Sprite() override;

    /// Retains the texture; the region becomes the whole texture.
    void setTexture(Texture2D* texture);
    bool setTexture(const std::string& file);
    Texture2D* getTexture() const { return mTexture; }
    /// Sets the region and the content size to the region's size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return mRect; }
    void setSpriteFrame(SpriteFrame* frame);
    /// False (and no change) when the name is unknown.
    bool setSpriteFrame(const std::string& name);
    void setFlippedX(bool flipped) { mFlippedX = flipped; }
    void setFlippedY(bool flipped) { mFlippedY = flipped; }
    bool isFlippedX() const { return mFlippedX; }
    bool isFlippedY() const { return mFlippedY; }
    void setBlendMode(BlendMode mode) { mBlend = mode; }
    BlendMode getBlendMode() const { return mBlend; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    Sprite() = default;
    bool initWithTexture(Texture2D* texture, const Rect& rect);
    Color4B vertexColor() const { return Color4B(mDisplayedColor, mDisplayedOpacity); }

    Texture2D* mTexture = nullptr; ///< retained
    Rect mRect;
    bool mFlippedX = false, mFlippedY = false;
    BlendMode mBlend = BlendMode::Alpha;
};

/// Adds one quad mapping the node rectangle `dst` to the texture region `src` (pixels, y down);
/// the part of `src` outside the image is cropped away (with the matching part of `dst`).
void emitTexturedQuad(Renderer& renderer, Texture2D* texture, BlendMode blend, const AffineTransform& toWorld,
                      const Rect& dst, const Rect& src, const Color4B& color, bool flipX = false,
                      bool flipY = false);

} // namespace engine
