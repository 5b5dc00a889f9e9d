#include "engine/core/Random.h"

namespace engine {

std::mt19937& Random::engine()
{
    static std::mt19937 mt(std::random_device{}());
    return mt;
}

void Random::seed(uint32_t value)
{
    engine().seed(value);
}

int Random::rangeInt(int min, int max)
{
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max)(engine());
}

float Random::rangeFloat(float min, float max)
{
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(engine());
}

float Random::random01()
{
    return rangeFloat(0.0f, 1.0f);
}

} // namespace engine
