// Feeds outside bytes to both skeleton readers, then builds, plays, poses,
// bounds and draws every armature the bytes describe.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/render/backend/Renderer.h"
#include "engine/render/resources/Texture2D.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/XmlReader.h"

namespace {

// Builds the image on the first call and returns that same one afterwards, so later inputs add no
// textures.
skeleton::ImageDisplay* fuzzImage()
{
    static skeleton::ImageDisplay* image = [] {
        const uint8_t pixels[4 * 4 * 4] = {255};
        engine::Texture2D* tex = engine::Texture2D::createWithRGBA(pixels, 4, 4); // autoreleased
        skeleton::ImageDisplay* d =
            skeleton::ImageDisplay::create("fuzz", tex, engine::Rect(0, 0, 4, 4), engine::Vec2(2, 2));
        d->retain(); // kept for the process; it retains the texture
        return d;
    }();
    return image;
}

void exercise(const std::shared_ptr<const skeleton::SkeletonData>& data)
{
    engine::Renderer renderer;
    size_t built = 0;
    for (const skeleton::ArmatureData& arm : data->armatures) {
        // The count rises before the test, so four armatures run and the fifth ends the loop; one
        // whose creation fails still counts. This bounds the time a single input can take.
        if (++built > 4) break;
        skeleton::Armature* a =
            skeleton::Armature::create(data, &arm, [](const std::string&) { return fuzzImage(); });
        if (!a) continue;
        a->retain();
        size_t played = 0;
        for (const skeleton::AnimationData& anim : arm.animations) {
            if (++played > 6) break;
            // The first animation gets -1 and -1, the second 0.1 and -1, the third -1 and 0.5, the
            // sixth 0.1 and 0.5, so six plays cover all four pairings.
            a->getAnimation()->play(anim.name, played % 2 ? -1.f : 0.1f, played % 3 ? -1.f : 0.5f);
            // A zero step, a small one, two long jumps, then a small step again from wherever the
            // jumps left the animation.
            const float steps[] = {0.f, 1 / 45.f, 0.3f, 5.f, 1 / 45.f};
            for (float dt : steps) {
                a->advanceTime(dt);
                renderer.beginFrame();
                a->visit(renderer, engine::AffineTransform::IDENTITY);
                (void)a->getBoundingBox();
            }
        }
        for (const auto& b : a->getBones())
            (void)b->getPosition();
        a->release();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    auto data = std::make_shared<skeleton::SkeletonData>();
    if (skeleton::parseSkeletonXml(bytes, size, *data)) exercise(data);
    skeleton::TextureAtlasData atlas;
    skeleton::parseTextureAtlasXml(bytes, size, atlas);
    // Releases what this input left in the pool, so objects don't pile up across runs.
    engine::AutoreleasePool::shared().drain();
    return 0;
}
