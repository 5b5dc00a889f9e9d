#pragma once
// Draws its children only inside a rectangle given in its own coordinates
// (a scissor; under rotation the rectangle's world bounding box is used).
#include "engine/scene/Node.h"

namespace engine {

class ClippingRectangleNode : public Node {
public:
    static ClippingRectangleNode* create();
    static ClippingRectangleNode* create(const Rect& clippingRegion);

    void setClippingRegion(const Rect& region) { mRegion = region; }
    const Rect& getClippingRegion() const { return mRegion; }
    void setClippingEnabled(bool enabled) { mEnabled = enabled; }
    bool isClippingEnabled() const { return mEnabled; }

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

private:
    ClippingRectangleNode() = default;
    Rect mRegion;
    bool mEnabled = true;
};

} // namespace engine
