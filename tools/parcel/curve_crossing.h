// Where curves meet other courses: an arc against a straight course or
// another arc, for the crossing check.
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

/// True when the arc and the segment from `a` to `b` share a point: they
/// cross, or touch within a relative rounding of 1e-12 of their sizes. A
/// corner `shared` by the two, where given, does not count.
bool Meets(const Arc& arc, Point a, Point b, const std::optional<Point>& shared);

/// True when the two arcs share a point, as the other Meets does.
bool Meets(const Arc& first, const Arc& second, const std::optional<Point>& shared);

/// The crossings of the courses as walked, with each curve taken along its
/// arc rather than its chord: `chords` are the crossings of the chords
/// (Crossings()), whose pairs with a curve in them are decided again along
/// the arcs, and the pairs of an arc with a course that its chord does not
/// cross are added. Course order, as Crossings() gives. Only courses whose
/// boxes overlap are compared: a thin parcel's are few, but at worst every
/// pair is.
std::vector<Crossing> WithArcs(const std::vector<Crossing>& chords, const std::vector<std::optional<Curve>>& curves,
                               const Traverse& traverse);

}  // namespace parcel
