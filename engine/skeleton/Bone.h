#pragma once
// A bone of a built armature: its rest transform, the animation's offset, a
// user offset on top, and the resulting bone-to-armature transform (y down).
#include <string>

#include "engine/core/Geometry.h"
#include "engine/skeleton/SkeletonData.h"

namespace skeleton {

class Armature;

class Bone {
public:
    Bone(Armature* armature, const BoneData* data, Bone* parent);

    const std::string& getName() const { return mData->name; }
    const BoneData& getData() const { return *mData; }
    Bone* getParent() const { return mParent; }

    /// The bone's origin in the armature, y down, with animation and offset applied.
    engine::Vec2 getPosition() const;
    /// Bone-to-armature transform (y down), current as of the last change.
    const engine::AffineTransform& getGlobalTransform() const;

    /// Added to the animated transform (x, y, rotation add; scale multiplies), kept across animations.
    void setOffset(const Transform& offset);
    void setOffset(float x, float y);
    void setOffset(const engine::Vec2& xy) { setOffset(xy.x, xy.y); }
    const Transform& getOffset() const { return mOffset; }

    /// A hidden bone hides its slots and those of every bone under it.
    void setVisible(bool visible);
    bool isVisible() const { return mVisible; }

private:
    friend class Armature;
    friend class Slot;
    Armature* mArmature;
    const BoneData* mData;
    Bone* mParent;
    Transform mOffset;
    Transform mAnimated; ///< the pose's offset this frame
    engine::AffineTransform mGlobal;
    bool mVisible = true;
    bool mShown = true; ///< visible along the whole chain of parents
};

} // namespace skeleton
