/*
 * Pairs a texture with a pixel rectangle, retaining the texture for the frame's life and handing
 * the new frame back autoreleased.
 */
#include "engine/render/resources/SpriteFrame.h"

namespace engine {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rectInPixels)
{
    if (!texture) return nullptr;
    auto* f = new SpriteFrame();
    f->mTexture = texture;
    texture->retain();
    f->mRect = rectInPixels;
    f->autorelease();
    return f;
}

SpriteFrame::~SpriteFrame()
{
    if (mTexture) mTexture->release();
}

} // namespace engine
