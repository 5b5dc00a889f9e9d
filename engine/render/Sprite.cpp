/*
 * Builds sprites from textures, files or cached frames and turns their texture region into quads
 * for the renderer. The create functions meet in createWithTexture, apart from createSolid, which
 * leaves the texture null. Setting the region also sets the content size, and draw stretches the
 * region over whatever content size is current. emitTexturedQuad maps pixels to texture
 * coordinates and crops to the image; draw calls it once, or once per tile for a repeating
 * texture.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/render/resources/SpriteFrameCache.h"
#include "engine/render/resources/TextureCache.h"

namespace engine {

void emitTexturedQuad(Renderer& renderer, Texture2D* texture, BlendMode blend, const AffineTransform& toWorld,
                      const Rect& dstIn, const Rect& srcIn, const Color4B& color, bool flipX, bool flipY)
{
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    Rect dst = dstIn;
    Rect src = srcIn;
    if (texture) {
        const float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
        // Backends disagree on coordinates outside the image (clamp, or draw nothing):
        // crop to the image so every backend shows the same part.
        const float cx0 = std::max(src.getMinX(), 0.f), cx1 = std::min(src.getMaxX(), tw);
        const float cy0 = std::max(src.getMinY(), 0.f), cy1 = std::min(src.getMaxY(), th);
        if (cx1 <= cx0 || cy1 <= cy0 || src.size.width <= 0 || src.size.height <= 0) return;
        if (cx0 != src.getMinX() || cx1 != src.getMaxX() || cy0 != src.getMinY() || cy1 != src.getMaxY()) {
            // Fractions of the region that survive the crop. A region from -10 to 30 on a 30 pixel
            // wide image keeps 0.25 to 1, so an 80 wide dst shrinks to 20 to 80. Flipped, the
            // missing part lies on the other side: 0 to 0.75, which is 0 to 60.
            float fx0 = (cx0 - src.getMinX()) / src.size.width, fx1 = (cx1 - src.getMinX()) / src.size.width;
            float fy0 = (cy0 - src.getMinY()) / src.size.height,
                  fy1 = (cy1 - src.getMinY()) / src.size.height;
            if (flipX) {
                float t = fx0;
                fx0 = 1 - fx1;
                fx1 = 1 - t;
            }
            if (flipY) {
                float t = fy0;
                fy0 = 1 - fy1;
                fy1 = 1 - t;
            }
            // fy runs down from the top of the region while node y runs up, so the quad is
            // measured from the top edge of dst.
            const float top = dst.getMaxY();
            dst = Rect(dstIn.getMinX() + fx0 * dstIn.size.width, top - fy1 * dstIn.size.height,
                       (fx1 - fx0) * dstIn.size.width, (fy1 - fy0) * dstIn.size.height);
            src = Rect(cx0, cy0, cx1 - cx0, cy1 - cy0);
        }
        u0 = src.getMinX() / tw;
        u1 = src.getMaxX() / tw;
        v0 = src.getMinY() / th; // top of the region
        v1 = src.getMaxY() / th;
    }
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    Quad q;
    // Corners go bottom-left, bottom-right, top-right, top-left. v0 is the top of the region, so
    // the bottom corners take v1.
    const Vec2 corners[4] = {{dst.getMinX(), dst.getMinY()},
                             {dst.getMaxX(), dst.getMinY()},
                             {dst.getMaxX(), dst.getMaxY()},
                             {dst.getMinX(), dst.getMaxY()}};
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v1, v1, v0, v0};
    for (int i = 0; i < 4; ++i) {
        q.v[i].pos = toWorld.apply(corners[i]);
        q.v[i].color = color;
        q.v[i].u = us[i];
        q.v[i].v = vs[i];
    }
    renderer.addQuad(texture, blend, q);
}

Sprite::~Sprite()
{
    if (mTexture) mTexture->release();
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect)
{
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The order matters: setTexture resets the region to the whole texture, and rect must replace
    // that.
    setTexture(texture);
    setTextureRect(rect);
    return true;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect)
{
    if (!texture) return nullptr;
    auto* s = new Sprite();
    s->initWithTexture(texture, rect);
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

Sprite* Sprite::create(const std::string& file)
{
    return createWithTexture(TextureCache::getInstance()->addImage(file));
}

Sprite* Sprite::create(const std::string& file, const Rect& rect)
{
    Texture2D* tex = TextureCache::getInstance()->addImage(file);
    return tex ? createWithTexture(tex, rect) : nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    return frame ? createWithTexture(frame->getTexture(), frame->getRect()) : nullptr;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name)
{
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->getNeededSpriteFrame(name));
}

Sprite* Sprite::createSolid(const Size& size)
{
    auto* s = new Sprite();
    s->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Without a texture only the size of the region counts: draw needs it non-empty and fills the
    // content size set from it.
    s->setTextureRect(Rect(Vec2(), size));
    s->autorelease();
    return s;
}

// Passing the texture already held returns early and keeps the current region. Null leaves region
// and size as they were, so the sprite draws as a plain coloured rectangle.
void Sprite::setTexture(Texture2D* texture)
{
    if (texture == mTexture) return;
    if (texture) texture->retain();
    if (mTexture) mTexture->release();
    mTexture = texture;
    if (mTexture) setTextureRect(Rect(Vec2(), mTexture->getContentSize()));
}

bool Sprite::setTexture(const std::string& file)
{
    Texture2D* tex = TextureCache::getInstance()->addImage(file);
    if (!tex) return false;
    setTexture(tex);
    return true;
}

void Sprite::setTextureRect(const Rect& rect)
{
    mRect = rect;
    setContentSize(rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame)
{
    if (!frame) return;
    // Texture first, since changing it would overwrite the frame's region.
    setTexture(frame->getTexture());
    setTextureRect(frame->getRect());
}

bool Sprite::setSpriteFrame(const std::string& name)
{
    SpriteFrame* f = SpriteFrameCache::getInstance()->getNeededSpriteFrame(name);
    if (!f) return false;
    setSpriteFrame(f);
    return true;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    const Size& cs = getContentSize();
    // This also keeps the scale factors below from dividing by a zero region size.
    if (cs.width <= 0 || cs.height <= 0 || mRect.size.width <= 0 || mRect.size.height <= 0) return;
    const Rect dst(Vec2(), cs);
    const Color4B color = vertexColor();
    if (!mTexture || !mTexture->isRepeat()) {
        emitTexturedQuad(renderer, mTexture, mBlend, nodeToWorld, dst, mRect, color, mFlippedX, mFlippedY);
        return;
    }
    // Repeat wrap: one quad per texture period so any backend can draw it without
    // sampler wrapping. The cap bounds the work for absurd regions.
    const float tw = float(mTexture->getPixelsWide()), th = float(mTexture->getPixelsHigh());
    const bool wrapX = mTexture->getTexParameters().wrapS == TextureWrap::Repeat;
    const bool wrapY = mTexture->getTexParameters().wrapT == TextureWrap::Repeat;
    const float kx = dst.size.width / mRect.size.width, ky = dst.size.height / mRect.size.height;
    const float sx0 = mRect.getMinX(), sx1 = mRect.getMaxX(), sy0 = mRect.getMinY(), sy1 = mRect.getMaxY();
    int tiles = 0;
    for (float y = sy0; y < sy1 && tiles < 4096;) {
        // End of the texture period that contains y. The same along x, for a 64 wide image and a
        // region from -16 to 80, gives the pieces -16 to 0, 0 to 64 and 64 to 80.
        float yEnd = wrapY ? std::min(sy1, (std::floor(y / th) + 1) * th) : sy1;
        // At large coordinates rounding can put the next boundary at or before y; taking the whole
        // rest keeps the loop moving.
        if (yEnd <= y) yEnd = sy1;
        // tiles counts across rows, so the cap holds for the whole sprite and what lies past it is
        // not drawn.
        for (float x = sx0; x < sx1 && tiles < 4096; ++tiles) {
            float xEnd = wrapX ? std::min(sx1, (std::floor(x / tw) + 1) * tw) : sx1;
            if (xEnd <= x) xEnd = sx1;
            // Shifts the piece into the image: x = -16 with tw = 64 gives ox = -64 and a source
            // from 48 to 64. On an axis without wrap the piece spans the whole region and
            // emitTexturedQuad crops it.
            float ox = wrapX ? std::floor(x / tw) * tw : 0.f;
            float oy = wrapY ? std::floor(y / th) * th : 0.f;
            Rect src(x - ox, y - oy, xEnd - x, yEnd - y);
            // Node x grows with the source x; node y grows opposite to the source y.
            float dx0 = (x - sx0) * kx, dx1 = (xEnd - sx0) * kx;
            float dyTop = dst.size.height - (y - sy0) * ky, dyBottom = dst.size.height - (yEnd - sy0) * ky;
            // Mirrors the tile's place within the sprite, while the flip flags passed below mirror
            // its picture. In a width of 100, 0 to 30 becomes 100 to 70, and the swap restores 70
            // to 100 so that the width stays positive.
            if (mFlippedX) {
                dx0 = dst.size.width - dx0;
                dx1 = dst.size.width - dx1;
                std::swap(dx0, dx1);
            }
            if (mFlippedY) {
                dyTop = dst.size.height - dyTop;
                dyBottom = dst.size.height - dyBottom;
                std::swap(dyTop, dyBottom);
            }
            Rect d(dx0, dyBottom, dx1 - dx0, dyTop - dyBottom);
            emitTexturedQuad(renderer, mTexture, mBlend, nodeToWorld, d, src, color, mFlippedX, mFlippedY);
            x = xEnd;
        }
        y = yEnd;
    }
}

} // namespace engine
