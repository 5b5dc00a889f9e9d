// Scene files and tables hand us arbitrary text as numbers, booleans and
// point/size/rectangle forms; none of it may crash or hit undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Value.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    engine::Value v(text);
    volatile int i = v.asInt();
    volatile float f = v.asFloat();
    volatile bool b = v.asBool();
    (void)i, (void)f, (void)b;
    engine::Value asFloat(v.asFloat());
    volatile int j = asFloat.asInt(); // float to int must saturate, never overflow
    (void)j;
    engine::Rect r = engine::RectFromString(text);
    engine::Vec2 p = engine::PointFromString(text);
    engine::Size s = engine::SizeFromString(text);
    if (engine::StringFromRect(r).empty() || engine::StringFromPoint(p).empty() ||
        engine::StringFromSize(s).empty())
        std::abort();
    return 0;
}
