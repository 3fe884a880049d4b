// The bearing operations as they were first built, on snprintf and strtod,
// kept for the tests and fuzz targets to compare the library against: every
// text and every angle, status, exception and errno must be the same.
#pragma once

#include <string>
#include <string_view>

namespace bearing_reference {

/// Reads `text` as MeetsAndBoundsStringToDouble does: copies the angle text
/// and converts it with strtod. Returns the status, writes `angle` where the
/// library does, and throws std::out_of_range("stod argument out of range")
/// where it does.
int Read(double& angle, const char* text);

/// The quadrant letters and the bearing angle in degrees, from 0 to 90 (or
/// NaN), of the direction angle `theta` (what AngleToXY gives), by the two
/// fmod reductions.
struct Bearing {
    char north_south;
    char east_west;
    double degrees;
};
Bearing Reduce(double theta);

/// The bearing string that DirectionToMeetsAndBoundsString writes for the
/// direction angle `theta`: Reduce, then snprintf("%c%.2f%c") into 24 bytes.
std::string Write(double theta);

/// The same text made without printf: the bearing's "%.2f" text as the C
/// locale writes it (by std::to_chars, correctly rounded from the exact
/// binary value, ties to even), with `separator` in place of the point, cut
/// to 23 bytes as snprintf into 24 cuts it. It is Write's text in every
/// locale where printf rounds correctly.
std::string WriteCorrectlyRounded(double theta, std::string_view separator);

}  // namespace bearing_reference
