// The rounding onto the grid of 0.05 with which the to-feet and metric
// operations end: in a header so that the benchmark times the library's
// call beside the same arithmetic compiled into the caller.
#pragma once

#include <cmath>

namespace CorvaneM0200::Building::Shared {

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
inline double RoundOntoGrid(double value)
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

}  // namespace CorvaneM0200::Building::Shared
