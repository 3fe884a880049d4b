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

/// The bearing of a step of `east` and `north` as a deed writes it:
/// N 54°14'46" E. Every computed bearing takes one rule: the angle from the
/// north-south line, as a double, to the nearest second, a half second
/// away from zero (std::llround). Due north or south takes the side E, due
/// east or west the meridian N.
std::string DegreesMinutesSeconds(Point step);

/// The bearing as entered, in the packed form `packed`, written as a deed
/// writes it, its seconds from its typed digits, a half second up
/// (n15.12405e and s15.12405w both 41"; n45.59595e is N 46°00'00" E); for
/// a packed form that is not plain digits, that of `step`.
std::string EnteredDegreesMinutesSeconds(const std::string& packed, Point step);

/// The same bearing in the library's packed form: n54.1446e.
std::string PackedOf(Point step);

}  // namespace parcel
