// Quantity conversions between the model's metric units and feet, and the
// rounding onto the grid of 0.05 with which the to-feet and metric
// operations end.
#include "ExactArithmetic.h"

#include <BuildingShared/UnitConverter.h>

#include <cmath>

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

/// The grid of 0.05 of the unit: 20 steps a unit.
constexpr double GridStepsPerUnit = 20.0;

// Rounds `value` to the nearest multiple of 1/20, halves away from zero.
// Each step is one double operation, rounded to nearest:
//  1. v = value × 20 is rounded before 0.5 is added, and v ± 0.5 is rounded
//     before the floor or ceiling, so a v just short of a midpoint
//     (0.49999999999999994) can still reach the farther multiple, and from
//     2^52 to 2^53 the ±0.5 makes a tie that goes to the even neighbour;
//  2. the last step divides by 20 rather than multiplying by 0.05, which
//     gives the double nearest to each multiple (66 / 20 is 3.3).
// NaN and values that end at zero give +0.0; infinities stay.
double RoundOntoGrid(double value)
{
    const double v = value * GridStepsPerUnit;
    double n = 0.0;
    if (v >= 0.0) {
        n = std::floor(v + 0.5);
    } else {
        n = std::ceil(v - 0.5);  // v below zero, or a NaN
        if (n == 0.0 || std::isnan(n)) {
            n = 0.0;
        }
    }
    return n / GridStepsPerUnit;
}

}  // namespace

double UnitConverter::ToFeet(double value)
{
    return RoundOntoGrid(value * FeetPerMeter);
}

double UnitConverter::ToSquareFeet(double value)
{
    return RoundOntoGrid(value * SquareFeetPerSquareMeter);
}

double UnitConverter::ToCubicFeet(double value)
{
    return RoundOntoGrid(value * CubicFeetPerCubicMeter);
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
    return RoundOntoGrid(value);
}

double UnitConverter::FromMeters(double value)
{
    return RoundOntoGrid(value);
}

double UnitConverter::ToSquareMeters(double value)
{
    return RoundOntoGrid(value);
}

double UnitConverter::FromSquareMeters(double value)
{
    return RoundOntoGrid(value);
}

double UnitConverter::ToCubicMeters(double value)
{
    return RoundOntoGrid(value);
}

double UnitConverter::FromCubicMeters(double value)
{
    return RoundOntoGrid(value);
}

}  // namespace CorvaneM0200::Building::Shared
