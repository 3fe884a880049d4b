// The traverse of a parcel: its courses walked from the point of
// beginning, adjusted by the compass rule, and measured. Everything is in
// feet, east and north; nothing here prints.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "bad_input.h"
#include "courses.h"
#include "point.h"

namespace parcel {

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

/// Courses that cross: each passes from one side of the other to the other.
/// Courses are numbered from 0; first < second.
struct Crossing {
    std::size_t first = 0;
    std::size_t second = 0;
};

/// The crossings of the courses as walked, the first in course order first
/// (courses that meet at a corner, the last and the first among them, do
/// not cross there). A sweep along east: courses far apart east and west
/// are never compared.
std::vector<Crossing> Crossings(const Traverse& traverse);

/// The parcel walked as entered, adjusted, and measured; every figure is
/// finite (Survey() refuses a parcel whose figures overflow).
struct Survey {
    Traverse entered;
    Traverse adjusted;         ///< by the compass rule; closes on the point of beginning
    double perimeter = 0;      ///< feet along the courses, a curve along its arc
    double area = 0;           ///< square feet, of the outline as entered
    double adjusted_area = 0;  ///< square feet
    /// The curves as adjusted, course by course (nothing for a straight one).
    std::vector<std::optional<Curve>> adjusted_curves;
    /// Of the courses as entered, a curve along its arc; with any, the
    /// areas are the net of the loops, each loop's area signed by the way
    /// it runs.
    std::vector<Crossing> crossings;

    /// From the end of the last course back to the point of beginning.
    Point Closing() const { return {-entered.corners.back().x, -entered.corners.back().y}; }
    double Misclosure() const;
    /// The course whose direction is nearest to the misclosure's, either
    /// way: a blunder in its distance would leave such a misclosure.
    std::size_t LikeliestBlunder() const;
};

/// A misclosure below this is the trigonometry's rounding, not the
/// survey's: a nanofoot, far below any distance a survey records.
constexpr double kExactClosureFeet = 1e-9;

Traverse Walk(const std::vector<Course>& courses);

/// The compass (Bowditch) rule: each course's latitude and departure take
/// the share of the misclosure that its length is of the perimeter, with
/// the opposite sign; a curve's chord is moved by the share of its arc.
Traverse CompassRule(const std::vector<Course>& courses, const Traverse& entered, double perimeter);

Survey Measure(const std::vector<Course>& courses);

}  // namespace parcel
