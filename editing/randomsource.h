#pragma once

#include <cstdint>
#include <random>

// The one pseudo-random generator of the painting rules. The window seeds it
// from the clock when it is first shown; tests seed it with a fixed value so
// a run can be repeated.
class RandomSource
{
public:
    RandomSource() = default;
    explicit RandomSource(std::uint32_t seed) : engine_(seed) {}

    void seed(std::uint32_t value) { engine_.seed(value); }
    // Seeds from the system clock; used once per program run.
    void seedFromClock();

    // A uniformly distributed integer in lo ... hi, both included; lo <= hi.
    std::int64_t uniform(std::int64_t lo, std::int64_t hi);

private:
    std::mt19937 engine_;
};
