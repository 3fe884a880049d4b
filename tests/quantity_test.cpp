// The twelve quantity conversions to the bit: each case's result, the
// grid's midpoints and the doubles beside them against the steps taken
// literally, the six metric operations giving one result for every input
// (NaNs and infinities included), and the grid results that are multiples
// of the grid.
#include <BuildingShared/UnitConverter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <span>

#include "support.h"

namespace {

using CorvaneM0200::Building::Shared::UnitConverter;
using testing_support::SameDouble;
using testing_support::Show;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMax = std::numeric_limits<double>::max();

struct Conversion {
    const char* name;
    double (*op)(double);
};

#define CONVERSION(op)          \
    Conversion                  \
    {                           \
#op, &UnitConverter::op \
    }

constexpr std::array kMetric = {
    CONVERSION(ToMeters),         CONVERSION(FromMeters),    CONVERSION(ToSquareMeters),
    CONVERSION(FromSquareMeters), CONVERSION(ToCubicMeters), CONVERSION(FromCubicMeters),
};

struct Case {
    Conversion conversion;
    double value;
    double expected;
};

// Each case's result, to the bit.
void ExpectEach(std::span<const Case> cases)
{
    for (const Case& c : cases) {
        const double got = c.conversion.op(c.value);
        EXPECT_TRUE(SameDouble(got, c.expected))
            << c.conversion.name << "(" << Show(c.value) << ") gave " << Show(got) << ", expected " << Show(c.expected);
    }
}

TEST(QuantityConversion, FeetOperationsGiveTheirResultsToTheBit)
{
    const Case cases[] = {
        {CONVERSION(ToFeet), 1, 3.3},
        {CONVERSION(ToFeet), 0.3048, 1},
        {CONVERSION(ToFeet), -1, -3.3},
        {CONVERSION(ToFeet), 2.5, 8.2},
        {CONVERSION(ToFeet), 0.0076, 0},
        {CONVERSION(ToFeet), 0.0077, 0.05},
        {CONVERSION(ToFeet), 1234.5678, 4050.4},
        {CONVERSION(ToFeet), -0.0, 0.0},
        {CONVERSION(ToFeet), kNaN, 0.0},
        {CONVERSION(ToFeet), kInf, kInf},
        {CONVERSION(ToFeet), -kInf, -kInf},
        // The product with the factor overflows before the grid is reached.
        {CONVERSION(ToFeet), kMax, kInf},
        {CONVERSION(ToFeet), -kMax, -kInf},
        // A tiny negative product rounds to zero, which is always +0.0.
        {CONVERSION(ToFeet), -1e-300, 0.0},
        {CONVERSION(ToSquareFeet), 1, 10.75},
        {CONVERSION(ToSquareFeet), 0.09290304, 1},
        {CONVERSION(ToSquareFeet), kNaN, 0.0},
        {CONVERSION(ToCubicFeet), 1, 35.3},
        {CONVERSION(ToCubicFeet), 2, 70.65},
        {CONVERSION(ToCubicFeet), -kInf, -kInf},
        {CONVERSION(FromFeet), 1, 0.3047999902464003},
        {CONVERSION(FromFeet), 3.28084, 1},
        {CONVERSION(FromFeet), 3.3, 1.005839967813121},
        // A multiplication by the reciprocal, not a division by 3.28084,
        // which would give 5.791199814681606.
        {CONVERSION(FromFeet), 19, 5.7911998146816055},
        {CONVERSION(FromFeet), -0.0, -0.0},
        {CONVERSION(FromFeet), kNaN, kNaN},
        {CONVERSION(FromFeet), kInf, kInf},
        {CONVERSION(FromFeet), kMax, kMax * 0.3047999902464003},
        {CONVERSION(FromSquareFeet), 1, 0.09290303405420572},
        {CONVERSION(FromSquareFeet), 3, 0.27870910216261713},
        {CONVERSION(FromSquareFeet), 10.7639111056, 0.9999999999999999},
        {CONVERSION(FromSquareFeet), -kInf, -kInf},
        {CONVERSION(FromCubicFeet), 1, 0.028316843873582898},
        {CONVERSION(FromCubicFeet), 7, 0.19821790711508028},
        {CONVERSION(FromCubicFeet), 35.31467011169671, 1},
        {CONVERSION(FromCubicFeet), kNaN, kNaN},
    };
    ExpectEach(cases);
}

TEST(QuantityConversion, MetricOperationsRoundOntoTheGridToTheBit)
{
    const struct {
        double value;
        double expected;
    } cases[] = {
        {1.234, 1.25},
        {1.224, 1.2},
        {1.225, 1.25},
        {3.14159, 3.15},
        {0.025, 0.05},  // halves go away from zero
        {0.0249, 0},
        // v = 0.49999999999999994, and v + 0.5 rounds to 1 before the floor.
        {0.024999999999999998, 0.05},
        // The double just below that one stays below the midpoint.
        {std::nextafter(0.024999999999999998, 0.0), 0},
        {-0.025, -0.05},
        {-0.0249, 0.0},
        {-0.01, 0.0},
        {-1.234, -1.25},
        {-0.0, 0.0},
        {1e17, 1e17},
        // From 2^52 to 2^53 the doubles are the whole numbers, so v ± 0.5
        // is a tie that goes to the even neighbour.
        {225179981368524.84, 225179981368524.9},
        {-225179981368524.84, -225179981368524.9},
        {225179981368524.8, 225179981368524.8},
        // The largest double whose product with 20 stays finite.
        {8.988465674311579e306, 8.988465674311579e306},
        {8.98846567431158e306, kInf},
        {-8.98846567431158e306, -kInf},
        {kMax, kInf},
        {kInf, kInf},
        {-kInf, -kInf},
        {kNaN, 0.0},
        {-kNaN, 0.0},
        {std::numeric_limits<double>::denorm_min(), 0.0},
        {-std::numeric_limits<double>::denorm_min(), 0.0},
    };
    for (const auto& c : cases) {
        for (const Conversion& metric : kMetric) {
            const double got = metric.op(c.value);
            EXPECT_TRUE(SameDouble(got, c.expected))
                << metric.name << "(" << Show(c.value) << ") gave " << Show(got) << ", expected " << Show(c.expected);
        }
    }
}

// The to-feet operations as their steps read, one double operation at a
// time: the product with the factor, rounded; that product times the scale
// of 20; plus or minus one half; the floor or the ceiling (a zero or NaN
// becoming +0.0); and a division by 20.
double LiteralToFeet(double value, double factor)
{
    const double product = value * factor;
    const double scale = static_cast<double>(10 * 2);
    const double v = product * scale;
    double n = 0.0;
    if (v >= 0.0) {
        n = std::floor(v + 0.5);
    } else {
        n = std::ceil(v - 0.5);
        if (n == 0.0 || std::isnan(n)) {
            n = 0.0;
        }
    }
    return n / scale;
}

struct ToFeetConversion {
    Conversion conversion;
    double factor;  ///< feet, square feet or cubic feet in one metric unit
    double back;    ///< the from-feet factor, with which round trips start
};

const ToFeetConversion kToFeet[] = {
    {CONVERSION(ToFeet), 3.28084, 0.3047999902464003},
    {CONVERSION(ToSquareFeet), 10.7639111056, 0.09290303405420572},
    {CONVERSION(ToCubicFeet), 35.31467011169671, 0.028316843873582898},
};

// Round trips from a midpoint of the feet grid, and their neighbours, land
// next to that midpoint: a product one unit in the last place off moves them
// to the other side. Each case is one that a product made in another way
// rounds to the other neighbour of the grid.
TEST(QuantityConversion, FeetOperationsRoundMidpointsByTheirSteps)
{
    const Case cases[] = {
        // FromFeet(0.375), one unit in the last place down: dividing by the
        // meters per foot instead gives 0.4.
        {CONVERSION(ToFeet), 0.11429999634240011, 0.35},
        {CONVERSION(ToFeet), -0.11429999634240011, -0.35},
        // FromFeet(0.025), two units down: the scale folded into the factor
        // (value × 65.6168) gives 0.
        {CONVERSION(ToFeet), 0.0076199997561600067, 0.05},
        {CONVERSION(ToFeet), -0.0076199997561600067, -0.05},
        // FromSquareFeet(0.075), one unit down: dividing by the square meters
        // per square foot gives 0.1.
        {CONVERSION(ToSquareFeet), 0.006967727554065428, 0.05},
        // FromSquareFeet(0.125): the factor applied as 3.28084 twice, or the
        // scale folded into the factor, gives 0.15.
        {CONVERSION(ToSquareFeet), 0.011612879256775715, 0.1},
        {CONVERSION(ToSquareFeet), -0.011612879256775715, -0.1},
        // FromCubicFeet(0.825): dividing by the cubic meters per cubic foot
        // gives 0.85.
        {CONVERSION(ToCubicFeet), 0.023361396195705889, 0.8},
        // FromCubicFeet(0.175): the scale folded into the factor gives 0.15.
        {CONVERSION(ToCubicFeet), 0.0049554476778770071, 0.2},
        // FromCubicFeet(0.025), one unit down: 3.28084 applied three times
        // gives 0.
        {CONVERSION(ToCubicFeet), 0.00070792109683957241, 0.05},
        {CONVERSION(ToCubicFeet), -0.00070792109683957241, -0.05},
    };
    ExpectEach(cases);
}

// The doubles a few units in the last place either side of the round trip
// of each midpoint of the grid, (k + 0.5) / 20 in feet, against the steps
// taken literally: every run of consecutive midpoints from zero out, of both
// signs, and midpoints spread up to a hundred million.
TEST(QuantityConversion, FeetOperationsAgreeWithTheirStepsBesideMidpoints)
{
    constexpr int kUlps = 4;
    const auto spread = static_cast<long>(testing_support::SweepSize(20000));
    const long consecutive = std::max(100L, spread);
    std::mt19937_64 random(1225);
    std::uniform_int_distribution<long> far(-2000000000, 2000000000);
    for (const ToFeetConversion& conversion : kToFeet) {
        SCOPED_TRACE(conversion.conversion.name);
        long moved = 0;  // inputs whose result a product one unit off would change
        for (long i = -consecutive; i < consecutive + spread; ++i) {
            const long k = (i < consecutive) ? i : far(random);
            const double midpoint = (static_cast<double>(k) + 0.5) / 20.0;
            double value = midpoint * conversion.back;
            for (int step = 0; step < kUlps; ++step) {
                value = std::nextafter(value, -kInf);
            }
            for (int step = -kUlps; step <= kUlps; ++step) {
                const double got = conversion.conversion.op(value);
                const double expected = LiteralToFeet(value, conversion.factor);
                ASSERT_TRUE(SameDouble(got, expected)) << conversion.conversion.name << "(" << Show(value) << ") gave "
                                                       << Show(got) << ", expected " << Show(expected);
                const double product = value * conversion.factor;
                const double up = LiteralToFeet(std::nextafter(product, kInf), 1.0);
                const double down = LiteralToFeet(std::nextafter(product, -kInf), 1.0);
                moved += (up != expected || down != expected) ? 1 : 0;
                value = std::nextafter(value, kInf);
            }
        }
        // The sweep reaches results that one unit in the last place decides.
        EXPECT_GT(moved, consecutive / 10) << moved;
    }
}

// Random bit patterns (every exponent, NaNs included) and values of the
// magnitudes a model holds: the six metric operations are one operation, and
// none of their results is ever -0.0.
TEST(QuantityConversion, MetricOperationsAgreeOnEveryInput)
{
    std::mt19937_64 random(20261222);
    std::uniform_real_distribution<double> model(-1e6, 1e6);
    for (int i = 0; i < 200000; ++i) {
        const double value = (i % 2 == 0) ? std::bit_cast<double>(random()) : model(random);
        const double first = kMetric[0].op(value);
        ASSERT_FALSE(first == 0.0 && std::signbit(first)) << Show(value);
        for (const Conversion& metric : kMetric) {
            const double got = metric.op(value);
            ASSERT_TRUE(SameDouble(got, first)) << metric.name << "(" << Show(value) << ") gave " << Show(got) << ", "
                                                << kMetric[0].name << " gave " << Show(first);
        }
    }
}

// Every finite grid result is the double nearest to a multiple of 0.05:
// n / 20 for a whole n, which multiplies back to n exactly.
TEST(QuantityConversion, GridResultsAreMultiplesOfTheGrid)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> model(-1e5, 1e5);
    for (int i = 0; i < 100000; ++i) {
        const double value = model(random);
        for (const double result : {UnitConverter::ToMeters(value), UnitConverter::ToFeet(value),
                                    UnitConverter::ToSquareFeet(value), UnitConverter::ToCubicFeet(value)}) {
            const double n = std::round(result * 20.0);
            ASSERT_TRUE(SameDouble(result, n / 20.0)) << Show(value) << " gave " << Show(result);
        }
        // The rounding moves the metric value by at most half the grid.
        ASSERT_LE(std::fabs(UnitConverter::ToMeters(value) - value), 0.025 + 1e-9) << Show(value);
    }
}

}  // namespace
