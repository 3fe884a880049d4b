// The bearing writer with a host whose AngleToXY gives direction angles in
// any range, not only atan2's: it hands back the angle that a test puts in
// the z component (angle_from_z.cpp).
#include <BuildingShared/UnitConverter.h>

#include <gtest/gtest.h>

#include <limits>
#include <string>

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
        {std::numeric_limits<double>::infinity(), "snane"},
    };
    for (const auto& c : cases) {
        const std::string text = WriteAngle(c.angle);
        if (std::string(c.expected) == "snane") {
            EXPECT_TRUE(text == "snane" || text == "s-nane") << c.angle << " gave " << text;
        } else {
            EXPECT_EQ(text, c.expected) << c.angle;
        }
    }
}

}  // namespace
