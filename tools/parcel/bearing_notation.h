// Bearings as text, both ways: a deed's notation or the packed form read
// into the packed form that the library reads, and the bearing of a step
// written to the second, as a deed writes it and packed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "bad_input.h"
#include "point.h"

namespace parcel {

/// A mistake in a bearing or a distance, found at byte `at` of the text
/// that was being read: the reader of a line turns it into a column.
struct NotationError : BadInput {
    NotationError(std::size_t at_byte, const std::string& what) : BadInput(what), at(at_byte) {}
    std::size_t at;
};

/// A bearing read from the front of a text.
struct ReadBearing {
    std::string packed;   ///< the packed form that the library is to read
    std::size_t end = 0;  ///< the byte after its east or west letter
    std::string warning;  ///< minutes or seconds of 60 or more, degrees above 90; else ""
};

/// Reads the bearing that starts at byte `from` of `text`: a quadrant
/// letter (N or S), the angle, and a side letter (E or W), in any case.
/// Blanks may stand between a letter and the angle or not, alike on both
/// sides. The angle is the packed form, digits with at most one point
/// (n54.1446e, N 10 E: 10 degrees), or degrees, minutes and seconds, each
/// marked (° or º; ' ′ or ’; " ″ ” or two of the minutes' marks) or
/// apart in order (S 9 05 25 W), only the seconds with decimals. No sign,
/// exponent or hexadecimal number is a bearing: the library would read
/// them, so they are refused here. The bearing ends at its side letter,
/// which is followed by a blank or the end. Throws NotationError at the
/// byte where the bearing goes wrong, or at its last byte where it stops
/// short of its side letter.
ReadBearing ReadBearingAt(std::string_view text, std::size_t from);

/// The packed bearing that the library is to read for `deed`, a bearing
/// alone ("N 54°14'46\" E", "n54.1446e", "S 9 05 25 W"), or throws BadInput.
/// Minutes or seconds of 60 or more, or degrees above 90, are packed as
/// written and said in `warning` (else left empty).
std::string PackedBearing(const std::string& deed, std::string& warning);

/// The bearing of a step of `east` and `north` as a deed writes it:
/// N 54°14'46" E. Every computed bearing takes one rule: the angle from the
/// north-south line, as a double, to the nearest second, a half second
/// away from zero (std::llround). A course's reverse, whose step is the
/// same with the signs turned, has the same angle. Where the angle leaves
/// a letter free (0°: the side; 90°: the meridian), it is the letter of
/// the packed bearing `entered`, the course's as entered; without one due
/// north or south takes E, due east or west N.
std::string DegreesMinutesSeconds(Point step, std::string_view entered = {});

/// The same bearing in the library's packed form: n54.1446e.
std::string PackedOf(Point step, std::string_view entered = {});

/// The same bearing in decimal degrees as the library writes them
/// (n54.25e): the library's hundredths of the step's angle, the same for
/// a course and its reverse, with the letters of DegreesMinutesSeconds.
std::string DecimalOf(Point step, std::string_view entered = {});

/// The bearing as entered, in the packed form `packed` (digits and at most
/// one point between its letters, as ReadBearingAt makes it), written as a
/// deed writes it with its own letters, its seconds from its typed digits,
/// a half second up, the rule of the computed bearings applied to the
/// angle as typed (n15.12405e and s15.12405w both 41"; n45.59595e is
/// N 46°00'00" E; s0w stays S 0°00'00" W). For a packed form of more than
/// 99 degrees, that of `step`.
std::string EnteredDegreesMinutesSeconds(const std::string& packed, Point step);

/// The same, packed to the whole second: n15.1241e.
std::string EnteredPackedOf(const std::string& packed, Point step);

/// The same in decimal degrees, to the hundredth of the angle as typed, a
/// half hundredth up: n10.0018e and s10.0018w are both 10.01.
std::string EnteredDecimalOf(const std::string& packed, Point step);

}  // namespace parcel
