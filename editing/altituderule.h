#pragma once

#include <string_view>

class RandomSource;

// The altitude modes in the order of the window's choice (its item index).
enum class AltitudeMode { AddZ = 0, SubtractZ = 1, SetToZ = 2, OnlyChangeTile = 3 };

// What the altitude rule needs; Z and R stay texts because they are converted
// at the moment of use, so a bad text fails at the cell that needs it.
struct AltitudeSettings {
    AltitudeMode mode = AltitudeMode::OnlyChangeTile;
    std::string_view zText = "0";
    bool addRandomAltitude = false;
    std::string_view randomRangeText = "1";
};

// Lowest and highest altitude a cell can hold.
inline constexpr int kMinAltitude = -128;
inline constexpr int kMaxAltitude = 127;

// A random altitude offset for range R: -R ... R for R >= 0, R + 1 ... -R - 1
// for R < 0 (so R = 0 and R = -1 always give 0).
long long randomAltitudeOffset(long long range, RandomSource& random);

// The new altitude of a cell whose altitude is `altitude`: the mode applied,
// clamped, the optional random offset added, clamped again. Throws GlebeError
// when the Z text or (with the random offset on) the R text is no integer.
int ApplyAltitudeMode(int altitude, const AltitudeSettings& settings, RandomSource& random);
