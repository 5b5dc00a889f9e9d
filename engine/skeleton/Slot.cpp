/*
 * Works out what a slot shows and where, from mDisplayIndex, the current entry's placement and the
 * bone's global transform. An index outside mDisplays means nothing is shown, so it is checked
 * before indexing. The scene node is made on first request, and syncDisplayNode must run again
 * after a pose change for it to follow.
 */
#include "engine/skeleton/Slot.h"

#include <cmath>

#include "engine/scene/Node.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/TransformMath.h"

namespace skeleton {

Slot::Slot(Armature* armature, const SlotData* data, Bone* bone)
    : mArmature(armature), mData(data), mBone(bone), mDisplayIndex(data->displayIndex), mColor(data->color)
{
}

Slot::~Slot()
{
    if (mDisplayNode) mDisplayNode->release();
}

void Slot::setDisplay(ImageDisplay* image)
{
    // The constructor leaves mDisplays empty, so an entry with default placement may be needed
    // before there is anything to fill.
    if (mDisplays.empty()) mDisplays.push_back(DisplayEntry());
    if (mDisplayIndex < 0 || mDisplayIndex >= static_cast<int>(mDisplays.size())) mDisplayIndex = 0;
    mDisplays[static_cast<size_t>(mDisplayIndex)].image = engine::RefPtr<ImageDisplay>(image);
}

ImageDisplay* Slot::getDisplay() const
{
    if (mDisplayIndex < 0 || mDisplayIndex >= static_cast<int>(mDisplays.size())) return nullptr;
    return mDisplays[static_cast<size_t>(mDisplayIndex)].image.get();
}

void Slot::setDisplayIndex(int index)
{
    mDisplayIndex = index;
}

engine::AffineTransform Slot::getDisplayTransform() const
{
    const engine::AffineTransform& bone = mBone->getGlobalTransform();
    if (mDisplayIndex < 0 || mDisplayIndex >= static_cast<int>(mDisplays.size())) return bone;
    return toAffine(mDisplays[static_cast<size_t>(mDisplayIndex)].placement).concat(bone);
}

engine::Node* Slot::getDisplayNode()
{
    if (!mDisplayNode) {
        mDisplayNode = engine::Node::create();
        // This reference is the slot's own, released in the destructor, apart from the one the
        // armature holds on its child.
        mDisplayNode->retain();
        mDisplayNode->setName(mData->name);
        mArmature->addChild(mDisplayNode);
        mArmature->mHasDisplayNodes = true;
        syncDisplayNode();
    }
    return mDisplayNode;
}

void Slot::syncDisplayNode()
{
    if (!mDisplayNode) return;
    // Skeleton space is y down, nodes are y up: flip y, keep the clockwise angle.
    engine::AffineTransform m = getDisplayTransform();
    float sx = std::sqrt(m.a * m.a + m.b * m.b);
    float sy = std::sqrt(m.c * m.c + m.d * m.d);
    // A negative determinant means a mirrored transform, which lengths cannot show. With a = -1
    // and d = 1 the angle is half a turn and sy is -1, which together mirror x.
    if (m.a * m.d - m.b * m.c < 0) sy = -sy;
    mDisplayNode->setPosition(m.tx, -m.ty);
    mDisplayNode->setRotation(std::atan2(m.b, m.a) * 57.29578f);
    mDisplayNode->setScale(sx, sy);
    mDisplayNode->setVisible(mBone->mShown);
}

} // namespace skeleton
