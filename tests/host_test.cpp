// The host stand-ins keep the promises that BuildingShared relies on.
#include <CorvaneGeomM02/DVec3d.h>
#include <CorvaneM02/Utf8String.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <utility>

#include "support.h"

namespace {

using CorvaneM0200::DVec3d;

// What the library relies on of the text: made from a NUL-terminated text
// or a standard string, replaced whole by assign, moved.
TEST(HostText, HoldsExactlyTheTextItIsGiven)
{
    const CorvaneM0200::Utf8String empty("");
    EXPECT_TRUE(empty.empty());
    CorvaneM0200::Utf8String text("a text longer than the small-string buffer");
    EXPECT_EQ(std::strlen(text.c_str()), text.size());
    text.assign("n45.00e", 7);
    EXPECT_EQ(text, "n45.00e");
    EXPECT_EQ(text.c_str()[text.size()], '\0');
    const CorvaneM0200::Utf8String copied(std::string("1,234.50"));
    EXPECT_EQ(copied, "1,234.50");
    const CorvaneM0200::Utf8String moved(std::move(text));
    EXPECT_EQ(moved, "n45.00e");
}

// Made from a standard string, the text is the string's every byte, a NUL
// inside it and what follows included; from a NUL-terminated text, what
// comes before the NUL.
TEST(HostText, FromAStandardStringKeepsAnEmbeddedNul)
{
    const std::string held("n45\0.00e", 8);
    const CorvaneM0200::Utf8String text(held);
    EXPECT_EQ(text.size(), held.size());
    EXPECT_EQ(static_cast<const std::string&>(text), held);
    EXPECT_EQ(text.c_str()[text.size()], '\0');
    EXPECT_EQ(CorvaneM0200::Utf8String(held.c_str()), "n45");
}

TEST(HostGeometry, AngleFromTheXAxisIsAtan2)
{
    const DVec3d east = DVec3d::From(1, 0, 0);
    EXPECT_EQ(east.x, 1.0);
    EXPECT_EQ(east.y, 0.0);
    EXPECT_EQ(east.z, 0.0);
    std::mt19937_64 random(3);
    std::uniform_real_distribution<double> component(-1e3, 1e3);
    for (int i = 0; i < 10000; ++i) {
        const double x = component(random);
        const double y = component(random);
        const double got = east.AngleToXY(DVec3d::From(x, y, component(random)));
        ASSERT_TRUE(testing_support::SameDouble(got, std::atan2(y, x))) << x << ", " << y;
    }
}

// Only x and y count, on the vector it is called on and on the other alike,
// whatever z holds: large, infinite or NaN.
TEST(HostGeometry, AngleIgnoresZOnBothVectors)
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const double zs[] = {0.0,  -0.0,  1.0, -3.5, 1e300, -1e300, std::numeric_limits<double>::denorm_min(),
                         kInf, -kInf, kNaN};
    const struct {
        double x, y;
    } from[] = {{1, 0}, {0, 1}, {-2, 3}, {3, -4}}, to[] = {{1, 2}, {-1, 0}, {0, -1}, {5, 1e-3}, {-1, -1e-300}};
    for (const auto& a : from) {
        for (const auto& b : to) {
            const double flat = DVec3d::From(a.x, a.y, 0).AngleToXY(DVec3d::From(b.x, b.y, 0));
            for (const double z_from : zs) {
                for (const double z_to : zs) {
                    const double got = DVec3d::From(a.x, a.y, z_from).AngleToXY(DVec3d::From(b.x, b.y, z_to));
                    ASSERT_TRUE(testing_support::SameDouble(got, flat))
                        << "(" << a.x << ", " << a.y << ", " << z_from << ") to (" << b.x << ", " << b.y << ", " << z_to
                        << ") gave " << testing_support::Show(got) << ", with z = 0 " << testing_support::Show(flat);
                }
            }
        }
    }
}

TEST(HostGeometry, AngleIsSignedCounterClockwise)
{
    const DVec3d north = DVec3d::From(0, 1, 0);
    EXPECT_DOUBLE_EQ(north.AngleToXY(DVec3d::From(-1, 0, 0)), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(north.AngleToXY(DVec3d::From(1, 0, 0)), -std::numbers::pi / 2);
}

// Vectors off the axes, where every product of the cross and the dot
// product counts, at angles known exactly: the quarter turns and eighths of
// a turn that atan2 gives to the bit for a cross and a dot product of equal
// size or one of them zero. And the signed zeros of a direction's
// components seen from +X, as the bearing writer sees them: the cross and
// the dot product as written (x * other.y - y * other.x and
// x * other.x + y * other.y) decide their signs, so (-0, 0) is at +0, east,
// where atan2(0, -0) would give pi, and (-1, -0) at pi, not -pi.
TEST(HostGeometry, AngleOffTheAxesAndAtSignedZeros)
{
    constexpr double kPi = std::numbers::pi;
    const struct {
        double from_x, from_y, to_x, to_y;
        double angle;
    } cases[] = {
        // Off the axes: quarter turns, half turns and eighths.
        {1, 1, -1, 1, kPi / 2},
        {1, 1, 1, -1, -kPi / 2},
        {1, 1, -1, -1, kPi},
        {1, 1, 0, 1, kPi / 4},
        {1, 1, 1, 0, -kPi / 4},
        {3, 4, -4, 3, kPi / 2},
        {3, 4, -1, 7, kPi / 4},
        {3, 4, 4, -3, -kPi / 2},
        {-2, 5, -5, -2, kPi / 2},
        {-2, 5, 2, -5, kPi},
        {-3, -4, 1, -7, kPi / 4},
        // Signed zeros seen from +X.
        {1, 0, -0.0, 0, 0.0},
        {1, 0, -0.0, -0.0, kPi},
        {1, 0, 0, -0.0, -0.0},
        {1, 0, -1, -0.0, kPi},
        {1, 0, -1, 0, kPi},
    };
    for (const auto& c : cases) {
        const double got = DVec3d::From(c.from_x, c.from_y, 0).AngleToXY(DVec3d::From(c.to_x, c.to_y, 0));
        EXPECT_TRUE(testing_support::SameDouble(got, c.angle))
            << "(" << c.from_x << ", " << c.from_y << ") to (" << c.to_x << ", " << c.to_y << ") gave "
            << testing_support::Show(got) << ", expected " << testing_support::Show(c.angle);
    }
}

}  // namespace
