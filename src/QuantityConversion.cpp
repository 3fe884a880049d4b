// Quantity conversions between the model's metric units and feet; the
// to-feet and metric operations end with the rounding onto the grid of 0.05
// (GridRounding.h).
#include "ExactArithmetic.h"
#include "GridRounding.h"

#include <BuildingShared/UnitConverter.h>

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
