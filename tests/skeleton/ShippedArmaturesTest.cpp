// Every armature folder of the built resource tree loads, builds with all its
// images, draws, and plays each clip to its end.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/FrameClock.h"
#include "engine/core/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/backend/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/Factory.h"

using namespace skeleton;
namespace fs = std::filesystem;

// Walks the resource tree itself, so a new armature folder is covered without a change here.
// Without a built tree the test is skipped, not failed.
TEST(ShippedArmatures, EveryFolderBuildsDrawsAndPlaysItsClips)
{
    const std::string res = std::string(KESTRAFIN_ROOT_DIR) + "/res";
    if (!fs::is_directory(res + "/Animation")) GTEST_SKIP() << "no built resource tree at " << res;
    engine::FileUtils::getInstance()->setResourceRoot(res);
    Factory* f = Factory::getInstance();
    f->clear();
    std::vector<std::string> folders;
    for (const auto& e : fs::directory_iterator(res + "/Animation"))
        if (e.is_directory()) folders.push_back(e.path().filename().string());
    // The directory iterator promises no order; sorting makes each run load the folders in the
    // same one.
    std::sort(folders.begin(), folders.end());
    ASSERT_FALSE(folders.empty());

    engine::Renderer r;
    for (const std::string& folder : folders) {
        const std::string dir = "Animation/" + folder;
        const SkeletonData* data = f->loadSkeletonData(dir + "/skeleton.xml");
        ASSERT_NE(data, nullptr) << dir;
        ASSERT_NE(f->loadTextureAtlas(dir + "/texture.xml"), nullptr) << dir;
        EXPECT_FALSE(data->armatures.empty()) << dir;
        for (const ArmatureData& arm : data->armatures) {
            Armature* a = f->buildArmature(arm.name);
            ASSERT_NE(a, nullptr) << arm.name;
            for (const auto& slot : a->getSlots()) {
                // Each display is selected in turn to check its image, also those that no clip may
                // show. The index is put back afterwards, so the clips start from the slot's own
                // choice.
                int shown = slot->getDisplayIndex();
                for (size_t i = 0; i < slot->getDisplayCount(); ++i) {
                    slot->setDisplayIndex(static_cast<int>(i));
                    ImageDisplay* img = slot->getDisplay();
                    EXPECT_TRUE(img && img->getTexture())
                        << arm.name << " slot " << slot->getName() << " display " << i;
                }
                slot->setDisplayIndex(shown);
            }
            for (const AnimationData& clip : arm.animations) {
                int completes = 0;
                int id =
                    a->getEventDispatcher()->addEventListener("complete", [&](const Event&) { ++completes; });
                a->getAnimation()->play(clip.name, 0);
                size_t most = 0;
                // An endless clip has playTimes 0 and is run for one cycle. A clip of 0.5 seconds
                // played 3 times gets 1.5 seconds.
                const double seconds = clip.duration * std::max(1, clip.playTimes);
                // The cast rounds down, and the 3 extra steps carry the clip past its end despite
                // that and the summed float error.
                const int steps = static_cast<int>(seconds / engine::kFrameInterval) + 3;
                for (int i = 0; i < steps; ++i) {
                    a->advanceTime(float(engine::kFrameInterval));
                    r.beginFrame();
                    a->visit(r, engine::AffineTransform::IDENTITY);
                    // Keeps the highest count of the clip, so blank frames are fine as long as
                    // something is drawn at some point.
                    most = std::max(most, r.quadCount());
                }
                EXPECT_GT(most, 0u) << arm.name << "/" << clip.name << " never draws";
                // "complete" comes once after the last repeat, not once for each, and never for an
                // endless clip.
                EXPECT_EQ(completes, clip.playTimes > 0 ? 1 : 0) << arm.name << "/" << clip.name;
                // The listener refers to completes, which ends with this round, while the armature
                // goes on to the next clip.
                a->getEventDispatcher()->removeEventListener(id);
            }
        }
        // The armatures never get a parent, so draining after each folder frees them before the
        // next one loads.
        engine::AutoreleasePool::shared().drain();
    }
}
