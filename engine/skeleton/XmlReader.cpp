/*
 * Turns XML bytes into skeleton and atlas data with pugixml. Only an empty buffer, a parse error
 * or a missing root element fails the call; inside the root, unusable entries are dropped and bad
 * numbers take neutral values. Each armature is read bones first, then slots, then animations,
 * because each stage looks up indices made by the one before. Frame counts become seconds on the
 * way.
 */
#include "engine/skeleton/XmlReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include <pugixml.hpp>

namespace skeleton {

namespace {

// Hostile numbers (NaN, infinities, absurd magnitudes) fall back to the neutral value.
float num(const pugi::xml_node& n, const char* name, float fallback)
{
    pugi::xml_attribute a = n.attribute(name);
    if (!a) return fallback;
    const char* text = a.value();
    char* end = nullptr;
    float v = std::strtof(text, &end);
    // No number could be read at all. Trailing text is ignored, so "12px" gives 12.
    if (end == text) return fallback;
    if (!std::isfinite(v) || std::fabs(v) > 1e7f) return fallback;
    return v;
}

int integer(const pugi::xml_node& n, const char* name, int fallback)
{
    pugi::xml_attribute a = n.attribute(name);
    return a ? a.as_int(fallback) : fallback;
}

float nonNegative(float v)
{
    return v < 0 ? 0 : v;
}

// Missing scales default to 1 and the rest to 0, so an element with no attributes is the identity
// transform.
Transform readTransform(const pugi::xml_node& n)
{
    Transform t;
    t.x = num(n, "x", 0);
    t.y = num(n, "y", 0);
    t.rotation = num(n, "rotation", 0);
    t.scaleX = num(n, "scaleX", 1);
    t.scaleY = num(n, "scaleY", 1);
    return t;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool load(pugi::xml_document& doc, const void* bytes, size_t size, std::string* error)
{
    if (!bytes || size == 0) {
        if (error) *error = "empty document";
        return false;
    }
    pugi::xml_parse_result r = doc.load_buffer(bytes, size, pugi::parse_default, pugi::encoding_utf8);
    if (!r) {
        if (error) *error = r.description();
        return false;
    }
    return true;
}

// Bones may come in any order; a bone is kept once its parent is kept, so a
// missing parent or a parent loop leaves the bone (and its subtree) out.
void readBones(const pugi::xml_node& armatureNode, ArmatureData& arm)
{
    // Holds the parent by name, as its index is unknown until that parent has been placed.
    struct Pending {
        std::string name, parent;
        Transform rest;
    };
    std::vector<Pending> pending;
    for (pugi::xml_node b : armatureNode.children("bone")) {
        Pending p;
        p.name = b.attribute("name").as_string();
        p.parent = b.attribute("parent").as_string();
        p.rest = readTransform(b);
        if (p.name.empty()) continue;
        // The first bone of a name wins. Names must be unique because parents, slots and timelines
        // find bones by name.
        bool dup =
            std::any_of(pending.begin(), pending.end(), [&](const Pending& q) { return q.name == p.name; });
        if (!dup) pending.push_back(std::move(p));
    }
    std::unordered_map<std::string, int> index;
    std::vector<bool> placed(pending.size(), false);
    bool progress = true;
    // Each pass places the bones whose parent already has an index, and a pass that places none
    // ends the loop. If b, child of a, is listed before a, the first pass skips b and places a at
    // 0, the second places b at 1, and the third stops.
    while (progress) {
        progress = false;
        for (size_t i = 0; i < pending.size(); ++i) {
            if (placed[i]) continue;
            int parent = -1;
            if (!pending[i].parent.empty()) {
                auto it = index.find(pending[i].parent);
                if (it == index.end()) continue;
                parent = it->second;
            }
            BoneData bd;
            bd.name = pending[i].name;
            bd.parent = parent;
            bd.rest = pending[i].rest;
            // Taken before the push, so it is the position the bone is about to get. Parents thus
            // always have a lower index than their children.
            index[bd.name] = static_cast<int>(arm.bones.size());
            arm.bones.push_back(std::move(bd));
            placed[i] = true;
            progress = true;
        }
    }
}

void readSlots(const pugi::xml_node& armatureNode, ArmatureData& arm)
{
    int order = 0;
    for (pugi::xml_node s : armatureNode.children("slot")) {
        SlotData sd;
        sd.name = s.attribute("name").as_string();
        sd.bone = arm.findBone(s.attribute("bone").as_string());
        // The default z is the element's position in the file. The counter moves on even when z is
        // given or the slot is dropped below, so later defaults do not shift.
        sd.z = integer(s, "z", order++);
        if (sd.name.empty() || sd.bone < 0 || arm.findSlot(sd.name) >= 0) continue;
        sd.displayIndex = integer(s, "displayIndex", 0);
        sd.color = parseColor(s.attribute("color").as_string(nullptr));
        for (pugi::xml_node d : s.children("display")) {
            DisplayData dd;
            dd.image = d.attribute("image").as_string();
            dd.transform = readTransform(d);
            sd.displays.push_back(std::move(dd));
        }
        // With no displays even the default index 0 is out of range, so such a slot starts at -1,
        // showing nothing.
        if (sd.displayIndex < -1 || sd.displayIndex >= static_cast<int>(sd.displays.size()))
            sd.displayIndex = -1;
        arm.slots.push_back(std::move(sd));
    }
    // Stable, so equal z keeps file order: z values 0, 1, 0 draw as first, third, second. It must
    // finish before animations are read, since slot timelines store positions in this sorted list.
    std::stable_sort(arm.slots.begin(), arm.slots.end(),
                     [](const SlotData& a, const SlotData& b) { return a.z < b.z; });
}

template <class Frame, class ReadFrame>
std::vector<Frame> readFrames(const pugi::xml_node& timeline, float frameRate, ReadFrame readFrame)
{
    std::vector<Frame> frames;
    float time = 0;
    for (pugi::xml_node f : timeline.children("frame")) {
        Frame fr;
        readFrame(f, fr);
        // Starts are the running sum of earlier durations, which keeps frames sorted for sampling.
        // At 24 frames per second, durations 6 and 12 give starts 0 and 0.25 and lengths 0.25 and
        // 0.5 seconds.
        fr.time = time;
        fr.duration = nonNegative(num(f, "duration", 0)) / frameRate;
        fr.tween = parseTween(f.attribute("tween").as_string(nullptr));
        time += fr.duration;
        frames.push_back(fr);
    }
    return frames;
}

void readAnimations(const pugi::xml_node& armatureNode, float frameRate, ArmatureData& arm)
{
    for (pugi::xml_node a : armatureNode.children("animation")) {
        AnimationData ad;
        ad.name = a.attribute("name").as_string();
        // Later animations with a name already taken are skipped, so the first one stays.
        if (ad.name.empty() || arm.findAnimation(ad.name)) continue;
        ad.duration = nonNegative(num(a, "duration", 0)) / frameRate;
        // A negative count becomes 0, which means looping forever.
        ad.playTimes = std::max(0, integer(a, "playTimes", 1));
        // Already in seconds in the file, so unlike duration it is not divided by the frame rate.
        ad.fadeInTime = nonNegative(num(a, "fadeInTime", 0));
        for (pugi::xml_node b : a.children("bone")) {
            BoneTimeline tl;
            tl.bone = arm.findBone(b.attribute("name").as_string());
            if (tl.bone < 0) continue;
            tl.frames = readFrames<BoneFrame>(
                b, frameRate, [](const pugi::xml_node& f, BoneFrame& fr) { fr.offset = readTransform(f); });
            // Keeps the promise that a loaded timeline has at least one frame.
            if (!tl.frames.empty()) ad.boneTimelines.push_back(std::move(tl));
        }
        for (pugi::xml_node s : a.children("slot")) {
            SlotTimeline tl;
            tl.slot = arm.findSlot(s.attribute("name").as_string());
            if (tl.slot < 0) continue;
            tl.frames = readFrames<SlotFrame>(s, frameRate, [](const pugi::xml_node& f, SlotFrame& fr) {
                // Not checked against the slot's displays here; Slot treats an index out of range
                // as nothing shown.
                fr.displayIndex = integer(f, "displayIndex", 0);
                fr.color = parseColor(f.attribute("color").as_string(nullptr));
            });
            if (!tl.frames.empty()) ad.slotTimelines.push_back(std::move(tl));
        }
        for (pugi::xml_node e : a.children("event")) {
            FrameEventData ev;
            // Clamped to the end of the animation: frame 60 in a 48-frame animation at 24 per
            // second lands at 2 seconds, not 2.5.
            ev.time = std::min(nonNegative(num(e, "frame", 0)) / frameRate, ad.duration);
            ev.name = e.attribute("name").as_string();
            ev.bone = e.attribute("bone").as_string();
            ev.sound = e.attribute("sound").as_string();
            // A bone name takes precedence, so an event with both bone and sound is of kind Bone
            // and still carries the sound name.
            ev.kind = !ev.bone.empty()    ? FrameEventKind::Bone
                      : !ev.sound.empty() ? FrameEventKind::Sound
                                          : FrameEventKind::Animation;
            ad.events.push_back(std::move(ev));
        }
        // Events sharing a time keep their file order.
        std::stable_sort(ad.events.begin(), ad.events.end(),
                         [](const FrameEventData& x, const FrameEventData& y) { return x.time < y.time; });
        arm.animations.push_back(std::move(ad));
    }
}

} // namespace

// Reads rrggbb or rrggbbaa without a prefix; null, another length or a bad digit gives opaque
// white. For example "ff8000" gives r 1, g 128/255, b 0 and a 1.
ColorTransform parseColor(const char* text)
{
    ColorTransform c;
    if (!text) return c;
    size_t len = std::strlen(text);
    if (len != 6 && len != 8) return c;
    // Preset to 15 so that a missing alpha pair reads as 255, fully opaque.
    int v[8] = {15, 15, 15, 15, 15, 15, 15, 15};
    for (size_t i = 0; i < len; ++i) {
        v[i] = hexDigit(text[i]);
        if (v[i] < 0) return ColorTransform();
    }
    c.r = (v[0] * 16 + v[1]) / 255.f;
    c.g = (v[2] * 16 + v[3]) / 255.f;
    c.b = (v[4] * 16 + v[5]) / 255.f;
    c.a = (v[6] * 16 + v[7]) / 255.f;
    return c;
}

// Matching is case-sensitive, and an unknown name falls back to Linear just like a missing one.
TweenType parseTween(const char* text)
{
    if (!text) return TweenType::Linear;
    if (!std::strcmp(text, "none")) return TweenType::None;
    if (!std::strcmp(text, "easeIn")) return TweenType::EaseIn;
    if (!std::strcmp(text, "easeOut")) return TweenType::EaseOut;
    if (!std::strcmp(text, "easeInOut")) return TweenType::EaseInOut;
    return TweenType::Linear;
}

bool parseSkeletonXml(const void* bytes, size_t size, SkeletonData& out, std::string* error)
{
    pugi::xml_document doc;
    if (!load(doc, bytes, size, error)) return false;
    pugi::xml_node root = doc.child("skeleton");
    if (!root) {
        if (error) *error = "no <skeleton> element";
        return false;
    }
    // Reset only once the root is found, so a failed call leaves the caller's data untouched, and
    // a reused object keeps nothing old.
    out = SkeletonData();
    out.name = root.attribute("name").as_string();
    out.frameRate = num(root, "frameRate", 24);
    // Frame counts are divided by this rate later, so it must be above zero.
    if (out.frameRate <= 0 || out.frameRate > 1000) out.frameRate = 24;
    for (pugi::xml_node a : root.children("armature")) {
        ArmatureData arm;
        arm.name = a.attribute("name").as_string();
        if (arm.name.empty() || out.findArmature(arm.name)) continue;
        readBones(a, arm);
        readSlots(a, arm);
        readAnimations(a, out.frameRate, arm);
        out.armatures.push_back(std::move(arm));
    }
    return true;
}

bool parseTextureAtlasXml(const void* bytes, size_t size, TextureAtlasData& out, std::string* error)
{
    pugi::xml_document doc;
    if (!load(doc, bytes, size, error)) return false;
    pugi::xml_node root = doc.child("TextureAtlas");
    if (!root) {
        if (error) *error = "no <TextureAtlas> element";
        return false;
    }
    out = TextureAtlasData();
    out.name = root.attribute("name").as_string();
    out.imagePath = root.attribute("imagePath").as_string();
    out.width = nonNegative(num(root, "width", 0));
    out.height = nonNegative(num(root, "height", 0));
    for (pugi::xml_node s : root.children("SubTexture")) {
        SubTextureData st;
        st.name = s.attribute("name").as_string();
        st.x = num(s, "x", 0);
        st.y = num(s, "y", 0);
        st.width = num(s, "width", 0);
        st.height = num(s, "height", 0);
        // The pivot defaults to the centre of the region, so width 40 gives 20. Width and height
        // must therefore be read first.
        st.pivotX = num(s, "pivotX", st.width * 0.5f);
        st.pivotY = num(s, "pivotY", st.height * 0.5f);
        // A region needs a name, a positive size and a non-negative origin; the pivot may lie
        // outside it.
        if (st.name.empty() || st.width <= 0 || st.height <= 0 || st.x < 0 || st.y < 0) continue;
        if (out.findSubTexture(st.name)) continue;
        out.subTextures.push_back(std::move(st));
    }
    return true;
}

} // namespace skeleton
