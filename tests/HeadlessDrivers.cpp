// Linked into every test executable: SDL picks its silent video and audio
// drivers unless the caller chose others, so tests never need a display or a
// sound card (and never make noise on a developer's machine).
#include <cstdlib>

namespace {
const bool kHeadlessDrivers = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
} // namespace
