/*
 * Builds bones and slots from armature data, poses them and draws the slots as textured quads. A
 * time step computes a pose, copies it into bones and slots, multiplies transforms down the bone
 * chain, and only then dispatches the events gathered on the way. Changes made between steps just
 * mark the transforms dirty; drawing and measuring call validate() first, which redoes as much of
 * that work as is needed. The shared clock knows the armature from the end of its construction
 * until its destructor.
 */
#include "engine/skeleton/Armature.h"

#include <algorithm>

#include "engine/render/resources/Texture2D.h"
#include "engine/skeleton/TransformMath.h"
#include "engine/skeleton/WorldClock.h"

namespace skeleton {

namespace {

// Skeleton space (y down) to the node's space (y up).
const engine::AffineTransform kFlipY{1, 0, 0, -1, 0, 0};

// The corner order is shared with the texture coordinates in draw(), so the two must change
// together.
struct Corners {
    engine::Vec2 p[4]; ///< bottom-left, bottom-right, top-right, top-left (as drawn)
};

// The pivot is measured from the region's top-left corner, y down, and lands on the origin of
// toSpace. A 100 by 40 region with pivot (50, 40) has its bottom-left corner at (-50, 0) and its
// top-right at (50, -40) before the transform.
Corners displayCorners(const ImageDisplay& image, const engine::AffineTransform& toSpace)
{
    const float w = image.getRegion().size.width, h = image.getRegion().size.height;
    const float px = image.getPivot().x, py = image.getPivot().y;
    Corners c;
    c.p[0] = toSpace.apply(engine::Vec2(-px, h - py));
    c.p[1] = toSpace.apply(engine::Vec2(w - px, h - py));
    c.p[2] = toSpace.apply(engine::Vec2(w - px, -py));
    c.p[3] = toSpace.apply(engine::Vec2(-px, -py));
    return c;
}

// Clamps before converting, since a float outside the byte's range has no defined conversion.
// Adding 0.5 rounds to nearest: 255 * 0.5 = 127.5 becomes 128.
unsigned char channel(float base, float factor)
{
    float v = base * factor;
    return static_cast<unsigned char>(v <= 0 ? 0 : v >= 255 ? 255 : v + 0.5f);
}

} // namespace

Armature* Armature::create(std::shared_ptr<const SkeletonData> data, const ArmatureData* armature,
                           const ImageResolver& resolver)
{
    if (!data || !armature) return nullptr;
    auto* a = new Armature();
    if (!a->initWithData(std::move(data), armature, resolver)) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}

bool Armature::initWithData(std::shared_ptr<const SkeletonData> data, const ArmatureData* armature,
                            const ImageResolver& resolver)
{
    // Bones and slots keep raw pointers into this data, so the armature must share its ownership
    // even if the factory drops or replaces it.
    mData = std::move(data);
    mArmatureData = armature;
    mAnimation = Animation(armature);
    setName(armature->name);
    mBones.reserve(armature->bones.size());
    for (const BoneData& bd : armature->bones) {
        // mBones.size() is the number built so far, so a parent must come earlier in the data. A
        // negative or forward index makes the bone a root: bone 2 naming parent 5 gets no parent.
        Bone* parent = bd.parent >= 0 && static_cast<size_t>(bd.parent) < mBones.size()
                           ? mBones[bd.parent].get()
                           : nullptr;
        mBones.push_back(std::make_unique<Bone>(this, &bd, parent));
    }
    mSlots.reserve(armature->slots.size());
    for (const SlotData& sd : armature->slots) {
        // A slot with an invalid bone is left out, so positions in mSlots may not match positions
        // in the data.
        if (sd.bone < 0 || static_cast<size_t>(sd.bone) >= mBones.size()) continue;
        auto slot = std::make_unique<Slot>(this, &sd, mBones[sd.bone].get());
        for (const DisplayData& dd : sd.displays) {
            Slot::DisplayEntry e;
            e.placement = dd.transform;
            if (resolver && !dd.image.empty()) e.image = engine::RefPtr<ImageDisplay>(resolver(dd.image));
            // An entry is added even when it has no image, which keeps display indices equal to
            // those in the data.
            slot->mDisplays.push_back(std::move(e));
        }
        mSlots.push_back(std::move(slot));
    }
    // Posing before the first clock step gives the new armature valid transforms at once.
    applyPose();
    WorldClock::shared().add(this);
    WorldClock::shared().ensureScheduled();
    return true;
}

// Unregisters first, so the clock cannot advance a destroyed armature.
Armature::~Armature()
{
    WorldClock::shared().remove(this);
}

Bone* Armature::getBone(const std::string& name) const
{
    for (const auto& b : mBones)
        if (b->getName() == name) return b.get();
    return nullptr;
}

Slot* Armature::getSlot(const std::string& name) const
{
    for (const auto& s : mSlots)
        if (s->getName() == name) return s.get();
    return nullptr;
}

// Copies the current pose into bones and slots, then refreshes everything derived from it. Bones
// match pose entries by position, which works because initWithData() builds one bone for each
// BoneData.
void Armature::applyPose()
{
    mAnimation.computePose(mPose);
    for (size_t i = 0; i < mBones.size(); ++i)
        mBones[i]->mAnimated = mPose.bones[i];
    for (auto& s : mSlots) {
        // The index comes from the slot's address within the data array, because skipped slots
        // would shift a plain counter.
        size_t si = static_cast<size_t>(s->mData - mArmatureData->slots.data());
        // A slot the pose does not animate keeps the display and colour it already has.
        if (si < mPose.slotAnimated.size() && mPose.slotAnimated[si]) {
            s->mDisplayIndex = mPose.slotDisplay[si];
            s->mColor = mPose.slotColor[si];
        }
    }
    updateBones();
    if (mHasDisplayNodes)
        for (auto& s : mSlots)
            s->syncDisplayNode();
}

// One forward pass is enough because parents stand before children, so a parent's transform and
// shown flag are already current. Positions and rotations add while scales multiply: x of 10, 3
// and 2 gives 15, and scales of 2, 0.5 and 3 give 3.
void Armature::updateBones() const
{
    for (const auto& bp : mBones) {
        Bone& b = *bp;
        const Transform& r = b.mData->rest;
        Transform t;
        t.x = r.x + b.mAnimated.x + b.mOffset.x;
        t.y = r.y + b.mAnimated.y + b.mOffset.y;
        t.rotation = r.rotation + b.mAnimated.rotation + b.mOffset.rotation;
        t.scaleX = r.scaleX * b.mAnimated.scaleX * b.mOffset.scaleX;
        t.scaleY = r.scaleY * b.mAnimated.scaleY * b.mOffset.scaleY;
        engine::AffineTransform local = toAffine(t);
        // The local transform applies first, then the parent's; swapping them would misplace every
        // child of a rotated or scaled bone.
        b.mGlobal = b.mParent ? local.concat(b.mParent->mGlobal) : local;
        b.mShown = b.mVisible && (!b.mParent || b.mParent->mShown);
    }
    mDirty = false;
}

void Armature::validate() const
{
    // A clip played since the last step shows its first pose right away, not a frame late.
    auto* self = const_cast<Armature*>(this);
    // A stale pose is checked first because applyPose() also runs updateBones(), which covers the
    // dirty case and clears the flag.
    if (mAnimation.isPoseStale()) {
        self->applyPose();
    } else if (mDirty) {
        updateBones();
        if (mHasDisplayNodes)
            for (auto& s : self->mSlots)
                s->syncDisplayNode();
    }
}

void Armature::advanceTime(float dt)
{
    mEvents.clear();
    mAnimation.advanceTime(dt, &mEvents);
    applyPose();
    if (mEvents.empty()) return;

    // A listener may remove (and so release) this armature, replay, or advance it again.
    retain();
    std::vector<AnimationEventRecord> events;
    // Dispatch walks a local list, since a listener that calls advanceTime() clears and refills
    // mEvents.
    events.swap(mEvents);
    for (const AnimationEventRecord& r : events) {
        const char* type = eventTypeName(r.type);
        // Skips filling in the event's strings when nobody listens.
        if (!mDispatcher.hasEventListener(type)) continue;
        Event e;
        e.kind = r.type;
        e.type = type;
        e.armature = this;
        // The record's shared pointer keeps the state alive here even if a listener makes the
        // controller drop it.
        e.animationState = r.state.get();
        if (r.frameEvent) {
            e.frameLabel = r.frameEvent->name;
            e.bone = r.frameEvent->bone;
            e.sound = r.frameEvent->sound;
        }
        mDispatcher.dispatchEvent(e);
    }
    // Hand the buffer back, capacity and all, unless a listener advanced this armature meanwhile:
    // an armature that loops must not allocate each time its loop completes.
    if (mEvents.empty()) {
        // Clearing lets go of the animation states but keeps the vector's capacity.
        events.clear();
        mEvents.swap(events);
    }
    // This may destroy the armature, so no member may be touched after it.
    release();
}

engine::Rect Armature::getLocalBounds() const
{
    validate();
    bool any = false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const auto& s : mSlots) {
        ImageDisplay* image = s->getDisplay();
        if (!image || !s->mBone->mShown) continue;
        Corners c = displayCorners(*image, s->getDisplayTransform().concat(kFlipY));
        for (const engine::Vec2& p : c.p) {
            // The first corner seeds the box; starting from zero would stretch it to the origin
            // for displays lying elsewhere.
            if (!any) {
                minX = maxX = p.x;
                minY = maxY = p.y;
                any = true;
            }
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    return engine::Rect(minX, minY, maxX - minX, maxY - minY);
}

engine::Rect Armature::getBoundingBox() const
{
    return getNodeToParentTransform().apply(getLocalBounds());
}

void Armature::draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWorld)
{
    validate();
    const engine::Color3B tint = getDisplayedColor();
    const float opacity = getDisplayedOpacity();
    // The flip comes first, turning y-down skeleton coordinates into node space before the node's
    // own transform.
    const engine::AffineTransform toWorld = kFlipY.concat(nodeToWorld);
    for (const auto& s : mSlots) {
        if (!s->mBone->mShown) continue;
        ImageDisplay* image = s->getDisplay();
        engine::Texture2D* tex = image ? image->getTexture() : nullptr;
        if (!tex) continue;
        const ColorTransform& sc = s->mColor;
        // The node's tint and opacity are multiplied by the slot's colour, so fading the node
        // fades all its slots.
        engine::Color4B color(channel(tint.r, sc.r), channel(tint.g, sc.g), channel(tint.b, sc.b),
                              channel(opacity, sc.a));
        if (color.a == 0) continue;
        Corners c = displayCorners(*image, s->getDisplayTransform().concat(toWorld));
        const engine::Rect& r = image->getRegion();
        const float tw = static_cast<float>(tex->getPixelsWide()),
                    th = static_cast<float>(tex->getPixelsHigh());
        // Pixels become fractions of the texture: a region from 64 to 128 in a 256 pixel wide
        // texture runs from 0.25 to 0.5.
        const float u0 = r.getMinX() / tw, u1 = r.getMaxX() / tw;
        const float v0 = r.getMinY() / th, v1 = r.getMaxY() / th; // v0: top of the region
        // Listed in Corners order: the first two corners are the bottom edge and so take v1.
        const float us[4] = {u0, u1, u1, u0};
        const float vs[4] = {v1, v1, v0, v0};
        engine::Quad q;
        for (int i = 0; i < 4; ++i) {
            q.v[i].pos = c.p[i];
            q.v[i].color = color;
            q.v[i].u = us[i];
            q.v[i].v = vs[i];
        }
        renderer.addQuad(tex, mBlend, q);
    }
}

void Armature::onEnter()
{
    Node::onEnter();
    WorldClock::shared().ensureScheduled();
}

void Armature::pause()
{
    // isTicking() reads this flag, so the clock can tell a paused armature from a running one
    // while both are in the scene.
    mPausedNode = true;
    Node::pause();
}

void Armature::resume()
{
    mPausedNode = false;
    Node::resume();
}

} // namespace skeleton
