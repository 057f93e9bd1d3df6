#include "base/pacegate.h"

#include <utility>

PaceGate::PaceGate(std::chrono::nanoseconds interval, Clock clock)
    : interval_(interval), clock_(std::move(clock))
{
}

bool PaceGate::due(bool last)
{
    const TimePoint at = now();
    if (started_ && !last && at - lastDue_ < interval_)
        return false;
    started_ = true;
    lastDue_ = at;
    return true;
}
