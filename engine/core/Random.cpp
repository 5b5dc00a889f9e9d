#include "engine/core/Random.h"

#include <cmath>

namespace engine {

namespace {
// Keeps the effects' sequence from repeating the game's under the same seed.
const uint32_t kEffectsSalt = 0x9e3779b9u;
} // namespace

int RandomSequence::rangeInt(int min, int max)
{
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1;
    if (span > 0xffffffffull) return static_cast<int>(static_cast<int64_t>(min) + next());
    // Draws at or above the last whole multiple of span are redrawn, so every value is equally likely.
    const uint64_t limit = (0x100000000ull / span) * span;
    uint64_t draw = next();
    while (draw >= limit)
        draw = next();
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(draw % span));
}

float RandomSequence::random01()
{
    return static_cast<float>(next() >> 8) * (1.f / 16777216.f);
}

float RandomSequence::rangeFloat(float min, float max)
{
    if (!(max > min)) return min;
    const float u = random01();
    const float r = min + (max - min) * u;
    // Rounding can land a draw just under 1 on max itself; the range stays half-open.
    return r < max ? r : std::nextafter(max, min);
}

int RandomSequence::choose(const std::vector<float>& weights)
{
    if (weights.empty()) return -1;
    if (weights.size() == 1) return 0;
    float total = 0.f;
    for (float w : weights)
        total += w;
    if (!(total > 0.f)) return -1;
    const float u = random01();
    const float r = u * total;
    float running = 0.f;
    int lastPositive = -1;
    for (size_t i = 0; i < weights.size(); ++i) {
        running += weights[i];
        if (running > r) return static_cast<int>(i);
        if (weights[i] > 0.f) lastPositive = static_cast<int>(i);
    }
    // Float rounding can leave r at the total; the last positive weight owns that edge.
    return lastPositive;
}

RandomSequence& Random::shared()
{
    static RandomSequence sequence(std::random_device{}());
    return sequence;
}

RandomSequence& Random::effects()
{
    static RandomSequence sequence(0x5eedu);
    return sequence;
}

void Random::seed(uint32_t value)
{
    shared().seed(value);
    effects().seed(value ^ kEffectsSalt);
}

} // namespace engine
