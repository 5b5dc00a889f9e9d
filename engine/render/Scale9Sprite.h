#pragma once
// Nine-slice sprite: the corners keep their size, the edges stretch along one
// axis and the centre along both, to fill the preferred size.
#include <string>

#include "engine/render/Sprite.h"

namespace engine {

class Scale9Sprite : public Node {
public:
    /// rect: the region of the image used (pixels, y down); capInsets: the stretchable
    /// centre inside that region (relative to its top-left). A zero capInsets means the middle third.
    static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    ~Scale9Sprite() override;

    /// Sets the drawn size (the content size).
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return mCapInsets; }
    Texture2D* getTexture() const { return mTexture; }
    const Rect& getTextureRect() const { return mRect; }

    /// The nine (or fewer, when a band is empty) node-space rectangles and their texture regions.
    struct Slice {
        Rect dst, src;
    };
    std::vector<Slice> computeSlices() const;
    /// The same into out; returns how many were written.
    int computeSlices(Slice (&out)[9]) const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    Scale9Sprite() = default;
    bool initWithTexture(Texture2D* texture, const Rect& rect, const Rect& capInsets);
    Texture2D* mTexture = nullptr; ///< retained
    Rect mRect;
    Rect mCapInsets;
};

} // namespace engine
