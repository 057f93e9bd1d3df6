#include "editing/altituderule.h"

#include "base/numbertext.h"
#include "editing/randomsource.h"

#include <algorithm>

namespace
{

long long clampAltitude(long long value)
{
    return std::clamp<long long>(value, kMinAltitude, kMaxAltitude);
}

} // namespace

long long randomAltitudeOffset(long long range, RandomSource& random)
{
    if (range >= 0)
        return random.uniform(-range, range);
    return random.uniform(range + 1, -range - 1);
}

int ApplyAltitudeMode(int altitude, const AltitudeSettings& settings, RandomSource& random)
{
    // Plain integers, not bytes: an overflow must clamp, never wrap.
    long long value = altitude;
    switch (settings.mode) {
    case AltitudeMode::AddZ:
        value += StrToInt(settings.zText);
        break;
    case AltitudeMode::SubtractZ:
        value -= StrToInt(settings.zText);
        break;
    case AltitudeMode::SetToZ:
        value = StrToInt(settings.zText);
        break;
    case AltitudeMode::OnlyChangeTile:
        break;
    }
    value = clampAltitude(value);
    if (settings.addRandomAltitude)
        value =
            clampAltitude(value + randomAltitudeOffset(StrToInt(settings.randomRangeText), random));
    return static_cast<int>(value);
}
