// Courses along circular curves: the curve line read, and the curve's
// figures. A curve is walked as its chord, a straight course from its first
// point to its last; the arc adds to the perimeter, and the circular segment
// between arc and chord to the area.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "courses.h"
#include "point.h"

namespace parcel {

/// True for a line that is a curve: "curve ..." or, as a description
/// writes it, "along a curve ...".
bool IsCurveLine(std::string_view text);

/// The course of a curve line, `text` (trimmed, a part of `raw`, the line
/// as read, for the columns): "curve left|right RADIUS (ARC | delta ANGLE)
/// [CHORD-BEARING]", or a description's "along a curve to the right having
/// a radius of ..., a central angle of ..., the chord of which bears ...".
/// Without a chord bearing the curve leaves in the direction in which the
/// course before it, the last of `before`, ends. Throws BadInput naming the
/// line and column; a bearing read otherwise than a surveyor would is said
/// in `warnings`.
Course ReadCurve(std::string_view text, std::string_view raw, std::uintmax_t line, const std::vector<Course>& before,
                 std::vector<std::string>& warnings);

/// The length along a course: the arc of a curve, else its distance.
double Along(const Course& course);

double ArcLength(const Curve& curve);
/// From the point of curvature to where the tangents meet; none at a
/// central angle of a half turn or more, where they do not meet ahead.
std::optional<double> TangentLength(const Curve& curve);

/// Twice the area between the arc and its chord, signed as the shoelace
/// formula signs area: positive where the arc bulges to the right of its
/// chord (a curve to the left), which a counter-clockwise parcel gains.
double TwiceSegmentArea(const Curve& curve);

/// The sum of TwiceSegmentArea over the curves of `curves`, course by
/// course; 0 for none.
double TwiceSegmentAreas(const std::vector<std::optional<Curve>>& curves);

/// The curves of `courses`, course by course (nothing for a straight one).
std::vector<std::optional<Curve>> CurvesOf(const std::vector<Course>& courses);

/// The curves after the compass rule has moved their chords to `steps`:
/// each keeps its radius and side; its central angle (and so its arc)
/// follows from the new chord, on the same side of a half turn. A chord
/// grown longer than its circle's diameter takes the half circle on it,
/// whose radius is then half the chord.
std::vector<std::optional<Curve>> AdjustedCurves(const std::vector<Course>& courses, const std::vector<Point>& steps);

/// The curve whose chord is `chord` long: by its radius, with its central
/// angle kept; by its central angle, with its radius kept (on the same side
/// of a half turn), or none for a chord longer than the diameter.
Curve WithChordByRadius(const Curve& curve, double chord);
std::optional<Curve> WithChordByAngle(const Curve& curve, double chord);

/// The curve from `from` to `to` with its central angle fitted, its radius
/// and first direction kept, so that its end, moving along its circle,
/// comes nearest `target`; how far from it the end is left in `left`. None
/// where the end would come back to its start.
std::optional<Curve> ArcFitted(Point from, Point to, const Curve& curve, Point target, double& left);

/// The chord of `curve` from its first direction `heading` (radians
/// counter-clockwise from east).
Point ChordOf(const Curve& curve, double heading);

/// The arc's middle point and its circle's centre, for a curve whose chord
/// runs from `a` to `b`.
Point ArcMiddle(Point a, Point b, const Curve& curve);
Point ArcCentre(Point a, Point b, const Curve& curve);

/// The box around the arc from `a` to `b`: its south-west and north-east
/// corners.
void ArcBounds(Point a, Point b, const Curve& curve, Point& low, Point& high);

/// The curve as it is written: its radius `radius` (as its text reads
/// back) and its central angle to AngleDecimals(radius) places of a
/// second, as the curve line reads them.
Curve AsWritten(const Curve& curve, double radius);

/// The chord of a curve: 2 R sin(delta / 2).
double ChordLength(const Curve& curve);

/// The places of a second to which a curve of `radius` feet writes its
/// central angle, so that its arc is written to the hundredth: none up to
/// a radius of 2,062 ft, one more for each ten times that.
int AngleDecimals(double radius);

/// An angle to the second, or to `decimals` places of it, as a deed
/// writes a central angle: 90°00'00", 0°03'00.40".
std::string DegreesMinutesSecondsOf(double radians, int decimals = 0);

/// The same, packed as the curve line reads it: 90.0000, 0.030040.
std::string PackedAngleOf(double radians, int decimals = 0);

}  // namespace parcel
