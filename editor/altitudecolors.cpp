#include "editor/altitudecolors.h"

#include <algorithm>
#include <cstdint>

namespace
{

// Each band multiplies v = altitude + 127 by a factor and reads the product as
// a colour with blue in the high byte and red in the low byte.
struct Band {
    int lastAltitude;
    std::uint32_t factor;
};

constexpr Band kBands[] = {
    {-100, 0x010101}, {-50, 0x000200}, {-1, 0x008080},
    {50, 0x000100},   {100, 0x010101}, {127, 0x010001},
};

} // namespace

Rgb altitudeBandColor(int altitude)
{
    altitude = std::clamp(altitude, -127, 127);
    const auto v = static_cast<std::uint32_t>(altitude + 127);
    for (const Band& band : kBands) {
        if (altitude <= band.lastAltitude) {
            const std::uint32_t c = v * band.factor;
            return Rgb{static_cast<std::uint8_t>(c & 0xFF),
                       static_cast<std::uint8_t>((c >> 8) & 0xFF),
                       static_cast<std::uint8_t>((c >> 16) & 0xFF)};
        }
    }
    return {};
}
