/*
 * Reading a bone's transform first lets the armature bring it up to date, while changes just store
 * a value and mark the armature dirty, so several edits before a read share one recompute.
 */
#include "engine/skeleton/Bone.h"

#include "engine/skeleton/Armature.h"

namespace skeleton {

Bone::Bone(Armature* armature, const BoneData* data, Bone* parent)
    : mArmature(armature), mData(data), mParent(parent)
{
}

engine::Vec2 Bone::getPosition() const
{
    mArmature->validate();
    return engine::Vec2(mGlobal.tx, mGlobal.ty);
}

const engine::AffineTransform& Bone::getGlobalTransform() const
{
    mArmature->validate();
    return mGlobal;
}

void Bone::setOffset(const Transform& offset)
{
    mOffset = offset;
    mArmature->invalidate();
}

void Bone::setOffset(float x, float y)
{
    // Rotation and scale of the offset stay as set.
    mOffset.x = x;
    mOffset.y = y;
    mArmature->invalidate();
}

void Bone::setVisible(bool visible)
{
    mVisible = visible;
    mArmature->invalidate();
}

} // namespace skeleton
