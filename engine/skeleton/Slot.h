#pragma once
// A slot of a built armature: which of its displays shows, in what colour, on
// which bone. A display's image can be replaced at run time, and the slot can
// lend a scene node that follows it, for effects attached to the slot.
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/skeleton/ImageDisplay.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {
class Node;
}

namespace skeleton {

class Armature;
class Bone;

class Slot {
public:
    Slot(Armature* armature, const SlotData* data, Bone* bone);
    ~Slot();
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    const std::string& getName() const { return mData->name; }
    const SlotData& getData() const { return *mData; }
    Bone* getBone() const { return mBone; }

    /// Replaces the image of the display showing now (or of the first one when none
    /// shows); it keeps that display's placement. Retained; null empties that display.
    void setDisplay(ImageDisplay* image);
    /// The image showing now, or null.
    ImageDisplay* getDisplay() const;
    /// -1 or out of range shows nothing. An animation with keys for this slot overrides it.
    void setDisplayIndex(int index);
    int getDisplayIndex() const { return mDisplayIndex; }
    size_t getDisplayCount() const { return mDisplays.size(); }
    const ColorTransform& getColor() const { return mColor; }

    /// Display-to-armature transform (y down) of the display showing now.
    engine::AffineTransform getDisplayTransform() const;
    /// A child node of the armature that follows this slot (made on first call, y up like
    /// any node); whatever is added to it moves with the slot and is drawn above the armature.
    engine::Node* getDisplayNode();

private:
    friend class Armature;
    struct DisplayEntry {
        engine::RefPtr<ImageDisplay> image;
        Transform placement;
    };
    void syncDisplayNode();

    Armature* mArmature;
    const SlotData* mData;
    Bone* mBone;
    std::vector<DisplayEntry> mDisplays;
    int mDisplayIndex = 0;
    ColorTransform mColor;
    engine::Node* mDisplayNode = nullptr; ///< retained
};

} // namespace skeleton
