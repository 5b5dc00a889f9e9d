/*
 * Draws one region of a texture as up to nine quads, so that a panel can grow without distorting
 * its corners. Creation retains the texture, stores the region and sets the cap insets, which are
 * clamped to that region. Each draw recomputes the slices from the region, the insets and the
 * current content size, so a resize needs no further call. Source rectangles are in texture pixels
 * with y down, destination rectangles in node space with y up.
 */
#include "engine/render/Scale9Sprite.h"

#include <algorithm>

#include "engine/render/resources/SpriteFrameCache.h"
#include "engine/render/resources/TextureCache.h"

namespace engine {

Scale9Sprite::~Scale9Sprite()
{
    if (mTexture) mTexture->release();
}

bool Scale9Sprite::initWithTexture(Texture2D* texture, const Rect& rect, const Rect& capInsets)
{
    mTexture = texture;
    mTexture->retain();
    mRect = rect;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // mRect must be set by now: setCapInsets takes its clamp limits and its default thirds from
    // it.
    setCapInsets(capInsets);
    setContentSize(rect.size);
    return true;
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets)
{
    Texture2D* tex = TextureCache::getInstance()->addImage(file);
    if (!tex) return nullptr;
    // A rect with no width or no height selects the whole image.
    Rect r = rect.size.width > 0 && rect.size.height > 0 ? rect : Rect(Vec2(), tex->getContentSize());
    auto* s = new Scale9Sprite();
    s->initWithTexture(tex, r, capInsets);
    s->autorelease();
    return s;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets)
{
    if (!frame) return nullptr;
    auto* s = new Scale9Sprite();
    s->initWithTexture(frame->getTexture(), frame->getRect(), capInsets);
    s->autorelease();
    return s;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets)
{
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->getNeededSpriteFrame(name), capInsets);
}

void Scale9Sprite::setCapInsets(const Rect& capInsets)
{
    const float w = mRect.size.width, h = mRect.size.height;
    Rect c = capInsets;
    // A centre that is empty along either axis resets both axes to thirds: a 30 by 30 region gets
    // (10, 10, 10, 10).
    if (c.size.width <= 0 || c.size.height <= 0) c = Rect(w / 3, h / 3, w / 3, h / 3);
    // Keep the centre inside the region.
    float x0 = std::clamp(c.getMinX(), 0.f, w), x1 = std::clamp(c.getMaxX(), x0, w);
    float y0 = std::clamp(c.getMinY(), 0.f, h), y1 = std::clamp(c.getMaxY(), y0, h);
    mCapInsets = Rect(x0, y0, x1 - x0, y1 - y0);
}

std::vector<Scale9Sprite::Slice> Scale9Sprite::computeSlices() const
{
    Slice slices[9];
    const int n = computeSlices(slices);
    return std::vector<Slice>(slices, slices + n);
}

int Scale9Sprite::computeSlices(Slice (&out)[9]) const
{
    int n = 0;
    const Size& size = getContentSize();
    if (size.width <= 0 || size.height <= 0) return 0;
    // Source bands, left-to-right and top-to-bottom (pixels within the region).
    const float sx[4] = {0, mCapInsets.getMinX(), mCapInsets.getMaxX(), mRect.size.width};
    const float sy[4] = {0, mCapInsets.getMinY(), mCapInsets.getMaxY(), mRect.size.height};
    // Cap sizes in source pixels, which are also the drawn sizes while the node has room for both.
    // With a 30 wide region and insets from 10 to 20, a node 100 wide gets dx 0, 10, 90, 100; a
    // node 15 wide gets kx 0.75 and dx 0, 7.5, 7.5, 15.
    float left = sx[1], right = sx[3] - sx[2], top = sy[1], bottom = sy[3] - sy[2];
    // Smaller than the caps: shrink the caps in proportion, the centre vanishes.
    float kx = left + right > size.width ? size.width / (left + right) : 1.f;
    float ky = top + bottom > size.height ? size.height / (top + bottom) : 1.f;
    const float dx[4] = {0, left * kx, size.width - right * kx, size.width};
    // Node y runs up: the top band of the image sits at the top of the node.
    const float dy[4] = {size.height, size.height - top * ky, bottom * ky, 0};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            Rect src(mRect.getMinX() + sx[i], mRect.getMinY() + sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]);
            Rect dst(dx[i], dy[j + 1], dx[i + 1] - dx[i], dy[j] - dy[j + 1]);
            // Empty bands are skipped without leaving holes in out, so n can end below nine.
            if (src.size.width <= 0 || src.size.height <= 0 || dst.size.width <= 0 || dst.size.height <= 0)
                continue;
            out[n++] = {dst, src};
        }
    }
    return n;
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    const Color4B color(mDisplayedColor, mDisplayedOpacity);
    // Drawn every frame: the slices stay on the stack.
    Slice slices[9];
    const int n = computeSlices(slices);
    for (int i = 0; i < n; ++i)
        emitTexturedQuad(renderer, mTexture, BlendMode::Alpha, nodeToWorld, slices[i].dst, slices[i].src,
                         color);
}

} // namespace engine
