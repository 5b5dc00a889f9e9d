#pragma once
// Most fuzz inputs are damaged on purpose, and every reader says so in the log:
// a line per input would drown the fuzzer's own output and slow it down.
#include "engine/core/Log.h"

namespace fuzz {
inline void SilenceLog()
{
    static const bool once = [] {
        engine::log::setSink([](engine::log::Level, const char*, const std::string&) {});
        return true;
    }();
    (void)once;
}
} // namespace fuzz
