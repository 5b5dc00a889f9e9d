// Linked into every test executable: SDL picks its silent video and audio
// drivers unless the caller chose others, so tests never need a display or a
// sound card (and never make noise on a developer's machine). After each test
// the autorelease pool is drained, as the game's loop drains it after each
// frame, so a test run on its own does not end with objects still in it (which
// the leak checker would report).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Ref.h"

namespace {
const bool kHeadlessDrivers = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

class DrainAfterEachTest : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { engine::AutoreleasePool::shared().drain(); }
};

const bool kDrain = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new DrainAfterEachTest);
    return true;
}();
} // namespace
