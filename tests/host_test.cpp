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

}  // namespace
