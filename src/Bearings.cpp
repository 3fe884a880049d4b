// Bearings: surveyor's bearing strings written from plan directions and read
// back into direction angles.
//
// A direction angle is in radians, counter-clockwise from east (+X) towards
// north (+Y). A bearing string is a quadrant letter n or s, the angle between
// the north-south line and the direction, and a quadrant letter e or w. The
// writer puts decimal degrees between the letters (n26.57e); the reader takes
// packed degrees there, whole degrees then two digits of minutes then
// seconds (n45.3015e is 45 degrees 30 minutes 15 seconds), so a written text
// that is not a whole number of degrees reads back as another angle.
//
// Both operations use the calling thread's decimal separator, which they
// never change; the C runtime's side of that (the separator, white space,
// strtod) is in CRuntimeText.cpp. The writer makes its text in one pass: it
// rounds the exact binary value of the bearing to hundredths, ties to even,
// as "%.2f" does, from its product by 100 wherever that decides it and in
// integers otherwise (Hundredths.h). The reader converts the common text,
// digits with at most one separator, by one correctly rounded division, as
// strtod would; every other text goes to strtod itself.
//
// A NaN, read or given, is carried through unchanged, its sign and payload
// with it, on every processor, not remade by the arithmetic
// (docs/platforms.md, "NaN sign").
#include "ExactArithmetic.h"

#include <BuildingShared/UnitConverter.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "BearingConstants.h"
#include "CRuntimeText.h"
#include "Hundredths.h"

namespace CorvaneM0200::Building::Shared {
using namespace BearingConstants;
namespace {

// The steps' constants are in BearingConstants.h. What the code below
// relies on of them:
static_assert(FullTurn == 4 * QuarterTurn, "a full turn is four quarters exactly");
static_assert(HalfTurn == 2 * QuarterTurn, "a half turn is two quarters exactly");
// Below ExactMinutesLimit the sum g × 100 + minutes is a whole number that a
// double holds exactly, so the whole-minute check is exact.
static_assert(ExactMinutesLimit * PackedMinutesScale < 0x1p53);

constexpr int Success = 0;                             ///< the text was read
constexpr int Failure = UnitConverter::FailureStatus;  ///< the text is not a bearing string
static_assert(TextCapacity - 3 <= MaxStrtodText, "the angle text of the longest text read fits strtod's copy");

// ---- Reading ----------------------------------------------------------------

/// Whole numbers up to this are doubles exactly.
constexpr std::uint64_t ExactWholeLimit = std::uint64_t{1} << 53;
/// 10^0 to 10^22, every one a double exactly.
constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int MaxExactDecimals = 22;

/// Most digits that a std::uint64_t always holds (10^19 - 1 < 2^64); so at
/// most 19 decimals, each power of ten of which is exact.
constexpr std::ptrdiff_t MaxPlainDigits = 19;
static_assert(MaxPlainDigits <= MaxExactDecimals);

/// Reads up to `most` digits at `p` into `whole`; returns where they end.
/// No byte after the first that is not a digit is read.
const unsigned char* ReadDigits(const unsigned char* p, std::ptrdiff_t most, std::uint64_t& whole)
{
    for (; most > 0; --most) {
        const unsigned digit = static_cast<unsigned>(*p) - '0';
        if (digit >= 10) {
            break;
        }
        whole = whole * 10 + digit;  // unsigned: a 20th digit may wrap, and the text is then refused
        ++p;
    }
    return p;
}

/// Reads the angle text [begin, end) when it is at least one and at most
/// 19 digits with at most one separator, k of them after it, that make a
/// whole number w of at most 2^53. Its value is w / 10^k, which is strtod's
/// for the text, because:
///  1. w and 10^k (k ≤ 19 ≤ 22) are doubles exactly, so the one division
///     rounds the exact quotient to nearest, as strtod rounds the text;
///  2. strtod takes digits first, and where a separator follows them, no
///     byte of it means anything else to strtod (a sign, a digit, white
///     space, x, e, p, a letter of inf or nan), so strtod reads the text as
///     digits, separator, digits too;
///  3. such a text is never out of range, so strtod would clear errno and
///     leave it; this does the same.
/// Every other text returns false, with errno untouched, and is left to
/// strtod.
bool ReadPlainDecimal(const unsigned char* begin, const unsigned char* end, double& value)
{
    if (end - begin > MaxPlainDigits + 1) {
        return false;  // more than 19 digits and a one-byte separator: strtod's
    }
    std::uint64_t whole = 0;
    const unsigned char* p = ReadDigits(begin, end - begin, whole);
    std::ptrdiff_t digits = p - begin;
    std::ptrdiff_t decimals = 0;
    if (p < end) {
        const Separator separator = DecimalSeparator();
        // A one-byte separator, the common one, is compared without a call.
        const bool plain = (separator.size == 1)
                               ? *p == static_cast<unsigned char>(separator.bytes[0]) && !StrtodBytes[*p]
                               : separator.size != 0 && static_cast<std::size_t>(end - p) >= separator.size &&
                                     std::memcmp(p, separator.bytes, separator.size) == 0 &&
                                     !StrtodReadsAByteOf(separator);
        if (!plain) {
            return false;
        }
        const unsigned char* const fraction = p + separator.size;
        p = ReadDigits(fraction, end - fraction, whole);
        if (p != end) {
            return false;
        }
        decimals = p - fraction;
        digits += decimals;
    }
    if (digits == 0 || digits > MaxPlainDigits || whole > ExactWholeLimit) {
        return false;
    }
    errno = 0;
    value = static_cast<double>(whole) / PowersOfTen[decimals];
    return true;
}

/// floor(x), to the bit. For x from +0 up to 2^52 the floor is the whole
/// part, which the conversion to a 64-bit integer takes exactly (and which
/// keeps +0); everything else (-0, negatives, large numbers, infinities,
/// NaN) goes to floor itself.
double Floor(double x)
{
    constexpr double TwoTo52 = 4503599627370496.0;
    if (!std::signbit(x) && x < TwoTo52) {
        return static_cast<double>(static_cast<std::int64_t>(x));
    }
    return std::floor(x);
}

// The bearing angle in decimal degrees that packed degrees N carry: the
// whole part is degrees, the first two decimals minutes, the rest seconds.
// Each step is one double operation rounded to nearest, in this order:
//   g = floor(N); f = N - g; m = floor(f × 100);
//   s = (f - m × 0.01) × 2.7777777777777777;  d = m × (1/60) + g;  D = s + d.
// Minutes and seconds above 59 count as written (45.7590 is 46.275 degrees).
//
// The whole-minute rule: 45.30 is held as 45.29999999999999715..., f × 100
// is 29.999999999999716 and the floor says 29 (29 minutes and 100 seconds).
// Where N is the double nearest to W / 100, W = g × 100 + m + 1, the text
// was that whole minute (as far as a double can tell), and m + 1 is taken.
// The test is exact, because, for 0 ≤ N < 1e13:
//  1. g × 100 + m + 1 is a whole number below 2^53, a double exactly, so
//     (g × 100 + m + 1) / 100 is the double nearest to W / 100;
//  2. a unit in the last place of N is at most 2^-9, so N × 100 lies within
//     50 units (below 0.1) of W, and f × 100, rounded by less than 2^-46,
//     lies within 0.1 below m + 1: more than 0.5 above m;
//  3. so where f × 100 lies 0.5 or less above m, N is not that double, and
//     the test fails by itself.
// It is made for every N, with no branch: whether it succeeds is as hard to
// foresee as the seconds of the text, and the one division costs less than
// a wrong guess. Every other N keeps the floor, and its result is the plain
// steps' to the bit; negative numbers keep the plain steps and are refused
// after decoding.
double DecimalDegrees(double packed)
{
    const double g = Floor(packed);
    const double f = packed - g;
    const double minutes = f * PackedMinutesScale;
    const double floor_minutes = Floor(minutes);
    const double next = floor_minutes + 1.0;
    const bool whole_minute = static_cast<int>(packed >= 0.0) & static_cast<int>(packed < ExactMinutesLimit) &
                              static_cast<int>((g * PackedMinutesScale + next) / PackedMinutesScale == packed);
    const double m = whole_minute ? next : floor_minutes;
    const double s = (f - m * PackedMinute) * PackedSecondsToDegrees;
    const double d = m * DegreesPerMinute + g;
    return s + d;
}

// ---- Writing ----------------------------------------------------------------

/// fmod(a, QuarterTurn), exactly. For 0 ≤ a < FullTurn (-0 included) the
/// remainder is a − k × QuarterTurn, k from 0 to 3, taken in at most two
/// subtractions, each exact, because:
///  1. HalfTurn is exactly 2 × QuarterTurn and FullTurn 4 × QuarterTurn;
///  2. HalfTurn ≤ a < 2 × HalfTurn: a − HalfTurn is exact (Sterbenz);
///  3. QuarterTurn ≤ a < 2 × QuarterTurn: a − QuarterTurn is exact (Sterbenz);
///  4. an exact difference is the exact remainder that fmod gives, and -0
///     stays -0, as in fmod.
/// Anything else (NaN) goes to fmod itself.
double QuarterRemainder(double a)
{
    if (!(a >= 0.0 && a < FullTurn)) {
        return std::fmod(a, QuarterTurn);
    }
    if (a >= HalfTurn) {
        a -= HalfTurn;
    }
    if (a >= QuarterTurn) {
        a -= QuarterTurn;
    }
    return a;
}

/// Copies the `size` bytes at `bytes` to `p`, or as many as fit before
/// `last`; returns the end.
char* PutCut(char* p, const char* last, const char* bytes, std::size_t size)
{
    const std::size_t fits = std::min(size, static_cast<std::size_t>(last - p));
    for (std::size_t i = 0; i < fits; ++i) {
        *p++ = bytes[i];
    }
    return p;
}

/// Writes the text "%c%.2f%c" makes of the letters and `bearing` (from 0 to
/// 90, or NaN) into `text`, cut to the capacity as snprintf would cut it;
/// returns its length. Only a separator of 18 bytes or more is cut: the
/// letter, two digits, the separator and the tail of three bytes then take
/// 24 bytes or more.
std::size_t PutBearing(char (&text)[WrittenCapacity], char north_south, double bearing, char east_west)
{
    char* p = text;
    *p++ = north_south;
    if (std::isnan(bearing)) {
        // printf's NaN, its sign in front as for a number. A number's sign
        // is never set: every bearing from 0 to 90 is +0 or above.
        if (std::signbit(bearing)) {
            *p++ = '-';
        }
        *p++ = 'n';
        *p++ = 'a';
        *p++ = 'n';
        *p++ = east_west;
        return static_cast<std::size_t>(p - text);
    }
    const Hundredths rounded = RoundSmallToHundredths(bearing);
    const auto whole = static_cast<unsigned>(rounded.whole);  // 0 to 90
    const unsigned cents = rounded.cents;
    // Both digits of the whole degrees are written, from the second one on
    // where the first would be a leading zero; the byte after the text is
    // written over next.
    const auto lone = static_cast<std::size_t>(whole < 10);
    std::memcpy(p, DigitPairs + 2 * static_cast<std::size_t>(whole) + lone, 2);
    p += 2 - lone;
    const Separator separator = DecimalSeparator();
    if (separator.size == 1) {
        // Seven bytes at most: never cut.
        *p++ = separator.bytes[0];
        PutPair(p, cents);
        p[2] = east_west;
        return static_cast<std::size_t>(p + 3 - text);
    }
    char tail[3] = {};
    PutPair(tail, cents);
    tail[2] = east_west;
    char* const last = text + WrittenCapacity - 1;  // where the terminator goes at the latest
    p = PutCut(p, last, separator.bytes, separator.size);
    p = PutCut(p, last, tail, sizeof tail);
    return static_cast<std::size_t>(p - text);
}

/// Reads any text into its letters and packed degrees, as the operation's
/// steps read it: Success, Failure, or the standard library's out_of_range
/// where strtod reports its number out of range.
int ReadAnyText(const char* text, unsigned char& north_south, double& packed, unsigned char& east_west)
{
    const std::size_t length = ::strnlen(text, TextCapacity);
    if (length >= TextCapacity) {
        return Failure;  // longer than any bearing string is read
    }
    // White space around the bearing is ignored. Bytes are classified as
    // unsigned char: a byte of 0x80 or more is a character, not a negative
    // number. The letters are checked before the number is read.
    const auto* first = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* last = first + length;
    while (first < last && IsSpace(*first)) {
        ++first;
    }
    while (last > first && IsSpace(last[-1])) {
        --last;
    }
    if (last - first < 3) {
        return Failure;
    }
    north_south = first[0];
    east_west = last[-1];
    if ((north_south != 'n' && north_south != 's') || (east_west != 'e' && east_west != 'w')) {
        return Failure;
    }

    // The number between the letters must be all number: strtod skips white
    // space in front of it (n 45e reads), but nothing may follow (n45 e).
    if (!ReadPlainDecimal(first + 1, last - 1, packed)) {
        switch (ReadWithStrtod(first + 1, last - 1, packed)) {
            case Conversion::Number:
                return Success;
            case Conversion::NotANumber:
                return Failure;
            case Conversion::OutOfRange:
                // The message of the standard library's string-to-double
                // conversion.
                throw std::out_of_range("stod argument out of range");
        }
    }
    return Success;
}

/// Reads the common text in one pass: a letter n or s, at most 19 digits
/// with at most one separator of one byte among them, a letter e or w and
/// the terminator, with no white space. It gives what ReadAnyText gives for
/// that text, because:
///  1. such a text is at most 23 bytes long, below TextCapacity, and begins
///     and ends with a letter, so ReadAnyText's length check and trimming
///     leave it whole, and its letters are these two;
///  2. the number between them is the one that ReadPlainDecimal reads, with
///     the same separator test, the same digits and the same refusals (no
///     digit, more than 19, or a whole number above 2^53), and its value
///     and errno are ReadPlainDecimal's.
/// No byte after the terminator, nor after the first 44 bytes, is read:
/// each byte is read only where every byte before it is a letter, a digit
/// or the separator. Every other text returns false, with errno untouched,
/// and is left to ReadAnyText.
bool ReadCommonText(const unsigned char* text, unsigned char& north_south, double& packed, unsigned char& east_west)
{
    north_south = text[0];
    if (north_south != 'n' && north_south != 's') {
        return false;
    }
    const unsigned char* const begin = text + 1;
    std::uint64_t whole = 0;
    const unsigned char* p = ReadDigits(begin, MaxPlainDigits + 1, whole);
    std::ptrdiff_t digits = p - begin;
    std::ptrdiff_t decimals = 0;
    if (*p != 'e' && *p != 'w') {
        const Separator separator = DecimalSeparator();
        if (separator.size != 1 || *p != static_cast<unsigned char>(separator.bytes[0]) || StrtodBytes[*p]) {
            return false;
        }
        const unsigned char* const fraction = p + 1;
        p = ReadDigits(fraction, MaxPlainDigits + 1, whole);
        decimals = p - fraction;
        digits += decimals;
    }
    east_west = *p;
    if ((east_west != 'e' && east_west != 'w') || p[1] != '\0') {
        return false;
    }
    if (digits == 0 || digits > MaxPlainDigits || whole > ExactWholeLimit) {
        return false;
    }
    errno = 0;
    packed = static_cast<double>(whole) / PowersOfTen[decimals];
    return true;
}

}  // namespace

int UnitConverter::MeetsAndBoundsStringToDouble(double& angle, const char* text)
{
    if (text == nullptr) {
        return Failure;
    }
    unsigned char north_south = 0;
    unsigned char east_west = 0;
    double packed = 0.0;
    if (!ReadCommonText(reinterpret_cast<const unsigned char*>(text), north_south, packed, east_west)) {
        const int read = ReadAnyText(text, north_south, packed, east_west);
        if (read != Success) {
            return read;
        }
    }

    const double bearing = std::isnan(packed) ? packed : DecimalDegrees(packed) * RadiansPerDegree;
    angle = bearing;
    // From 0 to 90 degrees; NaN fails too. A negative number fails even where
    // the floor of its whole part decodes it to a small positive angle
    // (-0.01 would read as 0.65 degrees); -0 reads as 0.
    if (bearing > QuarterTurn || !(bearing >= 0.0) || packed < 0.0) {
        return Failure;
    }
    // n e: π/2 − b; n w: b + π/2; s w: 3π/2 − b; s e: b + 3π/2, chosen with
    // no branch on the letters: x − b is x + (−b), and a sum does not depend
    // on the order of its terms, in every rounding.
    const bool north = north_south == 'n';
    const double offset = north ? QuarterTurn : ThreeQuarterTurn;
    const bool counted_back = north == (east_west == 'e');
    angle = offset + (counted_back ? -bearing : bearing);
    return Success;
}

void UnitConverter::DirectionToMeetsAndBoundsString(Utf8String& out, DVec3d direction)
{
    const double theta = DVec3d::From(1, 0, 0).AngleToXY(direction);
    // One turn, from 0: fmod is exact and keeps the sign of theta, so inside
    // one turn either way (atan2's range) it is theta itself. A remainder a
    // hair below zero (above -4.5e-16) rounds up to a whole turn when the
    // turn is added; that direction is east, as 0 is, not due south.
    double a = (std::fabs(theta) < FullTurn) ? theta : std::fmod(theta, FullTurn);
    if (!(a >= 0.0)) {
        a += FullTurn;
        if (a == FullTurn) {
            a = 0.0;
        }
    }
    // Each quadrant includes the axis at which it begins, counter-clockwise;
    // a NaN falls to s and e.
    const char north_south = (a >= 0.0 && a < HalfTurn) ? 'n' : 's';
    const char east_west = (a >= QuarterTurn && a < ThreeQuarterTurn) ? 'w' : 'e';
    double bearing = QuarterRemainder(a) * DegreesPerRadian;
    if ((north_south == 'n') == (east_west == 'e')) {
        bearing = RightAngle - bearing;  // n e and s w count from the east-west line
    }
    if (std::isnan(theta)) {
        bearing = theta;
    }
    char text[WrittenCapacity];
    const std::size_t length = PutBearing(text, north_south, bearing, east_west);
    // The text replaces what `out` held. Up to 15 bytes (every text but one
    // with a separator of 10 bytes or more) fit the string's own buffer, so
    // this cannot fail; a longer one is allocated before `out` is changed,
    // so if that fails `out` keeps its text. This is what moving a new
    // string in does, without making the string first.
    out.assign(text, length);
}

}  // namespace CorvaneM0200::Building::Shared
