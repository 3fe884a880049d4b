// The host stand-ins keep the promises that BuildingShared relies on.
#include <CorvaneGeomM02/DVec3d.h>
#include <CorvaneM02/Utf8String.h>

#include <gtest/gtest.h>

#include <cmath>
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

TEST(HostGeometry, AngleIsSignedCounterClockwise)
{
    const DVec3d north = DVec3d::From(0, 1, 0);
    EXPECT_DOUBLE_EQ(north.AngleToXY(DVec3d::From(-1, 0, 0)), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(north.AngleToXY(DVec3d::From(1, 0, 0)), -std::numbers::pi / 2);
}

}  // namespace
