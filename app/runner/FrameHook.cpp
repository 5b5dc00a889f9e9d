#include "FrameHook.h"

namespace host {

FrameHook::~FrameHook() = default;

} // namespace host
