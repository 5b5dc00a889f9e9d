#pragma once
// Seeded random sequences whose every value is the same on every compiler and
// standard library: the raw engine (mt19937) is fully specified by the standard,
// its distributions are not (libstdc++ and libc++ draw differently), so the
// distributions here are our own. Take one draw per statement: the order in
// which an argument list or an expression evaluates its parts is unspecified.
#include <cstdint>
#include <random>
#include <vector>

namespace engine {

class RandomSequence {
public:
    explicit RandomSequence(uint32_t seed = 5489u) : mEngine(seed) {}

    void seed(uint32_t value) { mEngine.seed(value); }
    std::mt19937& engine() { return mEngine; }
    /// The raw 32-bit draw.
    uint32_t next() { return static_cast<uint32_t>(mEngine()); }
    /// Uniform integer in [min, max] (both included); max < min gives min.
    int rangeInt(int min, int max);
    /// Uniform in [0, 1): 24 bits of one draw, so 1 is never returned.
    float random01();
    /// Uniform in [min, max), never max; max <= min gives min.
    float rangeFloat(float min, float max);
    /// Index drawn with probability proportional to its weight; -1 when empty or no weight is positive.
    int choose(const std::vector<float>& weights);

private:
    std::mt19937 mEngine;
};

/// The game's one shared sequence, and the effects' own beside it.
class Random {
public:
    static RandomSequence& shared();
    /// Effects (particles) draw here, so they never shift the game's sequence.
    static RandomSequence& effects();
    static std::mt19937& engine() { return shared().engine(); }
    /// Seeds the shared sequence and, from the same value, the effects' one.
    static void seed(uint32_t value);
    static uint32_t next() { return shared().next(); }
    static int rangeInt(int min, int max) { return shared().rangeInt(min, max); }
    static float rangeFloat(float min, float max) { return shared().rangeFloat(min, max); }
    static float random01() { return shared().random01(); }
    static int choose(const std::vector<float>& weights) { return shared().choose(weights); }
};

} // namespace engine
