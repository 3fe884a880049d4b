// The host stand-ins keep the promises that BuildingShared relies on.
#include <CorvaneGeomM02/DVec3d.h>
#include <CorvaneM02/Utf8String.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <utility>

#include "support.h"

namespace {

using CorvaneM0200::DVec3d;
using CorvaneM0200::Utf8PrintfString;
using CorvaneM0200::Utf8String;

TEST(HostText, PrintfStringHoldsWhatSnprintfWrites)
{
    EXPECT_EQ(Utf8PrintfString("%.2f", 1234567.891), "1234567.89");
    EXPECT_EQ(Utf8PrintfString("00%d", 7), "007");
    EXPECT_EQ(Utf8PrintfString("%s%s", "ab", "cd"), "abcd");
    EXPECT_EQ(Utf8PrintfString("%s", ""), "");
    const Utf8PrintfString long_text("%0100d", 5);
    EXPECT_EQ(long_text.size(), 100U);
    EXPECT_EQ(long_text.back(), '5');
}

// The shortest results: the length is the text's, with no byte more or less
// and the terminator right behind it.
TEST(HostText, PrintfStringHoldsOneCharacterAndEmptyTexts)
{
    const struct {
        Utf8PrintfString text;
        const char* expected;
    } cases[] = {
        {Utf8PrintfString("%c", 'x'), "x"},     {Utf8PrintfString("%d", 7), "7"},
        {Utf8PrintfString("%s", "a"), "a"},     {Utf8PrintfString("%.0f", 0.25), "0"},
        {Utf8PrintfString("%s", ""), ""},       {Utf8PrintfString("%.0s", "not written"), ""},
        {Utf8PrintfString("%s%s", "", ""), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.text.size(), std::strlen(c.expected));
        EXPECT_EQ(c.text, c.expected);
        EXPECT_EQ(c.text.c_str()[c.text.size()], '\0');
        Utf8PrintfString source = c.text;
        const Utf8String moved(std::move(source));
        EXPECT_EQ(moved, c.expected);
    }
}

TEST(HostText, ConstructionFromPrintfStringLeavesTheSourceEmpty)
{
    Utf8PrintfString source("%s", "a text longer than the small-string buffer");
    const Utf8String text(std::move(source));
    EXPECT_EQ(text, "a text longer than the small-string buffer");
    EXPECT_TRUE(source.empty());  // NOLINT(bugprone-use-after-move): the promise under test
}

TEST(HostText, FormattingMayReadTheStringItReplaces)
{
    Utf8String text("234,567.89");
    text = Utf8PrintfString("%s%s", "1,", text.c_str());
    EXPECT_EQ(text, "1,234,567.89");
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
