#pragma once

#include "gamefiles/radarcolors.h"

// The colour band of an altitude, as the map grid paints it behind the
// altitude number when "Colored Altitude" is on. Altitudes from -127 to 127
// fall into six bands (greys, greens, a teal ramp, magentas); -128 has no band
// of its own and takes the colour of -127.
Rgb altitudeBandColor(int altitude);
