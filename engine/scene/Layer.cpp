/*
 * Builds nodes sized to the visible area and, for the coloured kind, draws that area as one
 * untextured quad. The fill colour lives in the node's own colour and opacity fields, so parent
 * cascading tints and fades it.
 */
#include "engine/scene/Layer.h"

#include "engine/core/Services.h"
#include "engine/render/backend/Renderer.h"

namespace engine {

Layer::Layer()
{
    mIgnoreAnchorPointForPosition = true;
    mAnchorPoint = Vec2(0.5f, 0.5f);
}

Layer* Layer::create()
{
    auto* layer = new Layer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Layer::init()
{
    setContentSize(services::visibleSize());
    return true;
}

LayerColor* LayerColor::create(const Color4B& color)
{
    Size size = services::visibleSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    // init() is not called on this path; the size comes from the arguments instead.
    auto* layer = new LayerColor();
    layer->setContentSize(Size(width, height));
    // Real and displayed values are set together because no parent has cascaded into the layer
    // yet.
    layer->mRealColor = layer->mDisplayedColor = Color3B(color.r, color.g, color.b);
    layer->mRealOpacity = layer->mDisplayedOpacity = color.a;
    layer->autorelease();
    return layer;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    Quad q;
    const float w = mContentSize.width, h = mContentSize.height;
    const Vec2 corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    Color4B c(mDisplayedColor, mDisplayedOpacity);
    for (int i = 0; i < 4; ++i) {
        // Corners are transformed here, so the renderer receives world positions.
        q.v[i].pos = nodeToWorld.apply(corners[i]);
        q.v[i].color = c;
    }
    renderer.addQuad(nullptr, BlendMode::Alpha, q);
}

} // namespace engine
