// The bearing writer with a host whose AngleToXY gives direction angles in
// any range, not only atan2's: it hands back the angle that a test puts in
// the z component (angle_from_z.cpp).
#include <BuildingShared/UnitConverter.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "support.h"

namespace {

using CorvaneM0200::DVec3d;
using CorvaneM0200::Utf8String;
using CorvaneM0200::Building::Shared::UnitConverter;

std::string WriteAngle(double angle)
{
    Utf8String out;
    UnitConverter::DirectionToMeetsAndBoundsString(out, DVec3d::From(0, 0, angle));
    return out;
}

TEST(BearingWriteAngle, ReducesAndWritesEachAngle)
{
    const struct {
        double angle;
        const char* expected;
    } cases[] = {
        {0.0, "n90.00e"},
        {-0.0, "n90.00e"},
        {1.5707963267948966, "n0.00w"},
        // One unit in the last place below π/2: the letters follow the exact
        // double, the number its rounding.
        {1.5707963267948963, "n0.00e"},
        {3.141592653589793, "s90.00w"},
        {-3.141592653589793, "s90.00w"},
        {4.71238898038469, "s0.00e"},
        {-1.5707963267948966, "s0.00e"},
        {7.0, "n48.93e"},
        {-7.0, "s48.93e"},
        {31.41592653589793, "n90.00e"},
        // From -4.440892098500626e-16 up to 0, one turn added rounds to a
        // whole turn: these are east.
        {-4.440892098500626e-16, "n90.00e"},
        {-2e-16, "n90.00e"},
        {-std::numeric_limits<double>::denorm_min(), "n90.00e"},
        {-1e-15, "s90.00e"},
        // An infinity reduces to the processor's default NaN, whose sign
        // differs between processors: either text is glibc printf's.
        {std::numeric_limits<double>::infinity(), "snane"},
        // A NaN keeps its sign bit through the reduction, and the text
        // shows it.
        {std::numeric_limits<double>::quiet_NaN(), "snane"},
        {-std::numeric_limits<double>::quiet_NaN(), "s-nane"},
    };
    for (const auto& c : cases) {
        const std::string text = WriteAngle(c.angle);
        if (std::isinf(c.angle)) {
            EXPECT_TRUE(text == "snane" || text == "s-nane") << c.angle << " gave " << text;
        } else {
            EXPECT_EQ(text, c.expected) << c.angle;
        }
    }
}

// Each axis belongs to the quadrant that begins at it, to the last unit in
// the last place: the angles a few units below an axis are in the quadrant
// before it, the axis and the angles a few units above it in the one after.
// The axes are given as doubles whose reduction to one turn is exact, so the
// angle that the quadrant test sees is the angle given.
TEST(BearingWriteAngle, EachAxisSplitsItsNeighbours)
{
    constexpr double kTurn = 6.283185307179586;
    const struct {
        const char* axis;
        double angle;
        const char* below;  ///< nullptr where just below is not tested here
        const char* from;
    } axes[] = {
        // Just below 0 one turn added rounds to a whole turn, which is east;
        // the other side of east is tested at ±2π.
        {"east as 0", 0.0, nullptr, "n90.00e"},
        {"east as 2π", kTurn, "s90.00e", "n90.00e"},
        {"east as -2π", -kTurn, "s90.00e", "n90.00e"},
        {"north", 1.5707963267948966, "n0.00e", "n0.00w"},
        {"west as π", 3.141592653589793, "n90.00w", "s90.00w"},
        {"west as -π", -3.141592653589793, "n90.00w", "s90.00w"},
        {"south", 4.71238898038469, "s0.00w", "s0.00e"},
    };
    constexpr int kUlps = 4;
    for (const auto& a : axes) {
        SCOPED_TRACE(a.axis);
        EXPECT_EQ(WriteAngle(a.angle), a.from);
        double above = a.angle;
        double below = a.angle;
        for (int ulps = 1; ulps <= kUlps; ++ulps) {
            above = std::nextafter(above, std::numeric_limits<double>::infinity());
            below = std::nextafter(below, -std::numeric_limits<double>::infinity());
            EXPECT_EQ(WriteAngle(above), a.from) << ulps << " units above: " << testing_support::Show(above);
            if (a.below != nullptr) {
                EXPECT_EQ(WriteAngle(below), a.below) << ulps << " units below: " << testing_support::Show(below);
            }
        }
    }
}

}  // namespace
