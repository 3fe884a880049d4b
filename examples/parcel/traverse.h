// The traverse of a parcel described by metes and bounds: its courses read
// from text (the library's packed bearings or a deed's notation), walked
// from the point of beginning, adjusted by the compass rule, and measured.
// Everything is in feet, east and north; nothing here prints.
#pragma once

#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace parcel {

struct Point {
    double x = 0;  ///< east
    double y = 0;  ///< north
};

struct Course {
    std::string bearing;   ///< in the library's packed form, as it read it
    double direction = 0;  ///< radians counter-clockwise from east
    double feet = 0;
    std::uintmax_t line = 0;  ///< of the input
};

struct Parcel {
    std::string title;  ///< the first comment, without its #
    std::vector<Course> courses;
    std::vector<std::string> warnings;  ///< "line 3: ..." for what was read but looks wrong
};

/// Input that is not a parcel, or a parcel whose figures a double cannot
/// hold; the message names the line where there is one.
struct BadInput : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The fewest courses that enclose an area.
constexpr std::size_t kMinimumCourses = 3;

/// Reads the courses, one a line, as "n54.1446e 308.06" or as a deed writes
/// them ("N 54°14'46" E 308.06 feet"); blank lines and # comments are
/// skipped, a UTF-8 byte-order mark in front of the first line too.
Parcel ReadParcel(std::istream& in);

/// The packed bearing that the library is to read for `deed`, the bearing
/// part of a course line ("N 54°14'46\" E", "n54.1446e", "S 9 05 25 W"), or
/// throws BadInput. Minutes or seconds of 60 or more, or degrees above 90,
/// are packed as written and said in `warning` (else left empty).
std::string PackedBearing(const std::string& deed, std::string& warning);

/// The bearing of a step of `east` and `north` to the nearest second, as a
/// deed writes it: N 54°14'46" E.
std::string DegreesMinutesSeconds(Point step);

/// The same bearing in the library's packed form: n54.1446e.
std::string PackedOf(Point step);

/// The steps east and north along each course (departure and latitude) and
/// the corners: the point of beginning at corners[0], the end of course i
/// at corners[i].
struct Traverse {
    std::vector<Point> steps;
    std::vector<Point> corners = {{}};

    void Add(Point step);
    /// The point of beginning and the ends of all courses but the last.
    std::vector<Point> Outline() const { return {corners.begin(), corners.end() - 1}; }
};

/// Twice the signed area of the polygon through `corners`, positive when
/// they run counter-clockwise (the shoelace formula, closed on itself).
double TwiceSignedArea(const std::vector<Point>& corners);

/// The parcel walked as entered, adjusted, and measured; every figure is
/// finite (Survey() refuses a parcel whose figures overflow).
struct Survey {
    Traverse entered;
    Traverse adjusted;  ///< by the compass rule; closes on the point of beginning
    double perimeter = 0;
    double area = 0;           ///< square feet, of the outline as entered
    double adjusted_area = 0;  ///< square feet

    /// From the end of the last course back to the point of beginning.
    Point Closing() const { return {-entered.corners.back().x, -entered.corners.back().y}; }
    double Misclosure() const;
};

/// A misclosure below this is the trigonometry's rounding, not the
/// survey's: a nanofoot, far below any distance a survey records.
constexpr double kExactClosureFeet = 1e-9;

Traverse Walk(const std::vector<Course>& courses);

/// The compass (Bowditch) rule: each course's latitude and departure take
/// the share of the misclosure that its length is of the perimeter, with
/// the opposite sign.
Traverse CompassRule(const std::vector<Course>& courses, const Traverse& entered, double perimeter);

Survey Measure(const std::vector<Course>& courses);

}  // namespace parcel
