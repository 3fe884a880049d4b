// The parcel program's traverse, report and drawing, in-process: courses
// read in both notations, the walk and the compass rule against traverses
// worked out by hand and against an independent walk of random parcels,
// the closing course in each quadrant, the figures' text, and the drawing's
// text and labels.
#include <BuildingShared/UnitConverter.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "bearing_notation.h"
#include "courses.h"
#include "drawing.h"
#include "figures.h"
#include "parcel_text.h"
#include "report.h"
#include "shown_text.h"
#include "svg_text.h"
#include "traverse.h"

namespace {

using parcel::BadInput;
using parcel::Point;

using parcel_test::Contains;
using parcel_test::Read;
using parcel_test::Refusal;
using parcel_test::ReportOf;

// Four courses due north, east, south and west, whose latitudes and
// departures are plain numbers:
//   course     length  latitude  departure
//   1  n0e     200.0    +200.0         0
//   2  n90e    100.6         0    +100.6
//   3  s0e     199.4    -199.4         0
//   4  n90w    100.0         0    -100.0
// The perimeter is 600.0 ft; the courses end 0.6 ft north and 0.6 ft east
// of the point of beginning. The compass rule corrects each course by
// -0.6 x length / 600 = -length / 1000 in latitude and departure alike:
//   1: -0.2    2: -0.1006    3: -0.1994    4: -0.1      (sum -0.6)
// and the corners that the adjusted courses lead to are
//   (-0.2, 199.8)  (100.2994, 199.6994)  (100.1, 0.1)  (0, 0).
// The shoelace formula over them gives 20,029.82 sq ft.
// The README's parcel, as tools/parcel/parcel.txt holds it.
const char* const kReadmeParcel =
    "n54.1446e 308.06\ns50.3139e 220.23\ns9.0525w 253.18\ns79.0652w 264.76\nn46.3812w 247.59\nn33.4124e 108.17\n";

const char* const kBox = "# four courses\nn0e 200\nn90e 100.6\ns0e 199.4\nn90w 100\n";

// The same box with the error in latitude alone: 100.3 north and 100.1
// south leave 0.2 ft north over a perimeter of 300.4 ft; each course takes
// -0.2 x length / 300.4 in latitude:
//   1: -0.0667776  2: -0.0332889  3: -0.0666445  4: -0.0332889
// so the corners are (0, 100.2332224), (50, 100.1999334), (50, 0.0332889),
// (0, 0), and the shoelace formula gives 5,009.9966725 sq ft.
const char* const kLatitudeOnly = "n0e 100.3\nn90e 50\ns0e 100.1\nn90w 50\n";

TEST(ParcelCompassRule, MovesEachCornerByItsShareOfTheMisclosure)
{
    const struct {
        const char* name;
        const char* courses;
        std::vector<Point> corners;
        double area;
    } cases[] = {
        {"box", kBox, {{-0.2, 199.8}, {100.2994, 199.6994}, {100.1, 0.1}, {0, 0}}, 20029.82},
        {"latitude only", kLatitudeOnly, {{0, 100.2332224}, {50, 100.1999334}, {50, 0.0332889}, {0, 0}}, 5009.9966725},
    };
    for (const auto& c : cases) {
        const parcel::Survey survey = parcel::Measure(Read(c.courses).courses);
        ASSERT_EQ(survey.adjusted.corners.size(), c.corners.size() + 1) << c.name;
        for (std::size_t i = 0; i < c.corners.size(); ++i) {
            EXPECT_NEAR(survey.adjusted.corners[i + 1].x, c.corners[i].x, 1e-7) << c.name << ", corner " << i + 1;
            EXPECT_NEAR(survey.adjusted.corners[i + 1].y, c.corners[i].y, 1e-7) << c.name << ", corner " << i + 1;
        }
        EXPECT_NEAR(survey.adjusted_area, c.area, 1e-4) << c.name;
    }
    const std::string report = ReportOf(kBox);
    EXPECT_TRUE(Contains(report, "\nadjusted area  20,029.82 sq ft  (1,860.83 sq m, 0.46 acres)\n")) << report;
    EXPECT_TRUE(Contains(report, "\n4  S 89°56'34\" W  s89.94w     100.10     0.00      0.00\n")) << report;
}

TEST(ParcelArea, IsTheShoelaceFormulaClosedOnTheFirstCorner)
{
    // A square of side 2 away from the origin, and a triangle: twice their
    // areas, positive counter-clockwise.
    const std::vector<Point> square = {{1, 1}, {3, 1}, {3, 3}, {1, 3}};
    EXPECT_EQ(parcel::TwiceSignedArea(square), 8);
    EXPECT_EQ(parcel::TwiceSignedArea({square.rbegin(), square.rend()}), -8);
    EXPECT_EQ(parcel::TwiceSignedArea({{5, 5}, {9, 5}, {5, 8}}), 12);
}

// Two published traverses. The US Navy's Engineering Aid training manual
// (NAVEDTRA 14071, "Computations of a closed traverse by coordinate
// method") tabulates a four-course traverse ABCD by its latitudes and
// departures (AB +255.96 N +125.66 E, BC -153.53 +590.65, CD -694.07
// -192.69, DA +591.64 -523.62) and the coordinates they give, the X axis
// through D and the Y axis through A. The courses below are those steps'
// bearings to the second and lengths to the hundredth, so the walk must
// reach each published coordinate within that rounding (0.005 ft and half
// a second over at most 790 ft: under 0.01 ft), and close as the manual's
// table does. Jerry Mahun's open-access traverse computations give the
// adjusted corners of a bearing traverse and the two sums of the area by
// coordinates, 3,590,045.6 and 3,384,174.1 sq ft, each to a tenth: twice
// the area is their difference.
TEST(ParcelPublished, WalksTheNavysTraverseOntoItsCoordinates)
{
    const char* const courses =
        "N 26°08'53\" E 285.14'\nS 75°25'46\" E 610.28'\nS 15°30'57\" W 720.32'\nN 41°30'35\" W 790.07'\n";
    // From A at (0, 591.64): B, C, D and A again.
    const std::vector<Point> published = {{125.66, 847.60}, {716.31, 694.07}, {523.62, 0}, {0, 591.64}};
    const parcel::Survey survey = parcel::Measure(Read(courses).courses);
    for (std::size_t i = 0; i < published.size(); ++i) {
        const char corner = "BCDA"[i];
        EXPECT_NEAR(survey.entered.corners[i + 1].x, published[i].x, 0.01) << corner;
        EXPECT_NEAR(survey.entered.corners[i + 1].y + 591.64, published[i].y, 0.01) << corner;
    }
    EXPECT_LT(survey.Misclosure(), 0.01);
    EXPECT_NEAR(survey.perimeter, 285.14 + 610.28 + 720.32 + 790.07, 1e-9);
}

TEST(ParcelPublished, GivesTheAreaOfMahunsTraverseFromItsCoordinates)
{
    // North and east as published, A B C D clockwise: x is east, y north.
    const std::vector<Point> corners = {
        {2000.000, 500.000}, {1561.426, 323.614}, {1488.321, 526.996}, {1686.956, 719.336}};
    EXPECT_NEAR(parcel::TwiceSignedArea(corners), -(3590045.6 - 3384174.1), 0.1);
}

// The README's parcel was laid out on the corners (250, 180), (420, 40),
// (380, -210), (120, -260) and (-60, -90), whose polygon with the point of
// beginning has an area of exactly 134,500 sq ft. The deed's courses are
// those corners' bearings to the second and distances to the hundredth
// (N 54°14'46" E 308.06 from (0, 0) to (250, 180), and so on), so the walk
// reaches each corner to within that rounding.
TEST(ParcelCompassRule, RecoversTheCornersThatTheReadmeParcelWasLaidOutOn)
{
    const char* const deed =
        "N 54°14'46\" E 308.06'\nS 50°31'39\" E 220.23'\nS 9°05'25\" W 253.18'\n"
        "S 79°06'52\" W 264.76'\nN 46°38'12\" W 247.59'\nN 33°41'24\" E 108.17'\n";
    const std::vector<Point> laid_out = {{250, 180}, {420, 40}, {380, -210}, {120, -260}, {-60, -90}, {0, 0}};
    const parcel::Survey survey = parcel::Measure(Read(deed).courses);
    for (std::size_t i = 0; i < laid_out.size(); ++i) {
        // Five courses' rounding at most: 0.005 ft and half a second each.
        EXPECT_NEAR(survey.adjusted.corners[i + 1].x, laid_out[i].x, 0.02) << "corner " << i + 1;
        EXPECT_NEAR(survey.adjusted.corners[i + 1].y, laid_out[i].y, 0.02) << "corner " << i + 1;
    }
    EXPECT_NEAR(survey.area, 134500, 2);
    EXPECT_NEAR(survey.adjusted_area, 134500, 2);
    EXPECT_NEAR(survey.perimeter, 1401.99, 1e-9);
    EXPECT_LT(survey.Misclosure(), 0.01);
}

// Random parcels against a walk of their own: the bearing's degrees,
// minutes and seconds taken from the digits, sines and cosines in feet,
// and the compass rule in its cumulative form (each corner moves back by
// the share of the misclosure that the courses up to it are of the
// perimeter).
TEST(ParcelCompassRule, AgreesWithAnIndependentWalkOfRandomParcels)
{
    std::mt19937 random(20261224);
    for (int trial = 0; trial < 200; ++trial) {
        const int courses = std::uniform_int_distribution<int>(3, 12)(random);
        std::string text;
        std::vector<Point> expected = {{0, 0}};
        std::vector<double> lengths;
        double perimeter = 0;
        for (int i = 0; i < courses; ++i) {
            const int degrees = std::uniform_int_distribution<int>(0, 89)(random);
            const int minutes = std::uniform_int_distribution<int>(0, 59)(random);
            const int seconds = std::uniform_int_distribution<int>(0, 59)(random);
            const bool north = random() % 2 == 0;
            const bool east = random() % 2 == 0;
            const double feet = std::uniform_int_distribution<int>(1000, 99999)(random) / 100.0;
            char line[64];
            ASSERT_GT(std::snprintf(line, sizeof line, "%c %d°%02d'%02d\" %c %.2f ft\n", north ? 'N' : 'S', degrees,
                                    minutes, seconds, east ? 'E' : 'W', feet),
                      0);
            text += line;
            const double b = (degrees + minutes / 60.0 + seconds / 3600.0) * std::numbers::pi / 180;
            expected.push_back({expected.back().x + feet * std::sin(b) * (east ? 1 : -1),
                                expected.back().y + feet * std::cos(b) * (north ? 1 : -1)});
            lengths.push_back(feet);
            perimeter += feet;
        }
        const parcel::Survey survey = parcel::Measure(Read(text).courses);
        const Point end = expected.back();
        double walked = 0;
        for (std::size_t i = 1; i < expected.size(); ++i) {
            const double tolerance = 1e-9 * perimeter;
            EXPECT_NEAR(survey.entered.corners[i].x, expected[i].x, tolerance) << text << "corner " << i;
            EXPECT_NEAR(survey.entered.corners[i].y, expected[i].y, tolerance) << text << "corner " << i;
            walked += lengths[i - 1];
            EXPECT_NEAR(survey.adjusted.corners[i].x, expected[i].x - end.x * walked / perimeter, tolerance)
                << text << "adjusted corner " << i;
            EXPECT_NEAR(survey.adjusted.corners[i].y, expected[i].y - end.y * walked / perimeter, tolerance)
                << text << "adjusted corner " << i;
        }
        EXPECT_NEAR(survey.perimeter, perimeter, 1e-9 * perimeter) << text;
        EXPECT_NEAR(survey.Misclosure(), std::hypot(end.x, end.y), 1e-9 * perimeter) << text;
    }
}

TEST(ParcelClosure, GivesTheClosingCourseInEachQuadrant)
{
    // The four courses n0e, n90e, s0e, n90w of the lengths given end at
    // (east, north) = (n90e - n90w, n0e - s0e); the closing course runs
    // from there back to (0, 0).
    const struct {
        const char* name;
        const char* courses;
        const char* closing;
        const char* closure;
    } cases[] = {
        // Ends at (0.6, 0.6): back 45° west of south, 0.6 x sqrt 2 =
        // 0.8485 ft; 600 / 0.8485 = 707.1.
        {"northeast", kBox, "closing     S 45°00'00\" W  0.8485 ft (s45.00w), from corner 4", "closure     1:707\n"},
        // Ends at (-0.3, 0.4): back atan(0.3 / 0.4) = 36°52'11.6" east of
        // south, 0.5 ft; 599.9 / 0.5 = 1,199.8.
        {"northwest", "n0e 200\nn90e 100\ns0e 199.6\nn90w 100.3\n", "closing     S 36°52'12\" E  0.5000 ft (s36.87e)",
         "closure     1:1,190\n"},
        // Ends at (0.3, -0.4): back 36°52'12" west of north; 600.7 / 0.5.
        {"southeast", "n0e 200\nn90e 100.3\ns0e 200.4\nn90w 100\n", "closing     N 36°52'12\" W  0.5000 ft (n36.87w)",
         "closure     1:1,200\n"},
        // Ends at (-0.4, -0.3): back atan(0.4 / 0.3) = 53°07'48.4" east of
        // north.
        {"southwest", "n0e 200\nn90e 100\ns0e 200.3\nn90w 100.4\n", "closing     N 53°07'48\" E  0.5000 ft (n53.13e)",
         "closure     1:1,200\n"},
        {"closed", "n0e 100\nn90e 100\ns0e 100\nn90w 100\n",
         "closing     none: the last course ends on the point of beginning", "closure     closed exactly\n"},
    };
    for (const auto& c : cases) {
        const std::string report = ReportOf(c.courses, {false, false, 0});
        EXPECT_TRUE(Contains(report, std::string("\n") + c.closing)) << c.name << ":\n" << report;
        EXPECT_TRUE(Contains(report, std::string("\n") + c.closure)) << c.name << ":\n" << report;
    }
    EXPECT_TRUE(Contains(ReportOf(kBox), "misclosure  0.8485 ft: the courses end 0.6000 ft north and 0.6000 ft east"));
    EXPECT_TRUE(Contains(ReportOf("n0e 200\nn90e 100\ns0e 200.3\nn90w 100.4\n"),
                         "the courses end 0.3000 ft south and 0.4000 ft west of the point of beginning"));
}

TEST(ParcelClosure, ShowsASmallMisclosureAsMoreThanNothing)
{
    // A rectangle 321.09 by 123.45 ft whose last course is 0.004 ft short.
    const std::string report = ReportOf("n0e 123.45\nn90e 321.09\ns0e 123.45\nn90w 321.086\n", {false, false, 0});
    EXPECT_TRUE(Contains(report, "misclosure  0.0040 ft: the courses end 0.0000 ft north and 0.0040 ft east"))
        << report;
    // 889.076 / 0.004 = 222,269: three figures, rounded down.
    EXPECT_TRUE(Contains(report, "closure     1:222,000\n")) << report;
    // The area straight from the figures (39,638.5605), not on a grid.
    EXPECT_TRUE(Contains(report, "area        39,638.56 sq ft  (3,682.54 sq m, 0.91 acres)\n")) << report;
    // A perimeter of 300 ft is 91.44 m, not the model grid's 91.45.
    EXPECT_TRUE(Contains(ReportOf("n0e 100\nn90e 100\ns45w 100\n"),
                         "perimeter   300.00 ft  (91.44 m; metric figures at 1 m = 3.28084 ft)\n"));
    // The foot that the report states is the library's.
    EXPECT_EQ(CorvaneM0200::Building::Shared::UnitConverter::FromFeet(3.28084), 1);
}

TEST(ParcelClosure, ShowsALargeMisclosureWithItsGroupsAndRefusesOneTooLargeToShow)
{
    // Three courses east that end 1,234.5 ft beyond the point of beginning.
    const std::string report = ReportOf("n90e 1000\nn90e 1000\nn90w 765.5\n", {false, false, 0});
    EXPECT_TRUE(Contains(report, "misclosure  1,234.5000 ft: the courses end 0.0000 ft north and 1,234.5000 ft east"))
        << report;
    EXPECT_TRUE(Contains(report,
                         "closing     N 90\xC2\xB0"
                         "00'00\" W  1,234.5000 ft (n90.00w)"))
        << report;
    EXPECT_TRUE(Contains(report, "closure     1:2.24\n")) << report;
    // 100 ft exactly: the first misclosure of three whole digits.
    EXPECT_TRUE(Contains(ReportOf("n90e 100\nn90e 100\nn90w 100\n", {false, false, 0}), "misclosure  100.0000 ft"));
    // 1.5e308 ft is a double, but not to four decimals: refused, not shown as 0.0000.
    try {
        ReportOf("n90e 7.5e307\nn90e 7.5e307\nn90e 1\n");
        ADD_FAILURE() << "a misclosure of 1.5e308 ft was reported";
    } catch (const BadInput& error) {
        EXPECT_TRUE(Contains(error.what(), "too large to show")) << error.what();
    }
}

/// The traverse through `corners` from the point of beginning (0, 0),
/// the last corner back on it.
parcel::Traverse Through(const std::vector<Point>& corners)
{
    parcel::Traverse traverse;
    for (const Point& p : corners) {
        const Point from = traverse.corners.back();
        traverse.Add({p.x - from.x, p.y - from.y});
    }
    return traverse;
}

std::string KindName(parcel::ContactKind kind)
{
    return kind == parcel::ContactKind::kCross ? "cross" : (kind == parcel::ContactKind::kTouch ? "touch" : "overlap");
}

/// "cross 2 4" for the contact found, numbered from 1, or "none".
std::string ContactOf(const parcel::Traverse& traverse, double tolerance = 0.005)
{
    const std::optional<parcel::Contact> contact = parcel::FirstContact(traverse, tolerance);
    return contact ? KindName(contact->kind) + ' ' + std::to_string(contact->first + 1) + ' ' +
                         std::to_string(contact->second + 1)
                   : "none";
}

TEST(ParcelContacts, NameThePairAndTheKind)
{
    const struct {
        const char* name;
        std::vector<Point> corners;
        const char* contact;
    } cases[] = {
        {"square", {{100, 0}, {100, 100}, {0, 100}, {0, 0}}, "none"},
        {"bow-tie", {{100, 0}, {0, 100}, {100, 100}, {0, 0}}, "cross 2 4"},
        {"figure eight", {{100, 0}, {100, 100}, {50, 100}, {50, -100}, {0, -100}, {0, 0}}, "cross 1 4"},
        // The last course runs on past the point of beginning: the misclosure's, not a touch.
        {"misclosed past the first corner", {{0, 100}, {100, 100}, {100, 0}, {-0.5, 0}}, "none"},
        // Two squares meeting at one corner, (100, 100): corners 2 and 6.
        {"squares at a corner",
         {{100, 0}, {100, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 100}, {0, 100}, {0, 0}},
         "touch 2 6"},
        // The walk crosses itself at a corner that it comes back to (corners 2 and 5).
        {"crossing at a shared corner",
         {{100, 0}, {100, 100}, {200, 200}, {200, 100}, {100, 100}, {0, 200}, {0, 0}},
         "touch 2 5"},
        // A corner on another course: corner 3 on course 1.
        {"corner on a course", {{200, 0}, {200, 100}, {150, 100}, {100, 0}, {50, 100}, {0, 100}, {0, 0}}, "touch 1 4"},
        // Course 3 runs back along course 2.
        {"doubling back", {{100, 0}, {100, 100}, {100, 40}, {0, 40}, {0, 0}}, "overlap 2 3"},
        // Course 4 lies along course 1 without sharing a corner with it.
        {"along a course", {{100, 0}, {100, 50}, {80, 0.003}, {20, 0.003}, {0, 50}, {0, 0}}, "overlap 1 4"},
        // Course 4 runs along course 1 for 0.008 ft, more than the tolerance.
        {"along a course for a little more than the tolerance",
         {{100, 0}, {100, 50}, {50.004, 0.003}, {49.996, 0.003}, {0, 50}, {0, 0}},
         "overlap 1 4"},
        // Corner 4 stops 0.004 ft short of course 1, and 0.006 ft.
        {"near miss within",
         {{200, 0}, {200, 100}, {100, 100}, {100, 0.004}, {50, 100}, {0, 100}, {0, 0}},
         "touch 1 4"},
        {"near miss beyond", {{200, 0}, {200, 100}, {100, 100}, {100, 0.006}, {50, 100}, {0, 100}, {0, 0}}, "none"},
        // Past course 1 by 0.004 ft: a touch, as the near miss of that size is; by 0.006 ft a crossing.
        {"shallow crossing",
         {{200, 0}, {200, 100}, {100, 100}, {100, -0.004}, {50, 100}, {0, 100}, {0, 0}},
         "touch 1 4"},
        {"crossing", {{200, 0}, {200, 100}, {100, 100}, {100, -0.006}, {50, 100}, {0, 100}, {0, 0}}, "cross 1 4"},
        // A traverse that does not close, its point of beginning 0.004 ft east
        // of course 4, due south: no course before the first to stand for it.
        {"the start of an open traverse beside a course",
         {{100, 0}, {100, 100}, {-0.004, 100}, {-0.004, -50}, {1, -40}},
         "touch 1 4"},
        // Corner 5 0.004 ft west of course 2, due north: found across the gap east and west.
        {"near miss beside a meridian",
         {{100, 0}, {100, 100}, {0, 100}, {0, 60}, {99.996, 50}, {0, 40}, {0, 0}},
         "touch 2 5"},
        // A course of 0.003 ft between two: they meet at its ends as courses side by side do.
        {"a course shorter than the tolerance", {{100, 0}, {100, 100}, {100.003, 100}, {0, 100.003}, {0, 0}}, "none"},
        {"running back past a short course",
         {{100, 0}, {100, 100}, {100.003, 100}, {100.003, 50}, {0, 50}, {0, 0}},
         "overlap 2 4"},
        // Two corners 0.003 ft apart, on a diagonal.
        {"corners apart by a hair",
         {{100, 0}, {100, 100}, {200, 100.002}, {200, 200}, {100.002, 200}, {100.002, 100.002}, {0, 100}, {0, 0}},
         "touch 2 6"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ContactOf(Through(c.corners)), c.contact) << c.name;
    }
    // Where the sweep's order of the courses could go wrong: a course due
    // north (its south end entering before its north end leaves), and a
    // peak of the walk at the point of beginning, the courses either side
    // of it in the sweep together only at the peak.
    const struct {
        const char* name;
        std::vector<Point> corners;
        double tolerance;
        const char* contact;
    } orders[] = {
        {"a course due north crossed", {{-100, 200}, {-100, 0}, {-200, 100}, {0, 0}}, 0.005, "cross 2 4"},
        {"a peak between crossing courses", {{-100, -200}, {100, 0}, {200, -200}, {0, 0}}, 50, "cross 2 4"},
        {"a peak, by a hair", {{-100, -200}, {100, 0}, {200, -200}, {0, 0}}, 0.005, "cross 2 4"},
    };
    for (const auto& c : orders) {
        EXPECT_EQ(ContactOf(Through(c.corners), c.tolerance), c.contact) << c.name;
    }
    // A pentagram: the sweep stops at its first crossing, a pair that crosses.
    const parcel::Parcel star = Read("n18e 100\ns18e 100\nn54w 100\nn90e 100\ns54w 100\n");
    const parcel::Survey survey = parcel::Measure(star.courses);
    ASSERT_TRUE(survey.contact.has_value());
    EXPECT_EQ(survey.contact->kind, parcel::ContactKind::kCross);
    const std::size_t apart = survey.contact->second - survey.contact->first;
    EXPECT_TRUE(apart == 2 || apart == 3) << "courses not beside each other";
    const std::string first = std::to_string(survey.contact->first + 1);
    const std::string second = std::to_string(survey.contact->second + 1);
    EXPECT_EQ(parcel::SurveyWarnings(star, survey, 0),
              std::vector<std::string>{"courses " + first + " and " + second + " (lines " + first + " and " + second +
                                       ") cross: the area is the net of its loops"});
}

TEST(ParcelContacts, ToleranceIsOfTheParcelsSize)
{
    EXPECT_EQ(parcel::ContactTolerance(1401.99), 0.005);
    EXPECT_EQ(parcel::ContactTolerance(50), 0.005);
    EXPECT_DOUBLE_EQ(parcel::ContactTolerance(40), 0.004);
    EXPECT_DOUBLE_EQ(parcel::ContactTolerance(1e13), 10);
    // The squares at a corner and the near miss, made smaller and larger:
    // the same contacts at their own scale.
    const std::vector<Point> squares = {{100, 0},   {100, 100}, {200, 100}, {200, 200},
                                        {100, 200}, {100, 100}, {0, 100},   {0, 0}};
    const std::vector<Point> miss = {{200, 0}, {200, 100}, {100, 100}, {100, 0.006}, {50, 100}, {0, 100}, {0, 0}};
    for (const double scale : {1.0, 1e-9, 1e-13, 1e9}) {
        std::vector<Point> a;
        std::vector<Point> b;
        a.reserve(squares.size());
        b.reserve(miss.size());
        for (const Point& p : squares) {
            a.push_back({p.x * scale, p.y * scale});
        }
        for (const Point& p : miss) {
            b.push_back({p.x * scale, p.y * scale});
        }
        const double tolerance = 0.005 * scale;
        EXPECT_EQ(ContactOf(Through(a), tolerance), "touch 2 6") << scale;
        EXPECT_EQ(ContactOf(Through(b), tolerance), "none") << scale;
        EXPECT_EQ(ContactOf(Through(b), 2 * tolerance), "touch 1 4") << scale;
    }
    // The survey takes its tolerance from its perimeter.
    const parcel::Survey survey = parcel::Measure(Read(kReadmeParcel).courses);
    EXPECT_EQ(survey.tolerance, 0.005);
}

/// How courses i < j meet, by the same test as the sweep's. They follow
/// one another where the courses between them, one way round, are no
/// longer than the tolerance.
std::optional<parcel::ContactKind> PairMeets(const parcel::Traverse& t, std::size_t i, std::size_t j, double tolerance)
{
    const std::size_t n = t.steps.size();
    const auto between = [&t](std::size_t from, std::size_t to) {
        long double feet = 0;
        for (std::size_t k = from; k < to; ++k) {
            feet += std::hypot(static_cast<long double>(t.steps[k].x), static_cast<long double>(t.steps[k].y));
        }
        return feet;
    };
    const bool next = between(i + 1, j) <= tolerance;
    const bool around = !next && between(j + 1, n) + between(0, i) <= tolerance;
    const parcel::Segment a = {t.corners[i], t.corners[i + 1]};
    const parcel::Segment b = {t.corners[j], t.corners[j + 1]};
    return around ? parcel::Meet(b, a, true, tolerance) : parcel::Meet(a, b, next, tolerance);
}

/// Every pair compared.
bool AnyPairMeets(const parcel::Traverse& t, double tolerance)
{
    for (std::size_t i = 0; i < t.steps.size(); ++i) {
        for (std::size_t j = i + 1; j < t.steps.size(); ++j) {
            if (PairMeets(t, i, j, tolerance)) {
                return true;
            }
        }
    }
    return false;
}

// Random parcels, many crossing themselves, some on a grid where corners
// fall on courses and courses on each other, some with a corner moved to
// within the tolerance of another course or just beyond it: the sweep
// finds a pair wherever comparing every pair finds one, and the pair it
// names meets as it says.
TEST(ParcelContacts, SweepFindsAPairWheneverAnyPairMeets)
{
    std::mt19937 random(35);
    int meeting = 0;
    int apart = 0;
    for (int trial = 0; trial < 900; ++trial) {
        const int n = std::uniform_int_distribution<int>(3, 30)(random);
        std::vector<Point> corners;
        if (trial % 3 == 2) {
            // Around a circle, most of them simple.
            std::vector<double> angles;
            for (int i = 0; i + 1 < n; ++i) {
                angles.push_back(std::uniform_real_distribution<double>(0.01, 6.27)(random));
            }
            std::sort(angles.begin(), angles.end());
            for (const double a : angles) {
                const double r = std::uniform_real_distribution<double>(100, 500)(random);
                corners.push_back({r * std::cos(a) - 300, r * std::sin(a)});
            }
        } else {
            std::uniform_real_distribution<double> coordinate(-500, 500);
            for (int i = 0; i + 1 < n; ++i) {
                corners.push_back({coordinate(random), coordinate(random)});
            }
        }
        if (trial % 3 == 0) {
            for (Point& p : corners) {
                p = {std::round(p.x / 250) * 100, std::round(p.y / 250) * 100};
            }
        }
        if (trial % 3 == 2 && corners.size() > 4) {
            // A corner moved to within 0.004 ft of a course, or 0.0051 ft from it.
            const std::size_t k = random() % (corners.size() - 1);
            const Point a = corners[k];
            const Point b = corners[k + 1];
            const double t = std::uniform_real_distribution<double>(0.1, 0.9)(random);
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            const double off = random() % 2 ? 0.004 : 0.0051;
            const std::size_t m = (k + 3 + random() % (corners.size() - 4)) % corners.size();
            corners[m] = {a.x + t * (b.x - a.x) - (b.y - a.y) / length * off,
                          a.y + t * (b.y - a.y) + (b.x - a.x) / length * off};
        }
        corners.push_back({0, 0});
        const parcel::Traverse traverse = Through(corners);
        // On the grid, a tolerance of half its step too: the sweep's ends
        // then fall on the courses due north and south.
        for (const double tolerance : {0.005, trial % 3 == 0 ? 50.0 : 0.005}) {
            const bool any = AnyPairMeets(traverse, tolerance);
            const std::optional<parcel::Contact> found = parcel::FirstContact(traverse, tolerance);
            meeting += any ? 1 : 0;
            apart += any ? 0 : 1;
            ASSERT_EQ(found.has_value(), any) << "trial " << trial << ", tolerance " << tolerance;
            if (found) {
                EXPECT_EQ(PairMeets(traverse, found->first, found->second, tolerance), found->kind)
                    << "trial " << trial;
            }
        }
    }
    EXPECT_GT(meeting, 300);
    EXPECT_GT(apart, 100);
}

/// A thin zigzag of `teeth` courses 1,000 ft east and west, each 1 ft
/// north of the last, and three courses back: every course is in the sweep
/// at once, and none meets another.
parcel::Traverse Zigzag(int teeth)
{
    std::vector<Point> corners;
    for (int k = 1; k <= teeth; ++k) {
        corners.push_back({k % 2 == 1 ? 1000.0 : 0.0, static_cast<double>(k)});
    }
    corners.push_back({-10, static_cast<double>(teeth)});
    corners.push_back({-10, 0});
    corners.push_back({0, 0});
    return Through(corners);
}

/// A star of `n` (odd) courses, each from a corner on a circle nearly
/// across it: every course crosses all but its neighbours.
parcel::Traverse Star(int n)
{
    std::vector<Point> corners;
    const long step = (n - 1) / 2;
    for (long k = 1; k <= n; ++k) {
        const double angle = 2 * std::numbers::pi * static_cast<double>(k * step % n) / n;
        corners.push_back({1000 * std::cos(angle) - 1000, 1000 * std::sin(angle)});
    }
    corners.back() = {0, 0};
    return Through(corners);
}

TEST(ParcelContacts, SweepTakesNLogNStepsAndNPlaces)
{
    for (const int teeth : {1000, 8000, 64000}) {
        parcel::SweepCount count;
        const parcel::Traverse zigzag = Zigzag(teeth);
        const std::size_t n = zigzag.steps.size();
        EXPECT_FALSE(parcel::FirstContact(zigzag, 0.005, &count).has_value()) << teeth;
        const double log_n = std::log2(static_cast<double>(n));
        EXPECT_EQ(count.events, 2 * n) << teeth;
        EXPECT_GT(count.most_active, n - 10) << teeth << ": every course in the sweep at once";
        EXPECT_LE(static_cast<double>(count.comparisons), 4 * static_cast<double>(n) * log_n) << teeth;
        EXPECT_LE(count.pairs, 3 * n) << teeth;
        EXPECT_LE(count.places, 6 * n) << teeth;  // a few places a course, never one a pair
    }
    for (const int points : {9001, 15001}) {
        parcel::SweepCount count;
        const parcel::Traverse star = Star(points);
        const std::optional<parcel::Contact> contact = parcel::FirstContact(star, 0.005, &count);
        ASSERT_TRUE(contact.has_value()) << points;
        EXPECT_EQ(contact->kind, parcel::ContactKind::kCross) << points;
        EXPECT_LE(count.events, 2 * star.steps.size()) << points;
        EXPECT_LE(count.pairs, 3 * count.events) << points;
        EXPECT_LE(count.places, 6 * star.steps.size()) << points;
    }
}

/// The courses of a closed parcel through random corners around a circle,
/// bearings to the second and distances to the hundredth, as a deed gives
/// them: each course's text.
std::vector<std::string> RandomDeed(std::mt19937& random)
{
    const int n = std::uniform_int_distribution<int>(4, 30)(random);
    std::vector<double> angles;
    angles.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        angles.push_back(std::uniform_real_distribution<double>(0, 2 * std::numbers::pi)(random));
    }
    std::sort(angles.begin(), angles.end());
    std::vector<Point> corners;
    corners.reserve(angles.size());
    for (const double a : angles) {
        const double r = std::uniform_real_distribution<double>(100, 1000)(random);
        corners.push_back({r * std::cos(a), r * std::sin(a)});
    }
    std::vector<std::string> courses;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Point a = corners[i];
        const Point b = corners[(i + 1) % corners.size()];
        const Point step = {b.x - a.x, b.y - a.y};
        char feet[32];
        static_cast<void>(std::snprintf(feet, sizeof feet, "%.2f", std::hypot(step.x, step.y)));
        courses.push_back(parcel::PackedOf(step) + ' ' + feet);
    }
    return courses;
}

std::string Joined(const std::vector<std::string>& courses)
{
    std::string text;
    for (const std::string& c : courses) {
        text += c + '\n';
    }
    return text;
}

/// `bearing` (packed) with one blunder of `kind` put in, or "" where that
/// kind makes little difference to it.
std::string WithBlunder(int kind, std::string bearing, std::string& feet, std::mt19937& random)
{
    const int degrees = std::stoi(bearing.substr(1));
    if (kind == 0) {
        char text[32];
        static_cast<void>(std::snprintf(text, sizeof text, "%.2f", std::stod(feet) + (random() % 2 ? 50.0 : -25.0)));
        feet = text;
    } else if (kind == 1) {
        if (degrees < 5 || degrees > 85) {
            return "";  // a letter makes little difference near a meridian or the east-west line
        }
        char& letter = bearing[random() % 2 == 0 ? 0 : bearing.size() - 1];
        letter = letter == 'n' ? 's' : (letter == 's' ? 'n' : (letter == 'e' ? 'w' : 'e'));
    } else if (kind == 2) {
        if (degrees >= 80) {
            return "";
        }
        bearing = bearing[0] + std::to_string(degrees + 10) + bearing.substr(bearing.find('.'));
    } else {
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i + 1 < feet.size(); ++i) {
            if (std::isdigit(static_cast<unsigned char>(feet[i])) != 0 &&
                std::isdigit(static_cast<unsigned char>(feet[i + 1])) != 0 && feet[i] != feet[i + 1] &&
                !(i == 0 && feet[1] == '0')) {
                at.push_back(i);
            }
        }
        if (at.empty()) {
            return "";
        }
        const std::size_t i = at[random() % at.size()];
        std::swap(feet[i], feet[i + 1]);
    }
    return bearing;
}

// Each kind of blunder put into 100 random deeds that it makes fail the
// standard, one course each: the likeliest blunder named is that course,
// of that kind (a transposed length named as one).
TEST(ParcelBlunders, EveryKindOfSingleBlunderIsNamed)
{
    const char* const kinds[] = {"length", "quadrant letter", "bearing 10 degrees off", "transposed length"};
    for (int kind = 0; kind < 4; ++kind) {
        std::mt19937 random(100 + kind);
        int named = 0;
        int trials = 0;
        std::string missed;
        while (trials < 100) {
            std::vector<std::string> courses = RandomDeed(random);
            const std::size_t k = random() % courses.size();
            const std::size_t space = courses[k].find(' ');
            std::string feet = courses[k].substr(space + 1);
            const std::string bearing = WithBlunder(kind, courses[k].substr(0, space), feet, random);
            if (bearing.empty()) {
                continue;
            }
            courses[k] = bearing;
            courses[k] += ' ';
            courses[k] += feet;
            const parcel::Parcel p = Read(Joined(courses));
            const parcel::Survey survey = parcel::Measure(p.courses);
            if (parcel::MeetsStandard(survey, 5000)) {
                continue;  // too small a blunder to fail the standard (a transposed 0.03)
            }
            ++trials;
            const std::vector<parcel::Blunder> blunders = survey.LikeliestBlunders(p.courses, 5000);
            const bool length = kind == 0 || kind == 3;
            const bool right =
                !blunders.empty() && blunders[0].course == k &&
                blunders[0].kind == (length ? parcel::BlunderKind::kLength : parcel::BlunderKind::kBearing) &&
                blunders[0].transposed == (kind == 3);
            named += right ? 1 : 0;
            if (!right) {
                missed += Joined(courses) + "(course " + std::to_string(k + 1) + ")\n";
            }
        }
        EXPECT_GE(named, 95) << kinds[kind] << ":\n" << missed;
    }
}

TEST(ParcelBlunders, TranspositionsSwapNeighbouringDigitsAndNeverMakeALeadingZero)
{
    const struct {
        const char* name;
        double feet;
        std::vector<double> swapped;
    } cases[] = {
        {"the header's example", 380.06, {830.06, 308.06, 380.60}},
        // "038.06" is no way to write 38.06 ft: not a transposition.
        {"a zero second", 308.06, {380.06, 308.60}},
        {"a zero second of two digits", 50.12, {50.21}},
        {"a zero first", 0.5, {}},
        {"digits alike", 11.11, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parcel::Transpositions(c.feet), c.swapped) << c.name;
    }
    // Of several transpositions that each close within the standard, the
    // one that closes best: 5,001.12 (exactly) for the typed 5,010.12, not
    // 5,100.12 (99 ft short) or 5,010.21.
    const parcel::Parcel p = Read("n0e 5010.12\nn90e 250000\ns0e 5001.12\nn90w 250000\n");
    const std::vector<parcel::Blunder> blunders = parcel::Measure(p.courses).LikeliestBlunders(p.courses, 5000);
    ASSERT_FALSE(blunders.empty());
    EXPECT_EQ(blunders[0].course, 0U);
    EXPECT_TRUE(blunders[0].transposed);
    EXPECT_EQ(blunders[0].feet, 5001.12);
}

TEST(ParcelBlunders, NameBothOfTwoThatExplainTheMisclosureAlike)
{
    // Courses 1 and 3 due north and south: the 10 ft too many of either.
    const parcel::Parcel p = Read("n0e 210\nn90e 100\ns0e 200\nn90w 100\n");
    const parcel::Survey survey = parcel::Measure(p.courses);
    const std::vector<parcel::Blunder> blunders = survey.LikeliestBlunders(p.courses, 5000);
    ASSERT_EQ(blunders.size(), 2U);
    EXPECT_EQ(blunders[0].course, 0U);
    EXPECT_EQ(blunders[1].course, 2U);
    EXPECT_NEAR(blunders[0].feet, 200, 1e-9);
    EXPECT_NEAR(blunders[1].feet, 210, 1e-9);
    EXPECT_EQ(parcel::SurveyWarnings(p, survey, 5000),
              std::vector<std::string>{
                  "closure 1:61.0 is worse than the standard of 1:5,000, so nothing adjusted is written; the likeliest "
                  "blunders, as likely as each other, are the length of course 1 (line 1, n0e 210.00 ft): 200.00 ft "
                  "closes exactly; or the length of course 3 (line 3, s0e 200.00 ft): 210.00 ft closes exactly"});
    // A wrong letter in one of two parallel courses of one length: either
    // course's bearing turned explains it, its letters named.
    const parcel::Parcel q = Read("n30e 200\nn60w 150\ns30e 200\ns60e 150\n");
    const parcel::Survey letters = parcel::Measure(q.courses);
    const std::vector<parcel::Blunder> fits = letters.LikeliestBlunders(q.courses, 5000);
    ASSERT_EQ(fits.size(), 2U);
    EXPECT_EQ(fits[0].course, 0U);
    EXPECT_EQ(fits[1].course, 2U);
    const std::string report = ReportOf("n30e 200\nn60w 150\ns30e 200\ns60e 150\n", {false, true, 5000});
    EXPECT_TRUE(Contains(report,
                         "\nblunder     the bearing of course 1 (line 1, n30e 200.00 ft): N 30°00'00\" W (its "
                         "quadrant letters) closes exactly\n            or the bearing of course 3 (line 3, "
                         "s30e 200.00 ft): S 30°00'00\" W (its quadrant letters) closes exactly\n"))
        << report;
}

// The README's parcel with one course 40 ft long, and with one turned 7
// degrees: each course's fit against the closed form in long double.
TEST(ParcelBlunders, FitsAgreeWithAnIndependentClosedForm)
{
    const std::vector<std::string> courses = {"n54.1446e 308.06", "s50.3139e 220.23", "s9.0525w 253.18",
                                              "s79.0652w 264.76", "n46.3812w 247.59", "n33.4124e 108.17"};
    for (std::size_t k = 0; k < courses.size(); ++k) {
        for (const bool turned : {false, true}) {
            std::vector<std::string> changed = courses;
            const std::size_t space = courses[k].find(' ');
            const std::string bearing = courses[k].substr(0, space);
            const std::string feet = courses[k].substr(space + 1);
            const int degrees = std::stoi(bearing.substr(1));
            changed[k] = turned
                             ? bearing[0] + std::to_string(degrees + 7) + bearing.substr(bearing.find('.')) + ' ' + feet
                             : bearing + ' ' + std::to_string(std::stod(feet) + 40);
            const parcel::Parcel p = Read(Joined(changed));
            const parcel::Survey survey = parcel::Measure(p.courses);
            const std::vector<parcel::Blunder> fits = survey.LikeliestBlunders(p.courses, 0);
            ASSERT_EQ(fits.size(), 1U) << changed[k];
            EXPECT_EQ(fits[0].course, k) << changed[k];
            EXPECT_EQ(fits[0].kind, turned ? parcel::BlunderKind::kBearing : parcel::BlunderKind::kLength)
                << changed[k];
            // What the other courses leave to be closed.
            long double ex = 0;
            long double ey = 0;
            for (std::size_t i = 0; i < p.courses.size(); ++i) {
                if (i != k) {
                    const long double f = p.courses[i].feet;
                    ex += f * std::cos(static_cast<long double>(p.courses[i].direction));
                    ey += f * std::sin(static_cast<long double>(p.courses[i].direction));
                }
            }
            const long double length = p.courses[k].feet;
            const long double ux = std::cos(static_cast<long double>(p.courses[k].direction));
            const long double uy = std::sin(static_cast<long double>(p.courses[k].direction));
            long double fitted = length;
            long double left = 0;
            long double x = 0;
            long double y = 0;
            if (turned) {
                // Straight back towards the point of beginning, its length kept.
                const long double gap = std::hypot(ex, ey);
                left = std::fabs(gap - length);
                x = -ex / gap * length;
                y = -ey / gap * length;
            } else {
                fitted = -(ex * ux + ey * uy);
                left = std::fabs(ex * uy - ey * ux);
                x = fitted * ux;
                y = fitted * uy;
            }
            const std::string name = changed[k] + (turned ? ", its bearing" : ", its length");
            EXPECT_NEAR(fits[0].feet, static_cast<double>(fitted), 1e-9) << name;
            EXPECT_NEAR(fits[0].misclosure, static_cast<double>(left), 1e-9) << name;
            EXPECT_NEAR(fits[0].step.x, static_cast<double>(x), 1e-9) << name;
            EXPECT_NEAR(fits[0].step.y, static_cast<double>(y), 1e-9) << name;
            EXPECT_NEAR(fits[0].perimeter, survey.perimeter - p.courses[k].feet + static_cast<double>(fitted), 1e-9)
                << name;
            // The fit gives the course back as the deed had it, within the
            // rounding of the others: a few hundredths, a few seconds.
            EXPECT_NEAR(fits[0].feet, std::stod(feet), 0.03) << name;
            const double turn = std::atan2(fits[0].step.y, fits[0].step.x);
            const parcel::Course original = Read(kReadmeParcel).courses[k];
            EXPECT_NEAR(std::remainder(turn - original.direction, 2 * std::numbers::pi), 0, 1e-4) << name;
        }
    }
}

TEST(ParcelClosure, StandsOrFallsByTheStandard)
{
    const parcel::Parcel readme = Read(kReadmeParcel);
    const parcel::Survey survey = parcel::Measure(readme.courses);
    EXPECT_TRUE(parcel::SurveyWarnings(readme, survey, 5000).empty());
    EXPECT_TRUE(parcel::SurveyWarnings(readme, survey, 168000).empty());
    EXPECT_EQ(parcel::SurveyWarnings(readme, survey, 169000).size(), 1U);
    EXPECT_TRUE(parcel::MeetsStandard(survey, 168000));
    EXPECT_FALSE(parcel::MeetsStandard(survey, 169000));
    // 600.0 / 0.8485 = 1:707, just below 1:708 and not below 1:707.
    const parcel::Survey boxed = parcel::Measure(Read(kBox).courses);
    EXPECT_FALSE(parcel::MeetsStandard(boxed, 708));
    EXPECT_TRUE(parcel::MeetsStandard(boxed, 707));
    EXPECT_TRUE(parcel::MeetsStandard(boxed, 0));
    // The report of a failed closure states it, names the blunder, and adjusts nothing.
    const std::string failed = ReportOf(
        "# typed 380.06 for 308.06\nn54.1446e 380.06\ns50.3139e 220.23\n"
        "s9.0525w 253.18\ns79.0652w 264.76\nn46.3812w 247.59\nn33.4124e 108.17\n",
        {false, true, 5000});
    EXPECT_TRUE(Contains(failed,
                         "\nclosure     1:20.4, worse than the standard of 1:5,000: the courses are not "
                         "adjusted\n"))
        << failed;
    EXPECT_TRUE(Contains(failed,
                         "\nblunder     the length of course 1 (line 2, n54.1446e 380.06 ft): 308.06 ft (two "
                         "digits transposed) closes at 1:168,000\n"))
        << failed;
    EXPECT_FALSE(Contains(failed, "adjusted by")) << failed;
    EXPECT_TRUE(Contains(ReportOf(kBox, {false, true, 0}), "\nadjusted area  20,029.82 sq ft"));
    EXPECT_TRUE(Contains(ReportOf(kBox, {false, true, 707}), "\nadjusted area  20,029.82 sq ft"));
    EXPECT_FALSE(Contains(ReportOf(kBox, {false, true, 708}), "adjusted area"));
    // A triangle 300-400-500 whose long side is typed 233.34 for 500.00.
    const parcel::Parcel triangle = Read("n0e 300\ns53.0748e 233.34\nn90w 400\n");
    const std::vector<std::string> warnings = parcel::SurveyWarnings(triangle, parcel::Measure(triangle.courses), 5000);
    ASSERT_EQ(warnings.size(), 1U);
    EXPECT_TRUE(Contains(warnings[0],
                         "closure 1:3.50 is worse than the standard of 1:5,000, so nothing adjusted is "
                         "written; the likeliest blunder is the length of course 2 (line 2, s53.0748e "
                         "233.34 ft): 500.00 ft closes "))
        << warnings[0];
    // Courses that no one correction closes within the standard: the nearest, said to be no more.
    const parcel::Parcel wild = Read("n10e 100\nn80e 200\ns20w 150\nn70w 90\n");
    const parcel::Survey off = parcel::Measure(wild.courses);
    ASSERT_FALSE(parcel::MeetsStandard(off, 5000));
    const std::vector<std::string> said = parcel::SurveyWarnings(wild, off, 5000);
    ASSERT_EQ(said.size(), 1U);
    EXPECT_TRUE(Contains(said[0], "; no one course's length or bearing explains it: the nearest is the ")) << said[0];
    EXPECT_TRUE(Contains(ReportOf("n10e 100\nn80e 200\ns20w 150\nn70w 90\n", {true, true, 5000}),
                         "\nblunder     none of one course alone; "
                         "the nearest, the "));
}

TEST(ParcelClosure, IsJudgedByRatioAtAnySize)
{
    // 1e-13 ft courses that end 2e-13 ft east of the point of beginning: 1:2.00.
    const std::string tiny = ReportOf("n90e 2e-13\nn90w 1e-13\nn90e 1e-13\n", {false, true, 5000});
    EXPECT_TRUE(Contains(tiny, "\nclosure     1:2.00, worse than the standard of 1:5,000")) << tiny;
    const parcel::Survey small = parcel::Measure(Read("n90e 2e-13\nn90w 1e-13\nn90e 1e-13\n").courses);
    EXPECT_FALSE(parcel::MeetsStandard(small, 5000));
    EXPECT_FALSE(small.ClosesExactly());
    // Squares of 1e-13 ft to 1e9 ft close exactly: their misclosure is the
    // walk's rounding, far below a trillionth of the perimeter.
    for (const char* side : {"1e-13", "100", "1e9"}) {
        const std::string s = side;
        std::string square;
        for (const char* bearing : {"n0e ", "n90e ", "s0e ", "n90w "}) {
            square += bearing;
            square += s;
            square += '\n';
        }
        EXPECT_TRUE(parcel::Measure(Read(square).courses).ClosesExactly()) << side;
        EXPECT_TRUE(Contains(ReportOf(square), "\nclosure     closed exactly\n")) << side;
    }
    // A misclosure of a billionth of the perimeter is still one.
    EXPECT_FALSE(parcel::Measure(Read("n0e 100\nn90e 100\ns0e 100\nn90w 99.9999996\n").courses).ClosesExactly());
    // A part of the misclosure that is exactly nothing is north (east), not south.
    EXPECT_TRUE(Contains(ReportOf("n90e 100\nn90e 100\nn90e 100\n", {false, false, 0}),
                         "the courses end 0.0000 ft north and 300.0000 ft east"));
}

TEST(ParcelFigures, StateTheClosureRatioAsSurveyorsDo)
{
    const struct {
        double perimeter;
        double misclosure;
        const char* ratio;
    } cases[] = {
        {1401.99, 1401.99 / 168459.7, "1:168,000"},
        {1000, 1000 / 999999.0, "1:999,000"},
        {1000, 1000 / 1000000.0, "better than 1:1,000,000"},
        {1000, 1e-6, "better than 1:1,000,000"},
        {600, 0.8485281374, "1:707"},
        {100, 100 / 12345.6, "1:12,300"},
        {100, 100 / 70.77, "1:70.7"},
        {100, 100 / 7.077, "1:7.07"},
        {100, 100, "1:1.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parcel::ClosureRatio(c.perimeter, c.misclosure), c.ratio) << c.perimeter << " / " << c.misclosure;
    }
    const struct {
        double value;
        int places;
        const char* text;
    } shown[] = {
        {0.00834, 4, "0.0083"},      {-0.00325, 4, "-0.0033"}, {1234.56789, 4, "1,234.5679"},
        {0.0000010, 7, "0.0000010"}, {0.5, 2, "0.50"},         {-0.00001, 4, "0.0000"},
    };
    for (const auto& c : shown) {
        EXPECT_EQ(parcel::ShowPlaces(c.value, c.places), c.text) << c.value;
    }
    EXPECT_EQ(parcel::MisclosurePlaces(0.0083), 4);
    EXPECT_EQ(parcel::MisclosurePlaces(0.00083), 5);
    EXPECT_EQ(parcel::MisclosurePlaces(0.0000010), 7);
    EXPECT_EQ(parcel::MisclosurePlaces(12.5), 4);
}

TEST(ParcelBearings, AreWrittenToTheSecond)
{
    const auto step = [](double degrees, int north, int east) {
        const double b = degrees * std::numbers::pi / 180;
        return Point{std::sin(b) * east, std::cos(b) * north};
    };
    const struct {
        Point step;
        const char* deed;
        const char* packed;
    } cases[] = {
        {step(54 + 14 / 60.0 + 46 / 3600.0, 1, 1), "N 54°14'46\" E", "n54.1446e"},
        {step(9 + 5 / 60.0 + 25.4 / 3600.0, -1, -1), "S 9°05'25\" W", "s9.0525w"},
        {step(9 + 5 / 60.0 + 25.6 / 3600.0, -1, 1), "S 9°05'26\" E", "s9.0526e"},
        // Seconds that round up carry into the minutes and the degrees.
        {step(45 + 59 / 60.0 + 59.6 / 3600.0, 1, -1), "N 46°00'00\" W", "n46.0000w"},
        {{0, 5}, "N 0°00'00\" E", "n0.0000e"},
        {{0, -5}, "S 0°00'00\" E", "s0.0000e"},
        // Due north or south a hair to the west, as a walked course of s0w is.
        {{-1e-12, -5}, "S 0°00'00\" E", "s0.0000e"},
        {{-1e-12, 5}, "N 0°00'00\" E", "n0.0000e"},
        {{-5, 0}, "N 90°00'00\" W", "n90.0000w"},
        {{5, -1e-12}, "N 90°00'00\" E", "n90.0000e"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parcel::DegreesMinutesSeconds(c.step), c.deed) << c.packed;
        EXPECT_EQ(parcel::PackedOf(c.step), c.packed) << c.deed;
    }
}

TEST(ParcelBearings, AsEnteredShowTheirTypedSecondsAHalfSecondUp)
{
    const struct {
        const char* entered;
        const char* shown;
    } cases[] = {
        // Exact ties of the digits, whichever way the double falls.
        {"n15.12405e",
         "N 15\xC2\xB0"
         "12'41\" E"},
        {"s15.12405w",
         "S 15\xC2\xB0"
         "12'41\" W"},
        {"N 10\xC2\xB0"
         "00'00.5\" W",
         "N 10\xC2\xB0"
         "00'01\" W"},
        {"N 45\xC2\xB0"
         "59'59.5\" E",
         "N 46\xC2\xB0"
         "00'00\" E"},
        {"s89.59595w",
         "S 90\xC2\xB0"
         "00'00\" W"},
        {"S 9 05 25.5 W",
         "S 9\xC2\xB0"
         "05'26\" W"},
        {"s0.00005w",
         "S 0\xC2\xB0"
         "00'01\" W"},
        // Just below a tie, and whole seconds.
        {"n15.124049999e",
         "N 15\xC2\xB0"
         "12'40\" E"},
        {"s0.00004w",
         "S 0\xC2\xB0"
         "00'00\" W"},
        {"n54.1446e",
         "N 54\xC2\xB0"
         "14'46\" E"},
        {"s9.0525w",
         "S 9\xC2\xB0"
         "05'25\" W"},
        {"n0e",
         "N 0\xC2\xB0"
         "00'00\" E"},
        {"s45.3e",
         "S 45\xC2\xB0"
         "30'00\" E"},
        {"n90w",
         "N 90\xC2\xB0"
         "00'00\" W"},
    };
    for (const auto& c : cases) {
        const parcel::Parcel p = Read(std::string(c.entered) + " 100\nn0e 100\ns0e 100\n");
        const parcel::Course& course = p.courses[0];
        const Point step = {std::cos(course.direction), std::sin(course.direction)};
        EXPECT_EQ(parcel::EnteredDegreesMinutesSeconds(course.bearing, step), c.shown) << c.entered;
        EXPECT_TRUE(Contains(ReportOf(std::string(c.entered) + " 100\nn0e 100\ns0e 100\n"), c.shown)) << c.entered;
    }
    // A computed bearing rounds the double's angle: s15.12405w falls below the tie.
    const parcel::Parcel p = Read("s15.12405w 100\nn0e 100\ns0e 100\n");
    EXPECT_EQ(parcel::DegreesMinutesSeconds({std::cos(p.courses[0].direction), std::sin(p.courses[0].direction)}),
              "S 15\xC2\xB0"
              "12'40\" W");
}

TEST(ParcelCourses, ReadADeedsNotationAsThePackedForm)
{
    const struct {
        const char* deed;
        const char* packed;
    } cases[] = {
        {"N 54°14'46\" E", "n54.1446e"},  {"n54°14'46\"e", "n54.1446e"},   {"S 9°05'25\" W", "s9.0525w"},
        {"S 9 05 25 W", "s9.0525w"},      {"N 45° E", "n45.0000e"},        {"N 45°30' W", "n45.3000w"},
        {"s 3°4'5.25\" e", "s3.040525e"}, {"N 12°34'56'' E", "n12.3456e"}, {"N 12º34′56″ E", "n12.3456e"},
        {"n54.1446e", "n54.1446e"},       {"N54.1446E", "n54.1446e"},      {"n 45e", "n45e"},
    };
    for (const auto& c : cases) {
        std::string warning;
        EXPECT_EQ(parcel::PackedBearing(c.deed, warning), c.packed) << c.deed;
        EXPECT_EQ(warning, "") << c.deed;
    }
    for (const char* bad : {"N 45°30'15\"", "45°30' E", "N 45°30'15\"10 E", "N 45.5°30' E", "N 45°130' E", "N 30'45° E",
                            "N E", "N 45°30'15\" 3 E"}) {
        std::string warning;
        EXPECT_THROW(parcel::PackedBearing(bad, warning), BadInput) << bad;
    }
}

TEST(ParcelCourses, WarnOfMinutesAndSecondsThatTheLibraryReadsAsMore)
{
    const parcel::Parcel p = Read("n0e 100\nN 45°75'00\" E 100\ns45.0060w 141.42\n");
    ASSERT_EQ(p.warnings.size(), 2U);
    EXPECT_EQ(p.warnings[0],
              "line 2: minutes of 60 or more in N 45°75'00\" E: read as n45.7500e reads, N 46°15'00\" E");
    EXPECT_EQ(p.warnings[1], "line 3: seconds of 60 or more in s45.0060w: read as s45.0060w reads, S 45°01'00\" W");
    EXPECT_TRUE(Read("n0e 100\nN 45°59'59\" E 100\ns45.5959w 141.42\n").warnings.empty());
    const struct {
        const char* bearing;
        const char* warning;
    } cases[] = {
        {"N 45°60'00\" E", "minutes of 60 or more in N 45°60'00\" E: read as n45.6000e reads, N 46°00'00\" E"},
        {"n45.6000e", "minutes of 60 or more in n45.6000e: read as n45.6000e reads, N 46°00'00\" E"},
        {"N 45°00'60\" E", "seconds of 60 or more in N 45°00'60\" E: read as n45.0060e reads, N 45°01'00\" E"},
        {"n45.0060e", "seconds of 60 or more in n45.0060e: read as n45.0060e reads, N 45°01'00\" E"},
        {"N 45 59 59.99 E", ""},
    };
    for (const auto& c : cases) {
        const parcel::Parcel q = Read(std::string("n0e 100\n") + c.bearing + " 100\ns45w 141.42\n");
        EXPECT_EQ(q.warnings.empty() ? "" : q.warnings[0],
                  c.warning[0] == '\0' ? "" : "line 2: " + std::string(c.warning))
            << c.bearing;
    }
    // Above 90 degrees the library refuses the bearing: the refusal says why.
    EXPECT_EQ(Refusal("n0e 100\nN 91°00'00\" E 100\ns45w 141.42\n"),
              "line 2, column 1: not a bearing: N 91°00'00\" E (degrees above 90 in N 91°00'00\" E)");
}

TEST(ParcelCourses, GiveTheSameFiguresInEitherNotation)
{
    const char* const packed =
        "# Lot 7\nn54.1446e 308.06\ns50.3139e 220.23\ns9.0525w 253.18\ns79.0652w 264.76\nn46.3812w 247.59\n"
        "n33.4124e 108.17\n";
    const char* const deed =
        "\xEF\xBB\xBF# Lot 7\r\nN 54°14'46\" E 308.06 feet\r\nS 50°31'39\" E 220.23'\r\nS 9 05 25 W 253.18 ft\r\n"
        "s79°06'52\"w 264.76ft\r\n  N 46°38'12\" W   247.59 FT  \r\nN 33°41'24\" E 108.17\r\n";
    const parcel::Parcel a = Read(packed);
    const parcel::Parcel b = Read(deed);
    EXPECT_EQ(b.title, "Lot 7");
    ASSERT_EQ(a.courses.size(), b.courses.size());
    for (std::size_t i = 0; i < a.courses.size(); ++i) {
        EXPECT_EQ(a.courses[i].direction, b.courses[i].direction) << "course " << i + 1;
        EXPECT_EQ(a.courses[i].feet, b.courses[i].feet) << "course " << i + 1;
    }
    EXPECT_EQ(ReportOf(packed), ReportOf(deed));
    EXPECT_EQ(ReportOf("n0e 1,234.5\nn90e 1,000\ns45w 100\n"), ReportOf("n0e 1234.5\nn90e 1000\ns45w 100\n"));
}

TEST(ParcelCourses, RefuseWhatIsNotACourse)
{
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"n10e 100\n# a comment\nN45X 100\ns10w 100\n",
         "line 3, column 4: a character that no bearing holds: N45X 100"},
        {"n10e 100\nn45.5.5e 100\ns10w 100\n", "line 2, column 6: a second point in a number: n45.5.5e 100"},
        {"n10e 100\ns10w abc\nn10w 5\n", "line 2, column 6: not a distance: abc"},
        {"n10e 100\ns10w 5x\nn10w 5\n", "line 2, column 6: not a distance: 5x"},
        {"n10e 100\ns10w 1,00.5\nn10w 5\n", "line 2, column 7: a comma that does not separate thousands: 1,00.5"},
        {"n10e 100\ns10w ,100\nn10w 5\n", "line 2, column 6: a comma that does not separate thousands: ,100"},
        {"n10e 100\ns10w -5\nn10w 5\n", "line 2, column 6: not a distance: -5"},
        {"n10e 100\ns10w 0\nn10w 5\n", "line 2, column 6: a course of no length: 0"},
        {"n10e 100\ns10w inf\nn10w 5\n", "line 2, column 6: not a distance: inf"},
        // Commas that do not separate thousands, pointed at.
        {"n10e 100\ns10w 1.234,56\nn10w 5\n", "line 2, column 11: a comma that does not separate thousands: 1.234,56"},
        {"n10e 100\ns10w 1,234.56,7 ft\nn10w 5\n",
         "line 2, column 14: a comma that does not separate thousands: 1,234.56,7"},
        {"n10e 100\ns10w 12,34.5\nn10w 5\n", "line 2, column 8: a comma that does not separate thousands: 12,34.5"},
        {"n10e 100\ns10w 1234,567\nn10w 5\n", "line 2, column 10: a comma that does not separate thousands: 1234,567"},
        // The character that no bearing holds, by its column.
        {"n10e 100\ns9.0525x 100\nn10w 5\n", "line 2, column 8: a character that no bearing holds: s9.0525x 100"},
        {"n10e 100\n  \xC2\xB0s9.0525w 100\nn10w 5\n", "line 2, column 3: not a bearing: \xC2\xB0s9.0525w 100"},
        {"n10e 100\nN 9\xC2\xB0"
         "05'2a\" W 100\nn10w 5\n",
         "line 2, column 9: a character that no bearing holds: N 9\xC2\xB0"
         "05'2a\" W 100"},
        // Control characters inside a course: refused, and shown escaped.
        {"n10e 100\ns10w\v100\nn10w 5\n", "line 2, column 5: a control character in a course: s10w\\x0b100"},
        {"n10e 100\ns10w 100\f\nn10w 5\n", "line 2, column 9: a control character in a course: s10w 100\\x0c"},
        {"n10e 100\ns10w\r100\nn10w 5\n", "line 2, column 5: a control character in a course: s10w\\x0d100"},
        {"n10e 100\ns10w 100\r\r\nn10w 5\n", "line 2, column 9: a control character in a course: s10w 100\\x0d"},
        {"n10e 100\n\x1b]0;owned\x07\x1b[2J 100\nn10w 5\n",
         "line 2, column 1: a control character in a course: \\x1b]0;owned\\x07\\x1b[2J 100"},
        {"n10e 100\ns10w 100 \xE2\x80\xAE\x7F\nn10w 5\n",
         "line 2, column 11: a control character in a course: s10w 100 \\u202e\\x7f"},
        {"n10e 100\ns10w 100 \xE2\x80\xAE"
         "tfel\nn10w 5\n",
         "line 2, column 10: more after the distance: s10w 100 \\u202etfel"},
        {"n10e 100\n\nn1e999e 5\ns10w 5\n",
         "line 3, column 3: an exponent in a bearing, or no blank after it: n1e999e 5"},
        {"n10e 100 200\ns10w 5\nn10w 5\n", "line 1, column 10: more after the distance: n10e 100 200"},
        {std::string("n10e 100\ns10w 5\0 junk\nn10w 5\n", 27), "line 2: a NUL byte in the line"},
        {"n45e 100\ns45w 100\n", "a parcel needs at least 3 courses; found 2"},
        {"", "a parcel needs at least 3 courses; found 0"},
        // Figures that a double cannot hold.
        {"n0e 1e308\nn0e 1e308\ns0e 1e308\n", "too large: the perimeter is beyond the range of a double"},
        {"n0e 1e200\nn90e 1e200\ns45w 1e200\n", "too large: the area is beyond the range of a double"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Refusal(c.text), c.message) << c.text;
    }
    // A misclosure of the size of the parcel, far from the overflow.
    EXPECT_EQ(Refusal("n0e 1e150\nn90e 1e150\nn0e 1e150\n"), "");
}

TEST(ParcelDescription, WritesTheAdjustedCoursesAsADeedDoes)
{
    const parcel::Parcel p = Read(kBox);
    const parcel::Survey survey = parcel::Measure(p.courses);
    EXPECT_EQ(parcel::Description(p, survey),
              "Beginning at a point;\n"
              "thence N 0°03'26\" W 199.80 feet;\n"
              "thence S 89°56'34\" E 100.50 feet;\n"
              "thence S 0°03'26\" W 199.60 feet;\n"
              "thence S 89°56'34\" W 100.10 feet to the point of beginning,\n"
              "containing 20,030.00 square feet (0.46 acres).\n");
    EXPECT_EQ(parcel::AdjustedCourses(p, survey),
              "# adjusted by the compass rule: four courses\nn0.0326w 199.80\ns89.5634e 100.50\ns0.0326w 199.60\n"
              "s89.5634w 100.10\n");
}

// Written to the second and the hundredth, the adjusted courses close to
// within that rounding: half a second turns a course of L feet by at most
// L x tan(0.5") aside, and its length is off by at most 0.005 ft.
TEST(ParcelDescription, AdjustedCoursesReadBackCloseWithinTheirRounding)
{
    const double half_second = std::tan(0.5 / 3600 * std::numbers::pi / 180);
    std::mt19937 random(7);
    for (int trial = 0; trial < 100; ++trial) {
        std::string text;
        for (int i = 0, n = std::uniform_int_distribution<int>(3, 9)(random); i < n; ++i) {
            char line[64];
            ASSERT_GT(std::snprintf(line, sizeof line, "%c%u.%02u%02u%c %u.%02u\n", random() % 2 ? 'n' : 's',
                                    static_cast<unsigned>(random() % 90), static_cast<unsigned>(random() % 60),
                                    static_cast<unsigned>(random() % 60), random() % 2 ? 'e' : 'w',
                                    static_cast<unsigned>(10 + random() % 2000), static_cast<unsigned>(random() % 100)),
                      0);
            text += line;
        }
        const parcel::Parcel p = Read(text);
        const parcel::Parcel again = Read(parcel::AdjustedCourses(p, parcel::Measure(p.courses)));
        double bound = 0;
        for (const parcel::Course& c : again.courses) {
            bound += 0.005 + c.feet * half_second;
        }
        EXPECT_LE(parcel::Measure(again.courses).Misclosure(), bound * (1 + 1e-9)) << text;
    }
}

// Random parcels, some with courses shorter than a hundredth, through
// both outputs that the program writes to be read again: each reads back
// as the adjusted parcel, every corner within the rounding of the courses
// up to it (half a second of bearing, half of the last place of distance).
TEST(ParcelDescription, BothOutputsReadBackAsTheAdjustedParcel)
{
    const double half_second = std::tan(0.5 / 3600 * std::numbers::pi / 180);
    std::mt19937 random(28);
    for (int trial = 0; trial < 200; ++trial) {
        std::string text;
        for (int i = 0, n = std::uniform_int_distribution<int>(3, 12)(random); i < n; ++i) {
            const bool short_course = random() % 5 == 0;
            char line[64];
            ASSERT_GT(std::snprintf(line, sizeof line, "%c%u.%02u%02u%c %s%u\n", random() % 2 ? 'n' : 's',
                                    static_cast<unsigned>(random() % 90), static_cast<unsigned>(random() % 60),
                                    static_cast<unsigned>(random() % 60), random() % 2 ? 'e' : 'w',
                                    short_course ? "0.000" : "", static_cast<unsigned>(1 + random() % 200000)),
                      0);
            text += line;
        }
        // A closing course, so that the short ones stay short once adjusted.
        const parcel::Parcel open = Read(text);
        const Point end = parcel::Measure(open.courses).entered.corners.back();
        text += parcel::PackedOf({-end.x, -end.y}) + ' ' + std::to_string(std::hypot(end.x, end.y) + 0.5) + '\n';
        const parcel::Parcel p = Read(text);
        const parcel::Survey survey = parcel::Measure(p.courses);
        const std::string description = parcel::Description(p, survey);
        for (const std::string& written : {description, parcel::AdjustedCourses(p, survey)}) {
            const parcel::Parcel again = Read(written);
            ASSERT_EQ(again.courses.size(), p.courses.size()) << written;
            const parcel::Traverse walked = parcel::Walk(again.courses);
            double bound = 0;
            for (std::size_t i = 0; i < again.courses.size(); ++i) {
                const double feet = again.courses[i].feet;
                bound += (feet < 0.01 ? 0.00005 : 0.005) + feet * half_second;
                const Point expected = survey.adjusted.corners[i + 1];
                EXPECT_NEAR(walked.corners[i + 1].x, expected.x, bound * (1 + 1e-9)) << "corner " << i + 1 << '\n'
                                                                                     << written;
                EXPECT_NEAR(walked.corners[i + 1].y, expected.y, bound * (1 + 1e-9)) << "corner " << i + 1 << '\n'
                                                                                     << written;
            }
        }
        // The description's area and acres are those of its courses as
        // written, as they read back.
        const double area = parcel::Measure(Read(description).courses).area;
        EXPECT_TRUE(Contains(description, "containing " + parcel::Show(area) + " square feet (" +
                                              parcel::Show(area / parcel::kSquareFeetPerAcre) + " acres).\n"))
            << description;
    }
    // A course that no number of places shows as more than nothing is refused.
    const parcel::Parcel tiny_parcel = Read("n0e 100\nn90e 100\ns45w 141.4213562373095\n");
    parcel::Survey tiny = parcel::Measure(tiny_parcel.courses);
    tiny.adjusted.steps[1] = {1e-14, 0};
    try {
        parcel::Description(tiny_parcel, tiny);
        ADD_FAILURE() << "a course of 1e-14 ft was written";
    } catch (const BadInput& error) {
        EXPECT_EQ(std::string(error.what()), "adjusted course 2 is too short to write: 0.000000000000 ft");
    }
}

TEST(ParcelDescription, AdjustedCoursesShowTheTitleEscaped)
{
    const parcel::Parcel p = Read("# Lot 9\x1b[2J\xE2\x80\xAE\nn0e 100\nn90e 100\ns45w 141.4213562373095\n");
    const std::string written = parcel::AdjustedCourses(p, parcel::Measure(p.courses));
    EXPECT_EQ(written.substr(0, written.find('\n')), "# adjusted by the compass rule: Lot 9\\x1b[2J\\u202e");
}

TEST(ParcelReport, LeavesOutWhatItIsAskedTo)
{
    const std::string full = ReportOf(kBox);
    const std::size_t summary = full.find("perimeter");
    const std::size_t adjustment = full.find("\nadjusted by the compass rule\n");
    ASSERT_NE(summary, std::string::npos);
    ASSERT_NE(adjustment, std::string::npos);
    EXPECT_TRUE(
        Contains(full.substr(0, summary), "\n1  n0e     N 0°00'00\" E   n0.00e      200.00     0.00    200.00\n"))
        << full;
    EXPECT_EQ(ReportOf(kBox, {true, false, 0}), full.substr(0, adjustment));
    EXPECT_EQ(ReportOf(kBox, {false, true, 0}), full.substr(summary));
    EXPECT_EQ(ReportOf(kBox, {false, false, 0}), full.substr(summary, adjustment - summary));
}

TEST(ParcelSvgText, IsWellFormedWhateverTheInputHolds)
{
    const struct {
        std::string text;
        std::string xml;
    } cases[] = {
        {"Lots 3 & 4 <\"east\">", "Lots 3 &amp; 4 &lt;&quot;east&quot;&gt;"},
        {"tab\there", "tab\there"},
        {"bell\x07 del\x7F", "bell\xEF\xBF\xBD del\xEF\xBF\xBD"},
        {std::string("nul\0!", 5), "nul\xEF\xBF\xBD!"},
        {"\xC2\xB0 \xE2\x80\xB2 \xF0\x9F\x8F\xA0", "\xC2\xB0 \xE2\x80\xB2 \xF0\x9F\x8F\xA0"},
        {"\xEF\xBF\xBE \xEF\xBF\xBF", "\xEF\xBF\xBD \xEF\xBF\xBD"},  // U+FFFE, U+FFFF
        {"\xC2\x85", "\xEF\xBF\xBD"},                                // U+0085, a C1 control
        {"a\xE2\x80\xAE"
         "b\xE2\x81\xA6"
         "c\xE2\x80\x8F"
         "d\xD8\x9C"
         "e\xE2\x80\xAA",  // U+202E, 2066, 200F, 061C, 202A
         "a\xEF\xBF\xBD"
         "b\xEF\xBF\xBD"
         "c\xEF\xBF\xBD"
         "d\xEF\xBF\xBD"
         "e\xEF\xBF\xBD"},
        {"\xE2\x80\xA9 \xE2\x81\xAA \xE2\x80\x8D",
         "\xE2\x80\xA9 \xE2\x81\xAA \xE2\x80\x8D"},                                // U+2029, 206A, 200D kept
        {"\xFF\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                  // never in UTF-8; an overlong /
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                  // a surrogate
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // above U+10FFFF
        {"cut \xE2\x80", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parcel::XmlText(c.text), c.xml) << c.text;
    }
}

TEST(ParcelShownText, SpellsOutWhatATerminalWouldObey)
{
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"N 54\xC2\xB0"
         "14' E \\ plain",
         "N 54\xC2\xB0"
         "14' E \\ plain"},
        {"\x1b]0;title\x07\x1b[2J", "\\x1b]0;title\\x07\\x1b[2J"},
        {"tab\tcr\rvt\vff\fdel\x7F", "tab\\x09cr\\x0dvt\\x0bff\\x0cdel\\x7f"},
        {"\x01\x1f \x20~", "\\x01\\x1f  ~"},
        {std::string("nul\0", 4), "nul\\x00"},
        {"\xC2\x9B"
         "31m",
         "\\u009b31m"},  // CSI, a C1 control
        {"\xE2\x80\xAA\xE2\x80\xAE\xE2\x81\xA6\xE2\x81\xA9\xE2\x80\x8E\xE2\x80\x8F\xD8\x9C",
         "\\u202a\\u202e\\u2066\\u2069\\u200e\\u200f\\u061c"},
        {"\xE2\x80\xA9\xE2\x81\xAA\xF0\x9F\x8F\xA0", "\xE2\x80\xA9\xE2\x81\xAA\xF0\x9F\x8F\xA0"},  // not controls
        {"\xFF\xC0\xAF\xED\xA0\x80 cut \xE2\x80", "\\xff\\xc0\\xaf\\xed\\xa0\\x80 cut \\xe2\\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parcel::Shown(c.text), c.shown) << c.shown;
    }
}

TEST(ParcelDrawing, ReplacesControlsInItsTitle)
{
    const parcel::Parcel p = Read("# Lot\xE2\x80\xAE 9\x1b]0;x\x07\nn0e 100\nn90e 100\ns45w 141.4213562373095\n");
    const std::string svg = parcel::Drawing(p, parcel::Measure(p.courses), "name", true);
    const std::string shown = "Lot\xEF\xBF\xBD 9\xEF\xBF\xBD]0;x\xEF\xBF\xBD";
    EXPECT_TRUE(Contains(svg, "<title>" + shown + "</title>")) << svg;
    EXPECT_TRUE(Contains(svg, ">" + shown + "</text>")) << svg;
    EXPECT_FALSE(Contains(svg, "\xE2\x80\xAE"));
    EXPECT_FALSE(Contains(svg, "\x1b"));
}

TEST(ParcelDrawing, ShortensALongTitleWithAnEllipsisToFitThePage)
{
    const std::string e_acute = "\xC3\xA9";
    std::string accented;
    for (int i = 0; i < 150; ++i) {
        accented += e_acute;
    }
    std::string ninety_nine;
    for (int i = 0; i < 99; ++i) {
        ninety_nine += e_acute;
    }
    const struct {
        std::string title;
        std::string shown;
    } cases[] = {
        {std::string(100, 'W'), std::string(100, 'W')},
        {std::string(101, 'W'), std::string(99, 'W') + "\xE2\x80\xA6"},
        {std::string(5000, 'o'), std::string(99, 'o') + "\xE2\x80\xA6"},
        {accented, ninety_nine + "\xE2\x80\xA6"},
    };
    // Wide characters count twice: 50 of them widen the page as 100 others do.
    std::string wide;
    for (int i = 0; i < 50; ++i) {
        wide += "\xE5\x9C\xB0";  // U+5730
    }
    const parcel::Parcel lot = Read("# " + wide + "\nn0e 100\nn90e 100\ns45w 141.4213562373095\n");
    EXPECT_TRUE(Contains(parcel::Drawing(lot, parcel::Measure(lot.courses), "name", true), "width=\"9.97in\""));
    for (const auto& c : cases) {
        const parcel::Parcel p = Read("# " + c.title + "\nn0e 100\nn90e 100\ns45w 141.4213562373095\n");
        const std::string svg = parcel::Drawing(p, parcel::Measure(p.courses), "name", true);
        EXPECT_TRUE(Contains(svg, "<title>" + c.shown + "</title>")) << c.title.size();
        EXPECT_TRUE(Contains(svg, ">" + c.shown + "</text>")) << c.title.size();
        // The page is widened for the title, to at most 10 inches.
        std::smatch width;
        ASSERT_TRUE(std::regex_search(svg, width, std::regex("width=\"([0-9.]+)in\"")));
        EXPECT_LE(std::stod(width[1]), 10) << c.title.size();
        EXPECT_GE(std::stod(width[1]) + 0.005, 0.5 + 0.62 * 11 * static_cast<double>(parcel::Width(c.shown)) / 72)
            << c.title.size();
    }
}

TEST(ParcelDrawing, TakesTheFewestFeetToTheInchAtWhichTheParcelFits)
{
    // Squares on a page of 5.5 by 6.5 inches for the parcel.
    const struct {
        double side;
        const char* scale;
    } cases[] = {
        {1, "10"},      {10, "10"},     {54.99, "10"},   {55.01, "20"},     {109.99, "20"},
        {110.01, "30"}, {329.99, "60"}, {330.01, "100"}, {5499.9, "1,000"}, {5500.1, "2,000"},
    };
    for (const auto& c : cases) {
        const std::string side = std::to_string(c.side);
        std::string courses;
        for (const char* bearing : {"n0e ", "n90e ", "s0e ", "n90w "}) {
            courses += bearing;
            courses += side;
            courses += '\n';
        }
        const parcel::Parcel p = Read(courses);
        const std::string svg = parcel::Drawing(p, parcel::Measure(p.courses), "square", true);
        EXPECT_TRUE(Contains(svg, std::string(">Scale 1 in = ") + c.scale + " ft<")) << c.side;
    }
}

TEST(ParcelDrawing, SaysAParcelThatClosesExactlyDoesSo)
{
    const parcel::Parcel square = Read("n0e 100\nn90e 100\ns0e 100\nn90w 100\n");
    const parcel::Survey survey = parcel::Measure(square.courses);
    ASSERT_TRUE(survey.ClosesExactly());
    const std::string svg = parcel::Drawing(square, survey, "square", true);
    EXPECT_TRUE(Contains(svg, ">closes exactly</text>")) << svg;
    EXPECT_FALSE(Contains(svg, "gap drawn at")) << svg;
    // A misclosure of a hundredth is drawn enlarged instead.
    const parcel::Parcel open = Read("n0e 100\nn90e 100\ns0e 100\nn90w 99.99\n");
    const std::string gap = parcel::Drawing(open, parcel::Measure(open.courses), "open", true);
    EXPECT_FALSE(Contains(gap, "closes exactly"));
    EXPECT_TRUE(Contains(gap, "gap drawn at 1,000 times its size")) << gap;
    // A gap of 60 ft, larger than its box: drawn smaller, and said so.
    const parcel::Parcel wide = Read("n0e 100\nn90e 100\ns0e 100\nn90w 40\n");
    const std::string smaller = parcel::Drawing(wide, parcel::Measure(wide.courses), "wide", true);
    EXPECT_TRUE(Contains(smaller, "gap drawn at 0.20 times its size")) << smaller;
}

/// The drawing's corner numbers: each text of the corners' size, in bold.
struct Label {
    double x;
    double y;
    std::string text;
};

std::vector<Label> CornerNumbers(const std::string& svg, double size)
{
    std::vector<Label> labels;
    const std::regex corner(
        "<text x=\"([-0-9.]+)\" y=\"([-0-9.]+)\" font-size=\"([0-9.]+)\" text-anchor=\"middle\" "
        "font-weight=\"bold\">([^<]*)</text>");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), corner); it != std::sregex_iterator(); ++it) {
        if (std::stod((*it)[3]) == size) {
            labels.push_back({std::stod((*it)[1]), std::stod((*it)[2]), (*it)[4]});
        }
    }
    return labels;
}

TEST(ParcelDrawing, SaysWhatItLeavesOutAndNeverOverlapsCornerNumbers)
{
    // A circle of 200 feet round in 400 chords: far too many corners for
    // their numbers, and chords too short for labels.
    std::string text = "# a round lot\n";
    const int chords = 400;
    for (int i = 0; i < chords; ++i) {
        const double b = (i + 0.5) * 360.0 / chords;  // clockwise from north
        const double quadrant = std::fmod(b, 90.0);
        const bool odd = (b >= 90 && b < 180) || b >= 270;
        const long seconds = std::lround((odd ? 90 - quadrant : quadrant) * 3600);
        char line[64];
        ASSERT_GT(std::snprintf(line, sizeof line, "%c%ld.%02ld%02ld%c %.4f\n", (b < 90 || b >= 270) ? 'n' : 's',
                                seconds / 3600, seconds / 60 % 60, seconds % 60, b < 180 ? 'e' : 'w', 200.0 / chords),
                  0);
        text += line;
    }
    const parcel::Parcel p = Read(text);
    const std::string svg = parcel::Drawing(p, parcel::Measure(p.courses), "round.txt", true);
    // The drawing's unit is a foot: a corner number of 9 points is
    // 9 / 72 inches times the feet to the inch.
    std::smatch scale;
    ASSERT_TRUE(std::regex_search(svg, scale, std::regex("Scale 1 in = ([0-9]+) ft")));
    const double point = std::stod(scale[1]) / 72;
    const std::vector<Label> numbers = CornerNumbers(svg, std::round(9 * point * 100) / 100);
    ASSERT_GT(numbers.size(), 3U);
    ASSERT_LT(numbers.size(), static_cast<std::size_t>(chords));
    const double height = 9 * point * 0.75;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        for (std::size_t j = i + 1; j < numbers.size(); ++j) {
            const double half_widths =
                9 * point * 0.6 * static_cast<double>(numbers[i].text.size() + numbers[j].text.size()) / 2;
            const bool apart = std::fabs(numbers[i].x - numbers[j].x) >= half_widths ||
                               std::fabs(numbers[i].y - numbers[j].y) >= height;
            EXPECT_TRUE(apart) << "corners " << numbers[i].text << " and " << numbers[j].text;
        }
    }
    const std::string left_out =
        std::to_string(chords) + " course labels left out for lack of room.</text>\n" + "<text x=\"";
    EXPECT_TRUE(Contains(svg, left_out)) << left_out;
    const std::size_t corners_left_out = chords - numbers.size();
    ASSERT_LT(corners_left_out, 1000U);
    EXPECT_TRUE(Contains(svg, ">" + std::to_string(corners_left_out) + " corner numbers left out for lack of room."));
    const std::string box = parcel::Drawing(Read(kBox), parcel::Measure(Read(kBox).courses), "box.txt", true);
    EXPECT_FALSE(Contains(box, "left out")) << box;
}

}  // namespace
