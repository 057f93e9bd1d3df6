#include "editor/altitudecolors.h"

#include <gtest/gtest.h>

TEST(AltitudeBandColor, EachBandAndItsEdges)
{
    struct Case {
        int altitude;
        Rgb colour;
    };
    const Case cases[] = {
        {-128, {0, 0, 0}},    {-127, {0, 0, 0}},    {-100, {27, 27, 27}},  {-99, {0, 56, 0}},
        {-50, {0, 154, 0}},   {-49, {0, 39, 39}},   {-48, {128, 167, 39}}, {-1, {0, 63, 63}},
        {0, {0, 127, 0}},     {50, {0, 177, 0}},    {51, {178, 178, 178}}, {100, {227, 227, 227}},
        {101, {228, 0, 228}}, {127, {254, 0, 254}},
    };
    for (const Case& c : cases) {
        const Rgb got = altitudeBandColor(c.altitude);
        EXPECT_EQ(got, c.colour) << "altitude " << c.altitude << " gave " << int(got.r) << ","
                                 << int(got.g) << "," << int(got.b);
    }
}
