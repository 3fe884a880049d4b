// A parcel's courses read from text, one a line, each a bearing (the
// library's packed form or a deed's notation) and a distance in feet, or a
// curve (curve.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bad_input.h"

namespace parcel {

/// A course along a circular curve, walked as its chord: the course's
/// bearing, direction and feet are the chord's.
struct Curve {
    bool right = false;    ///< turns clockwise as the traverse runs
    double radius = 0;     ///< feet
    double delta = 0;      ///< the central angle in radians, above 0 and below a whole turn
    bool tangent = false;  ///< leaves in the direction that the course before it ends in
};

struct Course {
    std::string bearing;   ///< in the library's packed form, as it read it
    double direction = 0;  ///< radians counter-clockwise from east
    double feet = 0;
    std::uintmax_t line = 0;  ///< of the input
    std::optional<Curve> curve;
};

struct Parcel {
    std::string title;      ///< the first comment, without its #
    std::string beginning;  ///< the point of beginning, as a "beginning at" line names it; else ""
    /// Read from a description (its courses "thence ... feet;"): the courses
    /// of a parcel already adjusted, written to the second and the hundredth.
    bool described = false;
    std::vector<Course> courses;
    std::vector<std::string> warnings;  ///< "line 3: ..." for what was read but looks wrong
};

/// The fewest courses that enclose an area.
constexpr std::size_t kMinimumCourses = 3;

/// A distance read from a text.
struct ReadFeet {
    double feet = 0;
    std::size_t end = 0;  ///< the byte after it, its unit and "more or less"
};

/// Reads the distance that starts at byte `from` of `text`: a number of
/// feet, digits with at most one point, "," between groups of three digits
/// before the point (1,234.56; not 0,500 or 1,5: a decimal comma is
/// refused), and an exponent for a figure past what digits are typed in
/// (1e200), no sign; then, at once or after blanks, a unit (ft, ft., feet, foot,
/// or a mark: ' ’ ′), in any case; then "more or less", after a comma or
/// not. Throws NotationError (bearing_notation.h) at the byte where it goes
/// wrong.
ReadFeet ReadFeetAt(std::string_view text, std::size_t from);

/// Reads the courses, one a line, as "n54.1446e 308.06" or as a deed writes
/// them ("N 54°14'46" E 308.06 feet"), each bearing by ReadBearingAt
/// (bearing_notation.h) and distance by ReadFeetAt, then blanks and a
/// comment (# ...) or nothing; the no-break and thin spaces of a word
/// processor are blanks; a curve as ReadCurve (curve.h) reads it. Blank lines and # comments, indented or not,
/// are skipped, a UTF-8 byte-order mark at the start of the file too (and
/// nowhere else). A line "beginning at ..." before the courses names the
/// point of beginning. A description as the program writes it reads as its
/// courses ("thence N 54°14'46" E 308.06 feet;"), its first line naming
/// the point of beginning and its last skipped. A line other than a comment
/// that is not UTF-8 is refused naming the byte and the likely encoding
/// (Latin-1 or Windows-1252; UTF-16); a comment may hold any bytes. Throws BadInput, "line 3, column 8: ...", for what
/// is not a parcel, and for a failed read.
Parcel ReadParcel(std::istream& in);

}  // namespace parcel
