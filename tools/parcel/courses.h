// A parcel's courses read from text, one a line, each a bearing (the
// library's packed form or a deed's notation) and a distance in feet, or a
// curve (curve.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "bad_input.h"

namespace parcel {

/// A course along a circular curve, walked as its chord: the course's
/// bearing, direction and feet are the chord's.
struct Curve {
    bool right = false;  ///< turns clockwise as the traverse runs
    double radius = 0;   ///< feet
    double delta = 0;    ///< the central angle in radians, above 0 and below a whole turn
};

struct Course {
    std::string bearing;   ///< in the library's packed form, as it read it
    double direction = 0;  ///< radians counter-clockwise from east
    double feet = 0;
    std::uintmax_t line = 0;  ///< of the input
    std::optional<Curve> curve;
};

struct Parcel {
    std::string title;  ///< the first comment, without its #
    std::vector<Course> courses;
    std::vector<std::string> warnings;  ///< "line 3: ..." for what was read but looks wrong
};

/// The fewest courses that enclose an area.
constexpr std::size_t kMinimumCourses = 3;

/// Reads the courses, one a line, as "n54.1446e 308.06" or as a deed writes
/// them ("N 54°14'46" E 308.06 feet"), a curve as ReadCurve does; blank
/// lines and # comments are skipped, a UTF-8 byte-order mark in front of
/// the first line too. A
/// description as the program writes it reads as its courses ("thence
/// N 54°14'46" E 308.06 feet;"), its first and last lines skipped. Throws
/// BadInput for what is not a parcel, and for a failed read.
Parcel ReadParcel(std::istream& in);

/// The distance of a course, `text`: a number of feet with "," between
/// thousands, then ', ft, ft. or feet, or nothing. `column` is where it
/// starts on `line`, for the message of BadInput.
double ReadDistance(std::string text, std::uintmax_t line, std::size_t column);

}  // namespace parcel
