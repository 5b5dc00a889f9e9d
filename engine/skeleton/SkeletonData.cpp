/*
 * Finds parsed parts by exact name with linear scans in which the first match wins. Bones and
 * slots come back as indices, because timelines and child bones refer to them by position.
 */
#include "engine/skeleton/SkeletonData.h"

namespace skeleton {

int ArmatureData::findBone(const std::string& boneName) const
{
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName) return static_cast<int>(i);
    return -1;
}

int ArmatureData::findSlot(const std::string& slotName) const
{
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == slotName) return static_cast<int>(i);
    return -1;
}

// The pointer leads into the animations vector, so adding an animation may invalidate it. The XML
// reader only tests it for null, to skip repeated names.
const AnimationData* ArmatureData::findAnimation(const std::string& animationName) const
{
    for (const AnimationData& a : animations)
        if (a.name == animationName) return &a;
    return nullptr;
}

const ArmatureData* SkeletonData::findArmature(const std::string& armatureName) const
{
    for (const ArmatureData& a : armatures)
        if (a.name == armatureName) return &a;
    return nullptr;
}

const SubTextureData* TextureAtlasData::findSubTexture(const std::string& subName) const
{
    for (const SubTextureData& s : subTextures)
        if (s.name == subName) return &s;
    return nullptr;
}

} // namespace skeleton
