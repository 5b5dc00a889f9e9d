#pragma once
// A built armature as a scene-graph node: bones, slots, the animation
// controller and the event dispatcher. The shared WorldClock advances it every
// frame while it is in a running scene and not paused; it draws its slots as
// textured quads, tinted and faded by the node's displayed colour and opacity.
// Skeleton space is y down; the node itself is y up like every node, with the
// skeleton's origin at the node's (0, 0). Its content size stays zero, so the
// anchor point does not move it; getBoundingBox() measures the current pose.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/backend/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/EventDispatcher.h"
#include "engine/skeleton/ImageDisplay.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/Slot.h"

namespace skeleton {

class Armature : public engine::Node {
public:
    /// Finds the image of a display by name; null leaves that display empty.
    using ImageResolver = std::function<ImageDisplay*(const std::string& image)>;

    /// Autoreleased; null when `armature` is null. The data is kept alive by the armature.
    static Armature* create(std::shared_ptr<const SkeletonData> data, const ArmatureData* armature,
                            const ImageResolver& resolver);
    ~Armature() override;

    const ArmatureData& getArmatureData() const { return *mArmatureData; }
    Animation* getAnimation() { return &mAnimation; }
    EventDispatcher* getEventDispatcher() { return &mDispatcher; }

    Bone* getBone(const std::string& name) const;
    Slot* getSlot(const std::string& name) const;
    const std::vector<std::unique_ptr<Bone>>& getBones() const { return mBones; }
    /// In draw order.
    const std::vector<std::unique_ptr<Slot>>& getSlots() const { return mSlots; }

    /// The shown displays' extent in the parent's space (as Node::getBoundingBox);
    /// a zero-size rectangle at the position when nothing shows.
    engine::Rect getBoundingBox() const;
    /// The same extent in the armature's own node space (y up).
    engine::Rect getLocalBounds() const;

    void setBlendMode(engine::BlendMode mode) { mBlend = mode; }
    engine::BlendMode getBlendMode() const { return mBlend; }

    /// Advances the animation by dt seconds, poses the bones and slots, then
    /// dispatches the events of this step (the armature stays alive meanwhile).
    void advanceTime(float dt);
    /// True while the clock should advance it: in a running scene and not paused.
    bool isTicking() const { return isRunning() && !mPausedNode; }

    void draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWorld) override;
    void pause() override;
    void resume() override;
    /// Also makes sure the shared clock is scheduled (again after a director reset).
    void onEnter() override;

    /// Bones and slots call this when they change between frames.
    void invalidate() { mDirty = true; }
    /// Recomputes the pose or the bone transforms when something changed since the last step.
    void validate() const;

private:
    Armature() = default;
    bool initWithData(std::shared_ptr<const SkeletonData> data, const ArmatureData* armature,
                      const ImageResolver& resolver);
    void applyPose();
    void updateBones() const;

    std::shared_ptr<const SkeletonData> mData;
    const ArmatureData* mArmatureData = nullptr;
    std::vector<std::unique_ptr<Bone>> mBones; ///< parents before children
    std::vector<std::unique_ptr<Slot>> mSlots; ///< draw order
    Animation mAnimation{nullptr};
    EventDispatcher mDispatcher;
    Pose mPose;
    std::vector<AnimationEventRecord> mEvents;
    engine::BlendMode mBlend = engine::BlendMode::Alpha;
    mutable bool mDirty = true;
    bool mPausedNode = false;
    bool mHasDisplayNodes = false;
    friend class Slot;
};

} // namespace skeleton
