// Particle files come from resource files: parsing must survive any bytes and
// keep every value inside the ranges the particle system relies on.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/render/resources/SheetPlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::ParticleDef d;
    if (engine::parseParticlePlist(reinterpret_cast<const char*>(data), size, d)) {
        if (d.totalParticles < 0 || d.totalParticles > 10000 || d.emissionRate < 0 || d.life < 0)
            __builtin_trap();
        if (!std::isfinite(d.speed) || !std::isfinite(d.duration) || d.startSize < 0) __builtin_trap();
        for (int i = 0; i < 4; ++i)
            if (!(d.startColor[i] >= 0 && d.startColor[i] <= 1)) __builtin_trap();
    }
    return 0;
}
