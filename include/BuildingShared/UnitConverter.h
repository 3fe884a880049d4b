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
// the unit, halves away from zero: the value is scaled by 20, 0.5 is added
// (or taken away, below zero) and the floor (or ceiling) is divided by 20.
// The grid result is never -0.0, a NaN rounds to +0.0, infinities stay, and
// a value whose product with 20 overflows gives the infinity of its sign.
#pragma once

#include <CorvaneGeomM02/DVec3d.h>
#include <CorvaneM02/Utf8String.h>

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
    // 0.05 of the foot unit. The factors derive from 3.28084 feet per meter.

    /// Meters to feet on the grid: ToFeet(1) is 3.3, ToFeet(0.3048) is 1,
    /// ToFeet(-0.0) and ToFeet(NaN) are +0.0.
    static double ToFeet(double value);

    /// Square meters to square feet (× 10.7639111056) on the grid:
    /// ToSquareFeet(1) is 10.75.
    static double ToSquareFeet(double value);

    /// Cubic meters to cubic feet (× 35.31467011169671) on the grid:
    /// ToCubicFeet(1) is 35.3, ToCubicFeet(2) is 70.65.
    static double ToCubicFeet(double value);

    // ---- Lengths, areas and volumes from feet -----------------------------
    // One multiplication by the stored reciprocal factor, not rounded: NaN
    // stays NaN, -0.0 stays -0.0. The reciprocal can differ from a division
    // by the factor in the last bit (FromFeet(19) is 5.7911998146816055).

    /// Feet to meters (× 0.3047999902464003, 1/3.28084, not the
    /// international 0.3048): FromFeet(3.28084) is 1.
    static double FromFeet(double value);

    /// Square feet to square meters (× 0.09290303405420572):
    /// FromSquareFeet(10.7639111056) is 0.9999999999999999.
    static double FromSquareFeet(double value);

    /// Cubic feet to cubic meters (× 0.028316843873582898):
    /// FromCubicFeet(35.31467011169671) is 1.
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
    // and a lower-case e or w. Numbers are written and read in the calling
    // thread's C locale (its decimal separator), which is never changed.
    // White space around a bearing is the six characters of the default
    // locale (space, \t, \n, \v, \f, \r) in every locale on every system.
    // Windows: the C runtime of MinGW-w64 (msvcrt.dll) has no per-thread
    // locales (_configthreadlocale(_ENABLE_PER_THREAD_LOCALE) fails), so
    // there the separator is always the process's, as setlocale sets it
    // (read with localeconv), and none of its locales has a separator of
    // more than one byte. The texts written, NaN's included, are made by
    // the library itself, and NaN texts are read as glibc reads them, so in
    // the C and comma locales the results are Linux's to the bit.

    /// Writes into `out` the bearing of `direction`'s angle in the XY plane
    /// (from DVec3d::AngleToXY on the +X axis, reduced to one turn), in
    /// decimal degrees with two decimals: (1, 2, 0) gives "n26.57e", east
    /// "n90.00e", north "n0.00w", west "s90.00w", south "s0.00e". Each
    /// quadrant holds the axis at which it begins, counter-clockwise; an
    /// angle a hair below zero is east. The number is the bearing rounded
    /// to hundredths from its exact binary value, ties to even, exactly as
    /// "%.2f" writes it, with the calling thread's decimal separator (which
    /// may be more than one byte). A NaN angle gives "s" and "e" around
    /// "nan", or "-nan" with the sign bit set, on every system (glibc
    /// printf's text for it).
    /// `out` is replaced whole; the text is short enough that writing it
    /// allocates nothing, so `out` is written only once everything that
    /// could fail is done.
    static void DirectionToMeetsAndBoundsString(Utf8String& out, DVec3d direction);

    /// Reads the bearing string `text` into `angle`, the direction angle in
    /// radians, and returns 0; or returns 0x8000 for a text that is not one.
    /// Accepted: white space, n or s, a number that strtod takes whole
    /// (sign, exponent and hexadecimal forms included; white space may stand
    /// before it, not after), e or w, white space; at most 99 characters in
    /// all. The number is packed degrees: n45.3015e is 45° 30' 15" east of
    /// north, 0.7765987950853104; minutes and seconds above 59 count as
    /// written. A whole-minute text whose double falls just below the minute
    /// (n45.30e) reads as that minute. The bearing must lie from 0 to 90
    /// degrees: n0e is north, n90e east (0), s90e east (2π).
    ///   - A text that does not have the form, that is too long, or a null
    ///     `text`: 0x8000, `angle` untouched.
    ///   - A bearing above 90 degrees, a negative number (n-45e, n-0.01e;
    ///     n-0e reads as 0) or NaN or infinity: 0x8000, `angle` holds the
    ///     decoded bearing angle in radians.
    ///   - A number that strtod reports as out of range (ERANGE): beyond
    ///     the range of a double (n1e999e), non-zero but converting to zero
    ///     (n1e-999e), or an inexact subnormal (n1e-310e): throws
    ///     std::out_of_range("stod argument out of range"), `angle`
    ///     untouched.
    /// The number is read as strtod reads it, correctly rounded; plain
    /// digits with at most one separator are converted without strtod, to
    /// the same double. errno is cleared only once the number is reached
    /// (a text refused before it leaves errno alone), then left as strtod
    /// leaves it. The success and refusal paths allocate nothing; the range
    /// error's exception allocates its message.
    static int MeetsAndBoundsStringToDouble(double& angle, const char* text);
};

}  // namespace CorvaneM0200::Building::Shared
