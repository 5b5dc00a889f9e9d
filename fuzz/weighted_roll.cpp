// The weighted roll behind the battle's weapon roll, the chests and the lucky
// roll, over any weights (negative, zero, huge, nan, infinite): a single weight
// is always index 0; otherwise the index drawn is always one of a positive
// weight, and -1 comes only when the weights give no positive finite total.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/Random.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<float> weights(size / sizeof(float));
    if (!weights.empty()) std::memcpy(weights.data(), data, weights.size() * sizeof(float));
    float total = 0.f;
    bool anyPositive = false;
    for (float w : weights) {
        total += w;
        anyPositive = anyPositive || w > 0.f;
    }
    const bool drawable = anyPositive && std::isfinite(total) && total > 0.f;
    for (int draw = 0; draw < 16; ++draw) {
        const int i = engine::Random::choose(weights);
        if (weights.size() <= 1) {
            if (i != (weights.empty() ? -1 : 0)) std::abort();
            continue;
        }
        if (i == -1) {
            if (drawable) std::abort();
            continue;
        }
        if (i < 0 || static_cast<size_t>(i) >= weights.size() || !(weights[i] > 0.f)) std::abort();
    }
    return 0;
}
