// Bearings as text, both ways: a deed's notation or the packed form read
// into the packed form that the library reads, and the bearing of a step
// written to the second, as a deed writes it and packed.
#pragma once

#include <string>

#include "bad_input.h"
#include "point.h"

namespace parcel {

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

}  // namespace parcel
