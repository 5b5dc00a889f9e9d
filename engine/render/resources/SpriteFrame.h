#pragma once
// A named region of a texture: rect in texture pixels, y down from the top-left.
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/resources/Texture2D.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    /// Retains the texture; null when the texture is null.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rectInPixels);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return mTexture; }
    const Rect& getRect() const { return mRect; }
    Size getOriginalSize() const { return mRect.size; }

private:
    SpriteFrame() = default;
    Texture2D* mTexture = nullptr;
    Rect mRect;
};

} // namespace engine
