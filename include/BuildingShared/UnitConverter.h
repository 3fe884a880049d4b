// BuildingShared: unit and notation routines of the building-design model.
//
// Every operation is a static member of UnitConverter and keeps no state,
// so any number of threads may call any of them at once (as long as they do
// not share an output object). Each computes its result from its arguments,
// and the two bearing operations also from the calling thread's locale.
// Results are fixed to the bit: each is a short sequence of IEEE 754 double
// operations, rounded to nearest, in the order documented below.
//
// Units on the library's side are meters, square meters and cubic meters.
// "Rounded onto the grid" means rounded to the nearest multiple of 0.05 of
// the unit, halves away from zero: the value is multiplied by
// GridStepsPerUnit = 20.0, 0.5 is added (or taken away, below zero) and the
// floor (or ceiling) is divided by GridStepsPerUnit.
// The grid result is never -0.0, a NaN rounds to +0.0, infinities stay, and
// a value whose product with 20 overflows gives the infinity of its sign.
#pragma once

#include <CorvaneGeomM02/DVec3d.h>
#include <CorvaneM02/Utf8String.h>

#include <cstddef>

// BUILDINGSHARED_API marks what the library exports: on Windows the DLL
// exports it (BuildingShared_EXPORTS is defined while the DLL itself is
// compiled) and its users import it; elsewhere it has default visibility in
// a library built with hidden visibility.
#if defined(_WIN32)
#if defined(BuildingShared_EXPORTS)
#define BUILDINGSHARED_API __declspec(dllexport)
#else
#define BUILDINGSHARED_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define BUILDINGSHARED_API __attribute__((visibility("default")))
#else
#define BUILDINGSHARED_API
#endif

namespace CorvaneM0200::Building::Shared {

class BUILDINGSHARED_API UnitConverter {
public:
    UnitConverter() = delete;

    /// The status MeetsAndBoundsStringToDouble returns for a text that it
    /// refuses; it returns 0 for a text that it reads.
    static constexpr int FailureStatus = 0x8000;

    // ---- Lengths, areas and volumes into feet -----------------------------
    // value × factor, rounded to a double, then rounded onto the grid of
    // 0.05 of the foot unit. Every factor derives from
    // FeetPerMeter = 3.28084, each product and quotient rounded to a double
    // from left to right.

    /// Meters to feet (× FeetPerMeter) on the grid: ToFeet(1) is 3.3,
    /// ToFeet(0.3048) is 1, ToFeet(-0.0) and ToFeet(NaN) are +0.0.
    static double ToFeet(double value);

    /// Square meters to square feet (× SquareFeetPerSquareMeter =
    /// 10.7639111056, FeetPerMeter × FeetPerMeter) on the grid:
    /// ToSquareFeet(1) is 10.75.
    static double ToSquareFeet(double value);

    /// Cubic meters to cubic feet (× CubicFeetPerCubicMeter =
    /// 35.31467011169671, FeetPerMeter × FeetPerMeter × FeetPerMeter) on the
    /// grid: ToCubicFeet(1) is 35.3, ToCubicFeet(2) is 70.65.
    static double ToCubicFeet(double value);

    // ---- Lengths, areas and volumes from feet -----------------------------
    // One multiplication by the stored reciprocal factor, not rounded: NaN
    // stays NaN, -0.0 stays -0.0. The reciprocal can differ from a division
    // by the factor in the last bit (FromFeet(19) is 5.7911998146816055).

    /// Feet to meters (× MetersPerFoot = 0.3047999902464003,
    /// 1 / FeetPerMeter, not the international 0.3048): FromFeet(3.28084)
    /// is 1.
    static double FromFeet(double value);

    /// Square feet to square meters (× SquareMetersPerSquareFoot =
    /// 0.09290303405420572, 1 / (FeetPerMeter × FeetPerMeter)):
    /// FromSquareFeet(10.7639111056) is 0.9999999999999999.
    static double FromSquareFeet(double value);

    /// Cubic feet to cubic meters (× CubicMetersPerCubicFoot =
    /// 0.028316843873582898, 1 / (FeetPerMeter × FeetPerMeter ×
    /// FeetPerMeter)): FromCubicFeet(35.31467011169671) is 1.
    static double FromCubicFeet(double value);

    // ---- Metric quantities ------------------------------------------------
    // Nothing is converted: all six return `value` rounded onto the grid,
    // in both directions alike. 1.234 gives 1.25, 1.224 gives 1.2, -0.025
    // gives -0.05, -0.0249 gives +0.0; above 8.988465674311579e306 in
    // magnitude the result is the infinity of the value's sign.

    static double ToMeters(double value);          ///< length, meters on the grid
    static double FromMeters(double value);        ///< length, meters on the grid
    static double ToSquareMeters(double value);    ///< area, square meters on the grid
    static double FromSquareMeters(double value);  ///< area, square meters on the grid
    static double ToCubicMeters(double value);     ///< volume, cubic meters on the grid
    static double FromCubicMeters(double value);   ///< volume, cubic meters on the grid

    // ---- Number display ---------------------------------------------------

    /// The display text of `value`: its "%.2f" digits in the default locale,
    /// to the last one (ties of exact values go as printf rounds them: 0.125
    /// gives 0.12), with "," before each group of three digits of the whole
    /// part and "." before the two decimals, in every locale:
    /// 1234567.891 gives "1,234,567.89", 999.999 gives "1,000.00", 0.5
    /// gives "0.50". A negative value shows "-" in front, unless every digit
    /// is zero: -1000 gives "-1,000.00", but -0.0 and -0.004 give "0.00".
    /// Every finite double is written in full (1e20 gives
    /// "100,000,000,000,000,000,000.00"); infinities give "inf" and "-inf",
    /// any NaN "nan". Texts of up to 15 characters allocate nothing; longer
    /// ones allocate the result once, and std::bad_alloc passes to the
    /// caller. No other exception can arise: the text is written in one
    /// pass, so no tail of a formatted text is ever taken and the
    /// "invalid string position" error of such a tail cannot occur.
    static Utf8String PrepareNumberForDisplay(double value);

    // ---- Bearings ---------------------------------------------------------
    // A direction angle is in radians, counter-clockwise from east (+X)
    // towards north (+Y): east 0, north π/2, west π, south 3π/2. A bearing
    // string is a lower-case n or s, the angle from the north-south line,
    // and a lower-case e or w. Numbers are written and read with the calling
    // thread's decimal separator (its C locale), which is never changed.
    // White space around a bearing is space, \t, \n, \v, \f and \r, in every
    // locale. Each step below is one IEEE 754 double operation rounded to
    // nearest, in the order given. Where C runtimes differ (the Windows
    // one's locales, strtod and printf), docs/platforms.md says so, under
    // "The C runtime's number text". The steps name their constants:
    static constexpr double FullTurn = 6.283185307179586;          ///< 2π
    static constexpr double HalfTurn = 3.141592653589793;          ///< π, between n and s
    static constexpr double QuarterTurn = 1.5707963267948966;      ///< π/2, between e and w; the largest bearing angle
    static constexpr double ThreeQuarterTurn = 4.71238898038469;   ///< 3π/2, between w and e
    static constexpr double DegreesPerRadian = 57.29577951308232;  ///< 180/π
    static constexpr double RadiansPerDegree = 0.017453292519943295;  ///< π/180
    static constexpr double RightAngle = 90.0;                        ///< degrees in a quadrant

    /// Writes into `out` the bearing string of `direction`, in decimal
    /// degrees with two decimals: (1, 2, 0) gives "n26.57e", east "n90.00e",
    /// north "n0.00w", west "s90.00w", south "s0.00e". The steps:
    ///   1. theta = DVec3d::From(1, 0, 0).AngleToXY(direction);
    ///   2. a = fmod(theta, FullTurn); if a is not ≥ 0 (negative or NaN),
    ///      a = a + FullTurn, and a sum of exactly FullTurn (theta from
    ///      -4.440892098500626e-16 up to 0) is 0, so that a hair below east
    ///      is east;
    ///   3. the first letter, north_south, is n where 0 ≤ a < HalfTurn, else
    ///      s (NaN included); the last, east_west, is w where
    ///      QuarterTurn ≤ a < ThreeQuarterTurn, else e: each quadrant holds
    ///      the axis at which it begins, counter-clockwise;
    ///   4. bearing = fmod(a, QuarterTurn) × DegreesPerRadian, the angle
    ///      past the quadrant's start in degrees; for n e and for s w,
    ///      bearing = RightAngle − bearing. (Not a × 180/π, then 90 minus
    ///      that: their last bits differ, and then at times the text.)
    ///   5. the text: north_south; bearing rounded to hundredths from its
    ///      exact binary value, ties to even, with no sign, its whole
    ///      degrees without leading zeros, the calling thread's decimal
    ///      separator (any number of bytes) and two digits; east_west.
    ///      These are the correctly rounded hundredths, which is "%.2f"'s
    ///      text wherever printf rounds correctly (glibc's misrounds where
    ///      the separator is a digit: 11.11 as 11211; this writer does not).
    ///      A text of more than 23 bytes (a separator of 18 bytes and 10
    ///      whole degrees or more, or of 19 bytes or more) is cut to its
    ///      first 23 bytes, as snprintf into WrittenCapacity = 24 bytes cuts
    ///      it. A NaN bearing gives "nan", or "-nan" with its sign bit set
    ///      (glibc printf's text), on every system: "snane" or "s-nane".
    /// `out` is replaced whole; the text is short enough that writing it
    /// allocates nothing, so `out` is written only once everything that
    /// could fail is done.
    static void DirectionToMeetsAndBoundsString(Utf8String& out, DVec3d direction);

    // The reader's constants, beside the bearing constants above:
    static constexpr double PackedMinutesScale = 100.0;                   ///< moves the minutes in front of the point
    static constexpr double PackedMinute = 0.01;                          ///< one minute in packed degrees
    static constexpr double DegreesPerMinute = 0.016666666666666666;      ///< 1/60
    static constexpr double PackedSecondsToDegrees = 2.7777777777777777;  ///< 10000/3600
    static constexpr double ExactMinutesLimit = 1e13;                     ///< where the whole-minute rule stops
    /// Bytes of the longest text read, its terminator included.
    static constexpr std::size_t TextCapacity = 100;

    /// Reads the bearing string `text` into `angle`, the direction angle in
    /// radians, and returns 0; or returns FailureStatus for a text that is
    /// not one. The form: white space, n or s, a number that strtod takes
    /// whole in the calling thread's locale (sign, exponent, hexadecimal,
    /// infinity and NaN forms included; white space may stand before it,
    /// not after), e or w, white space. The number is packed degrees:
    /// n45.3015e is 45° 30' 15" east of north, 0.7765987950853104; minutes
    /// and seconds above 59 count as written. The steps, with the constants
    /// above, are:
    ///   1. a null `text`, or one of TextCapacity bytes or more (the limit
    ///      counts bytes, white space included, not characters):
    ///      FailureStatus;
    ///   2. white space is taken off both ends; unless at least 3 bytes
    ///      remain, the first, north_south, n or s and the last, east_west,
    ///      e or w: FailureStatus. The letters are checked before the number
    ///      is read: n1e999x is refused without a range error;
    ///   3. packed = strtod of the bytes between the letters. Unless strtod takes
    ///      them all (n.e, n45 e, n1e999 e): FailureStatus. Where strtod
    ///      reports ERANGE, beyond the range of a double (n1e999e), non-zero
    ///      but converting to zero (n1e-999e) or an inexact subnormal
    ///      (n1e-310e): throws std::out_of_range("stod argument out of
    ///      range"). Digits with at most one separator that strtod would
    ///      read as such are converted without strtod, to the same double;
    ///   4. packed degrees to the bearing angle in radians:
    ///        g = floor(packed); f = packed − g;
    ///        m = floor(f × PackedMinutesScale);
    ///        the whole-minute rule: where 0 ≤ packed < ExactMinutesLimit and
    ///          (g × PackedMinutesScale + (m + 1.0)) / PackedMinutesScale
    ///          == packed, m = m + 1.0;
    ///        s = (f − m × PackedMinute) × PackedSecondsToDegrees;
    ///        d = m × DegreesPerMinute + g;
    ///        bearing = (s + d) × RadiansPerDegree.
    ///      The rule reads a whole-minute text whose double falls just below
    ///      its minute as that minute (n45.30e is 45° 30', not 45° 30' 40");
    ///      from ExactMinutesLimit on, and for a negative packed, the floor
    ///      stands;
    ///   5. if bearing > QuarterTurn, bearing is not ≥ 0 (negative or NaN),
    ///      or packed is negative (n-45e, n-0.01e; n-0e reads as 0):
    ///      FailureStatus;
    ///   6. angle = QuarterTurn − bearing (n e), bearing + QuarterTurn
    ///      (n w), ThreeQuarterTurn − bearing (s w) or
    ///      bearing + ThreeQuarterTurn (s e), from 0 to 2π: n0e is north,
    ///      n90e east (0), s90e east (2π); returns 0.
    /// `angle` after a refusal: untouched at steps 1 to 3 (and by the range
    /// error); at step 5 it holds bearing, the bearing angle in radians, not a
    /// direction angle: n-45.5e leaves -0.78830704548410546, n90.0001e
    /// 1.5708011749317077, ninfe and nnane a NaN.
    /// errno: a text refused at step 1 or 2 (ne, "  ") leaves errno as it
    /// was. From step 3 on errno is set to 0 and then left as strtod sets it
    /// for the bytes between the letters, whatever follows: 0 for n45e and
    /// for n e, ERANGE for n1e999e (which throws) and for n1e999 e (which is
    /// refused).
    /// The success and refusal paths allocate nothing; the range error's
    /// exception allocates its message.
    static int MeetsAndBoundsStringToDouble(double& angle, const char* text);
};

}  // namespace CorvaneM0200::Building::Shared
