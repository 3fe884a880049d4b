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

/// How two courses as walked meet where they should not: they cross, one
/// touches the other at a point that is not their shared corner (a corner
/// on the other course, two corners at one point, a near miss within the
/// tolerance), or they run along each other for more than the tolerance.
enum class ContactKind { kCross, kTouch, kOverlap };

/// Two courses that meet, numbered from 0; first < second.
struct Contact {
    ContactKind kind = ContactKind::kCross;
    std::size_t first = 0;
    std::size_t second = 0;
};

/// The distance within which courses are taken to meet: 0.005 ft, half
/// the hundredth to which deeds give distances, or a ten-thousandth of
/// the perimeter for a parcel less than 50 ft round, so that a small
/// parcel is judged by its own size; and never below a trillionth of the
/// perimeter, far above the rounding of the walk.
double ContactTolerance(double perimeter);

/// A straight course from one corner to the next.
struct Segment {
    Point from;
    Point to;
};

/// How courses `a` and `b` meet within `tolerance`, if they do; `adjacent`
/// for courses that share the corner a.to = b.from, which meet there as
/// they should and only overlap by running back.
std::optional<ContactKind> Meet(Segment a, Segment b, bool adjacent, double tolerance);

/// What the sweep did, for showing that it stays within n log n steps and
/// n places.
struct SweepCount {
    std::size_t events = 0;       ///< courses entered and left
    std::size_t comparisons = 0;  ///< of a course with one in the sweep line
    std::size_t pairs = 0;        ///< pairs of courses tested for meeting
    std::size_t most_active = 0;  ///< courses in the sweep line at once
    std::size_t places = 0;       ///< elements held, all told
};

/// The first pair of courses found to meet where they should not (the
/// last and the first meet at the point of beginning, and courses with
/// nothing between them but courses shorter than the tolerance meet at
/// their corner), or none. A sweep
/// from west to east keeps the courses that it is crossing in their order
/// from south to north, in a balanced tree, and tests each course only
/// against its neighbours in that order when they become neighbours:
/// O(n log n) steps and O(n) places; it stops at the first pair found.
/// Of the pairs meeting at one place, the lowest numbered is named. It
/// finds a pair wherever comparing every pair would, for courses longer
/// than twice the tolerance; where several courses shorter than that zigzag
/// within it, a touch among them can go unseen.
std::optional<Contact> FirstContact(const Traverse& traverse, double tolerance, SweepCount* count = nullptr);

/// One course taken as the blunder: its length alone or its bearing alone
/// corrected to close the traverse as nearly as it can.
/// A tangent curve's arc (its central angle) alone, its end moving along
/// its circle, is a third kind.
enum class BlunderKind { kLength, kBearing, kArc };

struct Blunder {
    std::size_t course = 0;
    BlunderKind kind = BlunderKind::kLength;
    Point step;               ///< the course corrected
    double feet = 0;          ///< its corrected length
    double perimeter = 0;     ///< with the correction
    double misclosure = 0;    ///< what is left with the correction
    bool transposed = false;  ///< the length is the entered one with two digits swapped
    double arc = 0;           ///< of a tangent curve fitted by its arc
};

/// The distance as entered with two neighbouring digits swapped, each of
/// them ("380.06": 830.06, 308.06, 380.60).
std::vector<double> Transpositions(double feet);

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
    double tolerance = 0;  ///< ContactTolerance(perimeter)
    /// Of the courses as entered, a curve along its arc; with one, the
    /// areas are the net of the loops, each loop's area signed by the way
    /// it runs.
    std::optional<Contact> contact;

    /// From the end of the last course back to the point of beginning.
    Point Closing() const { return {-entered.corners.back().x, -entered.corners.back().y}; }
    double Misclosure() const;
    /// No misclosure, or one below a trillionth of the perimeter: the
    /// rounding of the walk, better than any closure a survey is held to.
    bool ClosesExactly() const;
    /// Perimeter to misclosure; infinite for a traverse that closes exactly.
    double Ratio() const;
    /// Every course fitted in turn as the one blunder, by its length and by
    /// its bearing: the fits that leave the least misclosure, within the
    /// rounding of one another, in course order (a length before a
    /// bearing). A length fit takes a transposition of the entered digits
    /// where one closes within `least_ratio` (0: never).
    std::vector<Blunder> LikeliestBlunders(const std::vector<Course>& courses, double least_ratio) const;
};

/// From this ratio of perimeter to misclosure on, a traverse closes exactly.
constexpr double kExactRatio = 1e12;

Traverse Walk(const std::vector<Course>& courses);

/// The compass (Bowditch) rule: each course's latitude and departure take
/// the share of the misclosure that its length is of the perimeter, with
/// the opposite sign; a curve's chord is moved by the share of its arc.
Traverse CompassRule(const std::vector<Course>& courses, const Traverse& entered, double perimeter);

Survey Measure(const std::vector<Course>& courses);

}  // namespace parcel
