// Sheet frame lists come from resource files: parsing must survive any bytes.
#include <cstddef>
#include <cstdint>

#include "engine/render/resources/SheetPlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::SheetDef def;
    if (engine::parseSheetPlist(reinterpret_cast<const char*>(data), size, def)) {
        for (const auto& f : def.frames)
            if (f.name.empty() || f.rect.size.width <= 0 || f.rect.size.height <= 0 || f.rect.origin.x < 0)
                __builtin_trap();
    }
    return 0;
}
