#pragma once
#include <string>

namespace engine {

/// printf-style formatting into a std::string (any length).
std::string format(const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

} // namespace engine
