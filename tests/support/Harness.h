#pragma once
// Headless test harness: boots the engine without a window at a frame size
// and design resolution, with a temporary writable folder and a resource
// root, steps frames at 1/45 s, injects touches at design coordinates and
// seeds the shared random engine. One harness at a time; when it starts and
// when it ends, the director, the scene and what the game shares
// (support/SharedGameState.h) are reset, so no test depends on the one before.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/FrameClock.h"
#include "engine/core/Geometry.h"

namespace engine {
class View;
class SoftwareRenderBackend;
} // namespace engine

namespace kftest {

struct HarnessOptions {
    engine::Size frame{1024, 576};  ///< pixels
    engine::Size design{1024, 576}; ///< design units (SHOW_ALL)
    /// Folder holding res/...; empty means the built runtime tree.
    std::string resourceRoot;
    /// Search paths appended to the resource root, in order (the game's own are "res", "res/Assets").
    std::vector<std::string> searchPaths{"res", "res/Assets"};
    uint32_t seed = 12345;
};

class Harness {
public:
    /// The hosts' fixed step (engine::kFrameInterval).
    static constexpr float kFrame = float(engine::kFrameInterval);

    explicit Harness(const HarnessOptions& options = HarnessOptions()) : Harness(options, BuiltRoot()) {}
    Harness(const HarnessOptions& options, const std::string& builtRoot);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    /// Runs frames of 1/45 s each through the director's main loop.
    void Step(int frames = 1);
    /// Touch events at design coordinates, delivered now (between frames).
    void TouchDown(const engine::Vec2& at, intptr_t id = 0);
    void TouchMove(const engine::Vec2& at, intptr_t id = 0);
    void TouchUp(const engine::Vec2& at, intptr_t id = 0);
    void TouchCancel(const engine::Vec2& at, intptr_t id = 0);
    /// Down, a frame, up, a frame: a tap the game sees over two frames.
    void Tap(const engine::Vec2& at, intptr_t id = 0);

    /// Draws the next frame in software (kept on from then on) and writes it as a PNG.
    bool Screenshot(const std::string& path);
    /// The software backend once Screenshot has run, else null.
    engine::SoftwareRenderBackend* GetSoftwareBackend() const { return mSoftware; }

    engine::View* GetView() const { return mView; }
    const std::string& WritableDir() const { return mWritableDir; }

    // Inline: the folder macros are defined for the test executables only.
    /// The built runtime tree (ROOT with res/ inside).
    static std::string BuiltRoot()
    {
#ifdef KESTRAFIN_ROOT_DIR
        return KESTRAFIN_ROOT_DIR;
#else
        return "";
#endif
    }
    /// tests/fixtures/<sub>.
    static std::string FixtureDir(const std::string& sub)
    {
#ifdef KESTRAFIN_TEST_DIR
        return std::string(KESTRAFIN_TEST_DIR) + "/fixtures/" + sub;
#else
        return "tests/fixtures/" + sub;
#endif
    }

private:
    engine::View* mView = nullptr;
    engine::SoftwareRenderBackend* mSoftware = nullptr; ///< owned
    std::string mWritableDir;
};

} // namespace kftest
