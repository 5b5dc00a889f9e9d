/*
 * Pairs one retain of a non-null texture at creation with one release in the destructor; the
 * display is returned autoreleased, so a caller that keeps it must retain it.
 */
#include "engine/skeleton/ImageDisplay.h"

#include "engine/render/resources/Texture2D.h"

namespace skeleton {

ImageDisplay* ImageDisplay::create(const std::string& name, engine::Texture2D* texture,
                                   const engine::Rect& region, const engine::Vec2& pivot)
{
    auto* d = new ImageDisplay();
    d->mName = name;
    d->mTexture = texture;
    if (texture) texture->retain();
    d->mRegion = region;
    d->mPivot = pivot;
    d->autorelease();
    return d;
}

ImageDisplay::~ImageDisplay()
{
    if (mTexture) mTexture->release();
}

} // namespace skeleton
