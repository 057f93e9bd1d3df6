#include "editing/randomsource.h"

#include <chrono>

void RandomSource::seedFromClock()
{
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    engine_.seed(static_cast<std::uint32_t>(ticks ^ (ticks >> 32)));
}

std::int64_t RandomSource::uniform(std::int64_t lo, std::int64_t hi)
{
    std::uniform_int_distribution<std::int64_t> distribution(lo, hi);
    return distribution(engine_);
}
