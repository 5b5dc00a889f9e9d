#pragma once
// The parsed, immutable form of skeleton.xml and texture.xml. Armatures built
// from it share it; nothing here changes after loading. Coordinates are y down,
// rotations clockwise degrees, times in seconds (converted from frames on load).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Texture2D;
}

namespace skeleton {

/// A local transform: translation, clockwise rotation in degrees, scale.
struct Transform {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

/// Straight-alpha colour multiplier, each channel 0..1.
struct ColorTransform {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const ColorTransform& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

enum class TweenType : uint8_t { Linear, None, EaseIn, EaseOut, EaseInOut };

struct BoneData {
    std::string name;
    int parent = -1; ///< index of an earlier bone, -1 for a root
    Transform rest;
};

struct DisplayData {
    std::string image; ///< SubTexture name (or image file) resolved when an armature is built
    Transform transform;
};

struct SlotData {
    std::string name;
    int bone = -1;
    int z = 0;
    int displayIndex = 0; ///< -1: nothing shown
    ColorTransform color;
    std::vector<DisplayData> displays;
};

struct BoneFrame {
    float time = 0;     ///< start, seconds from the start of the animation
    float duration = 0; ///< seconds
    Transform offset;   ///< added to the rest transform (scale multiplies)
    TweenType tween = TweenType::Linear;
};

struct SlotFrame {
    float time = 0, duration = 0;
    int displayIndex = 0;
    ColorTransform color;
    TweenType tween = TweenType::Linear;
};

struct BoneTimeline {
    int bone = -1;
    std::vector<BoneFrame> frames; ///< never empty once loaded
};

struct SlotTimeline {
    int slot = -1;
    std::vector<SlotFrame> frames; ///< never empty once loaded
};

enum class FrameEventKind : uint8_t { Animation, Bone, Sound };

struct FrameEventData {
    float time = 0; ///< seconds
    FrameEventKind kind = FrameEventKind::Animation;
    std::string name;
    std::string bone;
    std::string sound;
};

struct AnimationData {
    std::string name;
    float duration = 0;   ///< seconds
    int playTimes = 1;    ///< 0 loops forever
    float fadeInTime = 0; ///< seconds
    std::vector<BoneTimeline> boneTimelines;
    std::vector<SlotTimeline> slotTimelines;
    std::vector<FrameEventData> events; ///< sorted by time
};

struct ArmatureData {
    std::string name;
    std::vector<BoneData> bones; ///< parents before children
    std::vector<SlotData> slots; ///< in draw order
    std::vector<AnimationData> animations;

    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    const AnimationData* findAnimation(const std::string& name) const;
};

struct SkeletonData {
    std::string name;
    float frameRate = 24;
    std::vector<ArmatureData> armatures;

    const ArmatureData* findArmature(const std::string& name) const;
};

struct SubTextureData {
    std::string name;
    float x = 0, y = 0, width = 0, height = 0; ///< region in atlas pixels, y down
    float pivotX = 0, pivotY = 0;              ///< from the region's top-left
};

struct TextureAtlasData {
    std::string name;
    std::string imagePath; ///< resolved against the folder of texture.xml
    float width = 0, height = 0;
    std::vector<SubTextureData> subTextures;

    const SubTextureData* findSubTexture(const std::string& name) const;
};

} // namespace skeleton
