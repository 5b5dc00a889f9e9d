#pragma once
// An image a slot can show: a region of a texture and the point of it that
// sits on the slot's origin. Shared and immutable once made.
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {
class Texture2D;
}

namespace skeleton {

class ImageDisplay : public engine::Ref {
public:
    /// texture may be null (the image could not be loaded): the region still
    /// counts for bounds but nothing is drawn. The texture is retained.
    static ImageDisplay* create(const std::string& name, engine::Texture2D* texture,
                                const engine::Rect& region, const engine::Vec2& pivot);
    ~ImageDisplay() override;

    const std::string& getName() const { return mName; }
    engine::Texture2D* getTexture() const { return mTexture; }
    /// Region in texture pixels, y down from the top.
    const engine::Rect& getRegion() const { return mRegion; }
    /// From the region's top-left, in pixels, y down.
    const engine::Vec2& getPivot() const { return mPivot; }

private:
    ImageDisplay() = default;
    std::string mName;
    engine::Texture2D* mTexture = nullptr;
    engine::Rect mRegion;
    engine::Vec2 mPivot;
};

} // namespace skeleton
