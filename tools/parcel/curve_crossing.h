// Where curves meet other courses: an arc against a straight course or
// another arc, for the contact check of a parcel with curves.
#pragma once

#include <optional>
#include <vector>

#include "courses.h"
#include "point.h"
#include "traverse.h"

namespace parcel {

/// An arc from `from` to `to` along `curve`.
struct Arc {
    Point from;
    Point to;
    Curve curve;
};

/// The distance from `p` to the nearest point of the arc.
double Distance(Point p, const Arc& arc);

/// How the arc and the segment meet within `tolerance`, as Meet() judges
/// two segments: they cross; an end of one lies within the tolerance of the
/// other, or the arc passes within it of the segment, and they touch. A
/// corner `shared` by the two, where given, does not count, nor does the
/// tolerance about it.
std::optional<ContactKind> MeetArc(const Arc& arc, Segment segment, const std::optional<Point>& shared,
                                   double tolerance);

/// How the two arcs meet, as MeetArc judges; arcs of one circle that run
/// along each other overlap.
std::optional<ContactKind> MeetArcs(const Arc& first, const Arc& second, const std::optional<Point>& shared,
                                    double tolerance);

/// The contact of a parcel with curves, each taken along its arc: of the
/// pairs of courses that meet where they should not, the lowest numbered
/// (by its first course, then its second), or none. The courses' boxes are
/// swept from west to east and only those that overlap are compared:
/// quadratic at worst, where FirstContact() over straight courses is
/// n log n.
std::optional<Contact> ContactWithArcs(const std::vector<std::optional<Curve>>& curves, const Traverse& traverse,
                                       double tolerance);

}  // namespace parcel
