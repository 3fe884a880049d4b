// Quantity conversions between the model's metric units and feet, and the
// rounding onto the grid of 0.05 with which the to-feet and metric
// operations end.
#include <BuildingShared/UnitConverter.h>

#include <cmath>

// The library's three sources are compiled with the same options, those of
// its target (-ffp-contract=off -fno-fast-math); this stops a build whose
// flags turn fast-math back on after them.
#if defined(__FAST_MATH__)
#error "BuildingShared's results are fixed to the bit: do not build it with fast-math"
#endif

// Every operation must round to double as it goes: the x87 unit's 80-bit
// intermediates (32-bit x86's default, __FLT_EVAL_METHOD__ 2) change results
// in most of the operations. The build gives 32-bit x86 SSE2 arithmetic.
#if defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ != 0
#error "BuildingShared's results are fixed to the bit: this build keeps excess precision (x87): use -msse2 -mfpmath=sse"
#endif

namespace CorvaneM0200::Building::Shared {
namespace {

// Every factor derives from the one constant below. Each is spelled out in
// full and checked against its expression, evaluated in double arithmetic
// from left to right, so that neither can drift from the other.
constexpr double FeetPerMeter = 3.28084;                           ///< feet in one meter
constexpr double SquareFeetPerSquareMeter = 10.7639111056;         ///< square feet in one square meter
constexpr double CubicFeetPerCubicMeter = 35.31467011169671;       ///< cubic feet in one cubic meter
constexpr double MetersPerFoot = 0.3047999902464003;               ///< 1 / FeetPerMeter, not 0.3048
constexpr double SquareMetersPerSquareFoot = 0.09290303405420572;  ///< 1 / FeetPerMeter²
constexpr double CubicMetersPerCubicFoot = 0.028316843873582898;   ///< 1 / FeetPerMeter³

static_assert(SquareFeetPerSquareMeter == FeetPerMeter * FeetPerMeter);
static_assert(CubicFeetPerCubicMeter == FeetPerMeter * FeetPerMeter * FeetPerMeter);
static_assert(MetersPerFoot == 1.0 / FeetPerMeter);
static_assert(SquareMetersPerSquareFoot == 1.0 / (FeetPerMeter * FeetPerMeter));
static_assert(CubicMetersPerCubicFoot == 1.0 / (FeetPerMeter * FeetPerMeter * FeetPerMeter));

constexpr int GridPlaces = 2;  ///< the place count every caller rounds with: a grid of 1/20

// Rounds `value` to the nearest multiple of 1/scale, halves away from zero,
// where scale is ten times `places` (not ten to its power: 2 gives 20, a
// grid of 0.05). Each step is one double operation, rounded to nearest:
//  - v = value × scale is rounded before 0.5 is added, and v ± 0.5 is
//    rounded before the floor or ceiling, so a v just short of a midpoint
//    (0.49999999999999994) can still reach the farther multiple, and from
//    2^52 to 2^53 the ±0.5 makes a tie that goes to the even neighbour;
//  - the last step divides by scale rather than multiplying by 1/scale,
//    which gives the double nearest to each multiple (66 / 20 is 3.3).
// NaN and values that end at zero give +0.0; infinities stay.
double RoundOff(double value, int places)
{
    const double scale = static_cast<double>(10 * places);
    const double v = value * scale;
    double n = 0.0;
    if (v >= 0.0) {
        n = std::floor(v + 0.5);
    } else {
        n = std::ceil(v - 0.5);  // v below zero, or a NaN
        if (n == 0.0 || std::isnan(n)) {
            n = 0.0;
        }
    }
    return n / scale;
}

}  // namespace

double UnitConverter::ToFeet(double value)
{
    return RoundOff(value * FeetPerMeter, GridPlaces);
}

double UnitConverter::ToSquareFeet(double value)
{
    return RoundOff(value * SquareFeetPerSquareMeter, GridPlaces);
}

double UnitConverter::ToCubicFeet(double value)
{
    return RoundOff(value * CubicFeetPerCubicMeter, GridPlaces);
}

double UnitConverter::FromFeet(double value)
{
    return value * MetersPerFoot;
}

double UnitConverter::FromSquareFeet(double value)
{
    return value * SquareMetersPerSquareFoot;
}

double UnitConverter::FromCubicFeet(double value)
{
    return value * CubicMetersPerCubicFoot;
}

// The metric operations convert nothing; all six only round onto the grid.
double UnitConverter::ToMeters(double value)
{
    return RoundOff(value, GridPlaces);
}

double UnitConverter::FromMeters(double value)
{
    return RoundOff(value, GridPlaces);
}

double UnitConverter::ToSquareMeters(double value)
{
    return RoundOff(value, GridPlaces);
}

double UnitConverter::FromSquareMeters(double value)
{
    return RoundOff(value, GridPlaces);
}

double UnitConverter::ToCubicMeters(double value)
{
    return RoundOff(value, GridPlaces);
}

double UnitConverter::FromCubicMeters(double value)
{
    return RoundOff(value, GridPlaces);
}

}  // namespace CorvaneM0200::Building::Shared
