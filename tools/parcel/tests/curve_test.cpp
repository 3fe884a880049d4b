// The parcel program's curves, in-process: the curve line in both notations
// and its refusals, the figures of lots worked out by hand, random lots with
// curves against an independent walk in long double, the report's curve
// tables, the description and the adjusted courses read back, and the
// drawing's arcs.
#include <gtest/gtest.h>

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
#include "curve.h"
#include "drawing.h"
#include "parcel_text.h"
#include "report.h"
#include "traverse.h"

namespace {

using parcel::BadInput;
using parcel::Point;

using parcel_test::Contains;
using parcel_test::Read;
using parcel_test::Refusal;
using parcel_test::ReportOf;

/// printf's text of the arguments.
template <typename... Args>
std::string Format(const char* format, Args... args)
{
    std::string text(200, '\0');
    const int size = std::snprintf(text.data(), text.size(), format, args...);
    EXPECT_TRUE(size >= 0 && static_cast<std::size_t>(size) < text.size()) << format;
    text.resize(static_cast<std::size_t>(std::max(size, 0)));
    return text;
}

// A 100 ft square, its corners (0, 0), (0, 100), (100, 100), (100, 0), run
// clockwise from the south-west corner. Rounding the north-west corner by a
// curve of 20 ft tangent to both sides takes the square's corner and gives
// back a quarter circle: 10,000 - 20² + π·20²/4 = 9,914.16 sq ft. Cutting
// the north-east corner by a quarter circle about it takes the quarter
// circle: 10,000 - π·20²/4 = 9,685.84 sq ft.
const char* const kRounded = "n0e 80\ncurve right 20 delta 90.0000\nn90e 80\ns0e 100\ns90w 100\n";
const char* const kCut = "n0e 100\nn90e 80\ncurve left 20.00 delta 90°00'00\" S 45°00'00\" E\ns0e 80\ns90w 100\n";

TEST(ParcelCurves, RoundAndCutTheSquaresCornerToTheHandWorkedAreas)
{
    const struct {
        const char* name;
        std::string text;
        double area;
        const char* shown;
    } cases[] = {
        {"rounded by a tangent curve", kRounded, 10000 - 400 + 100 * std::numbers::pi, "9,914.16 sq ft"},
        {"cut by a quarter circle", kCut, 10000 - 100 * std::numbers::pi, "9,685.84 sq ft"},
        {"rounded, deed notation",
         "N 0°00'00\" E 80 feet\ncurve right 20.00 feet delta 90°00'00\"\nN 90°00'00\" E 80\nS 0°00'00\" E 100\n"
         "S 90°00'00\" W 100\n",
         10000 - 400 + 100 * std::numbers::pi, "9,914.16 sq ft"},
        {"rounded, run the other way", "n90e 100\nn0e 100\nn90w 80\ncurve left 20 delta 90.0000\ns0e 80\n",
         10000 - 400 + 100 * std::numbers::pi, "9,914.16 sq ft"},
        {"rounded, with comments and units apart",
         "n0e 80\ncurve right 20.00 ft delta 90°00’00” # the corner\nn90e 80\ns0e 100\ns90w 100\n",
         10000 - 400 + 100 * std::numbers::pi, "9,914.16 sq ft"},
        {"cut, by its arc", "n0e 100\nn90e 80\ncurve left 20 31.4159265358979 s45e\ns0e 80\ns90w 100\n",
         10000 - 100 * std::numbers::pi, "9,685.84 sq ft"},
    };
    for (const auto& c : cases) {
        const parcel::Parcel p = Read(c.text);
        const parcel::Survey survey = parcel::Measure(p.courses);
        EXPECT_TRUE(survey.ClosesExactly()) << c.name;
        EXPECT_NEAR(survey.area, c.area, 1e-9) << c.name;
        EXPECT_NEAR(survey.adjusted_area, c.area, 1e-9) << c.name;
        EXPECT_NEAR(survey.perimeter, 360 + 10 * std::numbers::pi, 1e-9) << c.name;
        const std::string report = ReportOf(c.text);
        EXPECT_TRUE(Contains(report, "area        " + std::string(c.shown))) << c.name << '\n' << report;
        EXPECT_TRUE(Contains(report, "closure     closed exactly")) << c.name << '\n' << report;
        EXPECT_TRUE(Contains(report, "adjusted area  " + std::string(c.shown))) << c.name << '\n' << report;
    }
}

TEST(ParcelCurves, GiveTheSameParcelByArcOrByCentralAngle)
{
    const struct {
        const char* name;
        const char* by_angle;
        const char* by_arc;
    } cases[] = {
        {"tangent quarter", kRounded, "n0e 80\ncurve right 20 31.41592653589793\nn90e 80\ns0e 100\ns90w 100\n"},
        {"deed's chord bearing", kCut,
         "n0e 100\nn90e 80\ncurve left 20.00 31.41592653589793 feet S 45°00'00\" E\ns0e 80\ns90w 100\n"},
        {"major arc", "n90e 100\ncurve left 50 delta 270.0000\nn0e 50\ns90w 40\n",
         "n90e 100\ncurve left 50 235.61944901923448\nn0e 50\ns90w 40\n"},
    };
    for (const auto& c : cases) {
        const parcel::Survey a = parcel::Measure(Read(c.by_angle).courses);
        const parcel::Survey b = parcel::Measure(Read(c.by_arc).courses);
        for (std::size_t i = 0; i < a.entered.corners.size(); ++i) {
            EXPECT_NEAR(a.entered.corners[i].x, b.entered.corners[i].x, 1e-11) << c.name << " corner " << i;
            EXPECT_NEAR(a.entered.corners[i].y, b.entered.corners[i].y, 1e-11) << c.name << " corner " << i;
        }
        EXPECT_NEAR(a.area, b.area, 1e-9) << c.name;
        EXPECT_NEAR(a.perimeter, b.perimeter, 1e-11) << c.name;
        EXPECT_EQ(ReportOf(c.by_angle), ReportOf(c.by_arc)) << c.name;
    }
}

TEST(ParcelCurves, ShowEachCurveInTheReportsCurveTables)
{
    // 78.54 ft on 250 ft is 0.31416 rad, 17°59'59.85": the chord is
    // 2·250·sin(Δ/2) = 78.2174 ft, the tangent 250·tan(Δ/2) = 39.5962 ft.
    const std::string report = ReportOf("n0e 100\ncurve right 250.00 78.54 N 81°00'00\" E\ns0e 112.22\nn90w 77.25\n");
    const std::string entered_row = "2  right     250.00   78.54  18°00'00\"  N 81°00'00\" E     78.22       39.60";
    EXPECT_TRUE(Contains(
        report, "#  curve  radius ft  arc ft      delta  chord bearing  chord ft  tangent ft\n" + entered_row + "\n"))
        << report;
    EXPECT_TRUE(Contains(report, "2  n81.0000e  N 81°00'00\" E  n81.00e      78.22")) << report;
    const std::size_t adjusted = report.find("adjusted by the compass rule");
    ASSERT_NE(adjusted, std::string::npos) << report;
    EXPECT_TRUE(Contains(report.substr(adjusted), "#  curve  radius ft")) << report;
    EXPECT_TRUE(Contains(report.substr(adjusted), "2  right     250.00")) << report;
    // A half turn or more has no tangent length.
    EXPECT_TRUE(Contains(ReportOf("n90e 100\ncurve left 50 delta 270.0000\nn0e 50\ns90w 40\n"), "       -\n"));
    // A parcel without curves shows no curve table.
    EXPECT_FALSE(Contains(ReportOf("n0e 100\nn90e 100\ns45w 141.42\n"), "radius"));
}

TEST(ParcelCurves, RefuseABadCurveWithItsLineAndColumn)
{
    const struct {
        const char* name;
        std::string line;
        const char* message;
    } cases[] = {
        {"radius of zero", "curve right 0 delta 90.0000 n45e",
         "line 2, column 13: a curve's radius must be more than 0"},
        {"negative radius", "curve right -20 delta 90.0000 n45e",
         "line 2, column 13: a curve's radius must be more than 0"},
        {"radius of zero, decimals", "curve left 0.00 ft delta 90.0000 n45e",
         "line 2, column 12: a curve's radius must be more than 0"},
        {"arc of zero", "curve right 20 0.00 n45e", "line 2, column 16: a curve's arc must be more than 0"},
        {"negative arc", "curve right 20 -31.42 n45e", "line 2, column 16: a curve's arc must be more than 0"},
        {"central angle of 360", "curve right 20 delta 360.0000 n45e",
         "line 2, column 22: a central angle of 360 degrees or more"},
        {"central angle above 360, deed", "curve right 20 delta 400°00'00\" N 45°00'00\" E",
         "line 2, column 22: a central angle of 360 degrees or more"},
        {"central angle of 0", "curve right 20 delta 0.0000 n45e", "line 2, column 22: a central angle of 0"},
        {"minutes of 60", "curve right 20 delta 90.6000 n45e",
         "line 2, column 22: minutes or seconds of 60 or more in a central angle"},
        {"arc as long as the circle", "curve right 1 6.2832 n45e",
         "line 2, column 15: an arc as long as its circle or longer"},
        {"arc longer than the circle", "curve right 20 200 n45e",
         "line 2, column 16: an arc as long as its circle or longer"},
        {"no side", "curve 20 delta 90.0000 n45e", "line 2, column 7: expected left or right"},
        {"no radius", "curve right", "line 2, column 12: expected a radius"},
        {"no arc", "curve right 20", "line 2, column 15: expected an arc length or delta"},
        {"no central angle", "curve right 20 delta n45e", "line 2, column 22: expected a central angle after delta"},
        {"not an angle", "curve right 20 delta 9x0 n45e", "line 2, column 22: not a central angle"},
        {"not a radius", "curve right twenty delta 90.0000 n45e", "line 2, column 13: not a distance"},
        {"not a chord bearing", "curve right 20 delta 90.0000 n45", "line 2, column 32: not a chord bearing"},
    };
    for (const auto& c : cases) {
        const std::string message = Refusal("n0e 100\n" + c.line + "\ns90w 100\nn0e 5\n");
        EXPECT_TRUE(Contains(message, c.message)) << c.name << ": " << message;
    }
    const std::string first = Refusal("curve right 20 delta 90.0000\nn0e 100\ns90w 100\n");
    EXPECT_TRUE(Contains(first, "line 1, column 1: a curve without a chord bearing follows the course before it"))
        << first;
    const std::string indented = Refusal("n0e 100\n\t  curve right 20 delta 90.0000 n45\ns90w 100\n");
    EXPECT_TRUE(Contains(indented, "line 2, column 35: not a chord bearing")) << indented;
}

// The independent walk: every figure in long double, from the numbers the
// lines were made of, not from the text.
struct Leg {
    bool curve = false;
    bool right = false;
    long double radius = 0;
    long double delta = 0;      // radians
    long double direction = 0;  // of the chord or course, radians counter-clockwise from east
    long double feet = 0;       // the chord's or course's length
    long double along = 0;      // the arc's or course's length
};

constexpr long double kPi = 3.141592653589793238462643383279502884L;

long double Radians(int degrees, int minutes, int seconds)
{
    return (degrees + minutes / 60.0L + seconds / 3600.0L) * kPi / 180;
}

/// The direction, counter-clockwise from east, of a bearing's angle from the
/// meridian.
long double DirectionOf(long double angle, bool north, bool east)
{
    const long double from_north = east ? angle : -angle;
    return north ? kPi / 2 - from_north : -kPi / 2 + from_north;
}

struct Expected {
    std::vector<long double> x = {0};
    std::vector<long double> y = {0};
    long double perimeter = 0;
    long double area = 0;
    std::vector<long double> adjusted_x = {0};
    std::vector<long double> adjusted_y = {0};
    std::vector<long double> adjusted_delta;
    long double adjusted_area = 0;
};

Expected Walk(const std::vector<Leg>& legs)
{
    Expected e;
    for (const Leg& leg : legs) {
        e.x.push_back(e.x.back() + leg.feet * std::cos(leg.direction));
        e.y.push_back(e.y.back() + leg.feet * std::sin(leg.direction));
        e.perimeter += leg.along;
    }
    const auto area = [&legs](const std::vector<long double>& x, const std::vector<long double>& y,
                              const std::vector<long double>& deltas) {
        long double twice = 0;
        const std::size_t n = legs.size();
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = (i + 1) % n;
            twice += x[i] * y[j] - x[j] * y[i];
            if (legs[i].curve) {
                const long double d = deltas[i];
                const long double segment = legs[i].radius * legs[i].radius * (d - std::sin(d));
                twice += legs[i].right ? -segment : segment;
            }
        }
        return std::fabs(twice) / 2;
    };
    std::vector<long double> deltas;
    deltas.reserve(legs.size());
    for (const Leg& leg : legs) {
        deltas.push_back(leg.delta);
    }
    e.area = area(e.x, e.y, deltas);
    const long double ex = e.x.back();
    const long double ey = e.y.back();
    for (std::size_t i = 0; i < legs.size(); ++i) {
        const Leg& leg = legs[i];
        const long double dx = leg.feet * std::cos(leg.direction) - ex * leg.along / e.perimeter;
        const long double dy = leg.feet * std::sin(leg.direction) - ey * leg.along / e.perimeter;
        e.adjusted_x.push_back(e.adjusted_x.back() + dx);
        e.adjusted_y.push_back(e.adjusted_y.back() + dy);
        long double d = 0;
        if (leg.curve) {
            d = 2 * std::asin(std::hypot(dx, dy) / (2 * leg.radius));
            d = leg.delta <= kPi ? d : 2 * kPi - d;
        }
        e.adjusted_delta.push_back(d);
    }
    e.adjusted_area = area(e.adjusted_x, e.adjusted_y, e.adjusted_delta);
    return e;
}

/// A random lot of straight courses and curves, most of it closed: its
/// last course is the closing course written to the second and the
/// hundredth. Its lines in `text`.
std::vector<Leg> RandomLot(std::mt19937& random, std::string& text)
{
    const auto uniform = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const int n = uniform(3, 10);
    std::vector<Leg> legs;
    text.clear();
    long double x = 0;
    long double y = 0;
    std::string line;
    for (int i = 0; i + 1 < n; ++i) {
        Leg leg;
        const bool deed = uniform(0, 1) == 1;
        if (uniform(0, 2) == 0 || (i == 0 && uniform(0, 1) == 0)) {
            const int degrees = uniform(0, 89);
            const int minutes = uniform(0, 59);
            const int seconds = uniform(0, 59);
            const bool north = uniform(0, 1) == 1;
            const bool east = uniform(0, 1) == 1;
            const int hundredths = uniform(500, 50000);
            leg.feet = hundredths / 100.0L;
            leg.along = leg.feet;
            leg.direction = DirectionOf(Radians(degrees, minutes, seconds), north, east);
            if (deed) {
                line = Format("%c %d°%02d'%02d\" %c %d.%02d feet\n", north ? 'N' : 'S', degrees, minutes, seconds,
                              east ? 'E' : 'W', hundredths / 100, hundredths % 100);
            } else {
                line = Format("%c%d.%02d%02d%c %d.%02d\n", north ? 'n' : 's', degrees, minutes, seconds,
                              east ? 'e' : 'w', hundredths / 100, hundredths % 100);
            }
        } else {
            leg.curve = true;
            leg.right = uniform(0, 1) == 1;
            const int radius_hundredths = uniform(1000, 100000);
            leg.radius = radius_hundredths / 100.0L;
            // Away from a half turn, where the chord says little of the angle.
            const int degrees = uniform(0, 3) == 0 ? uniform(190, 300) : uniform(1, 170);
            const int minutes = uniform(0, 59);
            const int seconds = uniform(0, 59);
            const bool by_arc = uniform(0, 2) == 0;
            const bool tangent = !legs.empty() && uniform(0, 1) == 1;
            std::string part;
            if (by_arc) {
                int arc_hundredths = uniform(100, radius_hundredths * 5);
                if (std::fabs(arc_hundredths / 100.0L / leg.radius - kPi) < 0.2L) {
                    arc_hundredths /= 2;  // away from a half turn
                }
                leg.delta = arc_hundredths / 100.0L / leg.radius;
                part = Format("%d.%02d", arc_hundredths / 100, arc_hundredths % 100);
            } else {
                leg.delta = Radians(degrees, minutes, seconds);
                if (deed) {
                    part = Format("delta %d°%02d'%02d\"", degrees, minutes, seconds);
                } else {
                    part = Format("delta %d.%02d%02d", degrees, minutes, seconds);
                }
            }
            leg.feet = 2 * leg.radius * std::sin(leg.delta / 2);
            leg.along = leg.radius * leg.delta;
            std::string bearing;
            const long double side = leg.right ? 1 : -1;
            if (tangent) {
                const Leg& before = legs.back();
                const long double end =
                    before.curve ? before.direction - (before.right ? 1 : -1) * before.delta / 2 : before.direction;
                leg.direction = end - side * leg.delta / 2;
            } else {
                const int bd = uniform(0, 89);
                const int bm = uniform(0, 59);
                const int bs = uniform(0, 59);
                const bool north = uniform(0, 1) == 1;
                const bool east = uniform(0, 1) == 1;
                leg.direction = DirectionOf(Radians(bd, bm, bs), north, east);
                std::string b;
                if (deed) {
                    b = Format(" %c %d°%02d'%02d\" %c", north ? 'N' : 'S', bd, bm, bs, east ? 'E' : 'W');
                } else {
                    b = Format(" %c%d.%02d%02d%c", north ? 'n' : 's', bd, bm, bs, east ? 'e' : 'w');
                }
                bearing = b;
            }
            line = Format("curve %s %d.%02d %s%s\n", leg.right ? "right" : "left", radius_hundredths / 100,
                          radius_hundredths % 100, part.c_str(), bearing.c_str());
        }
        text += line;
        x += leg.feet * std::cos(leg.direction);
        y += leg.feet * std::sin(leg.direction);
        legs.push_back(leg);
    }
    // The closing course, as written: its bearing to the second, its length
    // to the hundredth.
    const long double seconds_of_arc = std::llround(std::atan2(std::fabs(x), std::fabs(y)) * 180 / kPi * 3600);
    const auto whole = static_cast<long long>(seconds_of_arc);
    const bool north = y <= 0;
    const bool east = x <= 0;
    const long long hundredths = std::max(1LL, std::llround(std::hypot(x, y) * 100));
    Leg last;
    last.feet = hundredths / 100.0L;
    last.along = last.feet;
    last.direction = DirectionOf(
        Radians(static_cast<int>(whole / 3600), static_cast<int>(whole / 60 % 60), static_cast<int>(whole % 60)), north,
        east);
    line = Format("%c%lld.%02lld%02lld%c %lld.%02lld\n", north ? 'n' : 's', whole / 3600, whole / 60 % 60, whole % 60,
                  east ? 'e' : 'w', hundredths / 100, hundredths % 100);
    text += line;
    legs.push_back(last);
    return legs;
}

TEST(ParcelCurves, AgreeWithAnIndependentWalkOfRandomLots)
{
    std::mt19937 random(20270102);
    int lots = 0;
    int curves = 0;
    while (lots < 400) {
        std::string text;
        const std::vector<Leg> legs = RandomLot(random, text);
        const parcel::Parcel p = Read(text);
        const parcel::Survey survey = parcel::Measure(p.courses);
        const Expected e = Walk(legs);
        ++lots;
        const double scale = static_cast<double>(e.perimeter);
        const double tolerance = 1e-11 * scale;
        ASSERT_EQ(survey.entered.corners.size(), e.x.size()) << text;
        for (std::size_t i = 0; i < e.x.size(); ++i) {
            EXPECT_NEAR(survey.entered.corners[i].x, e.x[i], tolerance) << text << "corner " << i;
            EXPECT_NEAR(survey.entered.corners[i].y, e.y[i], tolerance) << text << "corner " << i;
            EXPECT_NEAR(survey.adjusted.corners[i].x, e.adjusted_x[i], tolerance) << text << "adjusted corner " << i;
            EXPECT_NEAR(survey.adjusted.corners[i].y, e.adjusted_y[i], tolerance) << text << "adjusted corner " << i;
        }
        for (std::size_t i = 0; i < legs.size(); ++i) {
            curves += legs[i].curve ? 1 : 0;
            ASSERT_EQ(survey.adjusted_curves[i].has_value(), legs[i].curve) << text << "course " << i + 1;
            if (legs[i].curve) {
                EXPECT_NEAR(survey.adjusted_curves[i]->delta, e.adjusted_delta[i], 1e-9)
                    << text << "adjusted central angle " << i + 1;
                EXPECT_EQ(survey.adjusted_curves[i]->radius, static_cast<double>(legs[i].radius)) << text;
            }
        }
        EXPECT_NEAR(survey.perimeter, e.perimeter, tolerance) << text;
        EXPECT_NEAR(survey.area, e.area, 1e-11 * scale * scale) << text;
        EXPECT_NEAR(survey.adjusted_area, e.adjusted_area, 1e-9 * scale * scale) << text;
        const long double closing = std::hypot(e.x.back(), e.y.back());
        EXPECT_NEAR(survey.Misclosure(), closing, tolerance) << text;
        EXPECT_NEAR(survey.Closing().x, -e.x.back(), tolerance) << text;
        EXPECT_NEAR(survey.Closing().y, -e.y.back(), tolerance) << text;
    }
    EXPECT_GT(curves, lots) << "most lots have curves";
}

/// "cross 1 3": the kind of the survey's contact and its courses,
/// numbered from 1; "" for none.
std::string ContactOf(const parcel::Survey& survey)
{
    if (!survey.contact) {
        return "";
    }
    const char* const kinds[] = {"cross", "touch", "overlap"};
    return std::string(kinds[static_cast<int>(survey.contact->kind)]) + ' ' +
           std::to_string(survey.contact->first + 1) + ' ' + std::to_string(survey.contact->second + 1);
}

// The independent crossing check: in long double, each circle from its
// curve's first direction, a point on the arc by its angle about the centre.
struct LongPoint {
    long double x = 0;
    long double y = 0;
};

struct Circle {
    LongPoint centre;
    long double radius = 0;
    long double start = 0;  // the angle of the arc's first point about the centre
    long double sweep = 0;  // signed: clockwise (a curve to the right) below 0
};

Circle CircleOf(const Leg& leg, LongPoint from)
{
    const long double side = leg.right ? 1 : -1;
    const long double heading = leg.direction + side * leg.delta / 2;
    Circle c;
    c.radius = leg.radius;
    c.centre = {from.x + side * leg.radius * std::sin(heading), from.y - side * leg.radius * std::cos(heading)};
    c.start = std::atan2(from.y - c.centre.y, from.x - c.centre.x);
    c.sweep = -side * leg.delta;
    return c;
}

/// What the reference finds of a pair: they meet, they do not, or it is too
/// near to call (a touch, a point near an end) for a check at this precision.
enum class Verdict { kMeet, kApart, kTooNear };

constexpr long double kNear = 1e-9L;

struct Pair {
    Verdict verdict = Verdict::kApart;
    void Add(Verdict v)
    {
        if (v == Verdict::kTooNear || verdict == Verdict::kTooNear) {
            verdict = Verdict::kTooNear;
        } else if (v == Verdict::kMeet) {
            verdict = Verdict::kMeet;
        }
    }
};

/// Where a point of the circle at angle `a` lies along the arc: its share
/// of the sweep from the arc's first point; above 1, off the arc.
Verdict OnArcByAngle(const Circle& c, long double a)
{
    long double turned = std::fmod((a - c.start) * (c.sweep < 0 ? -1 : 1), 2 * kPi);
    if (turned < 0) {
        turned += 2 * kPi;
    }
    const long double share = turned / std::fabs(c.sweep);
    const long double back = (2 * kPi - turned) / std::fabs(c.sweep);
    if (share < kNear * 1e3L || std::fabs(share - 1) < kNear * 1e3L || back < kNear * 1e3L) {
        return Verdict::kTooNear;
    }
    return share < 1 ? Verdict::kMeet : Verdict::kApart;
}

/// A point where the two meet, judged: the corner they share is no meeting,
/// and near it is too near to call.
Verdict AtPoint(LongPoint p, const std::optional<LongPoint>& shared, long double scale)
{
    if (!shared) {
        return Verdict::kMeet;
    }
    const long double from_corner = std::hypot(p.x - shared->x, p.y - shared->y);
    if (from_corner < 1e-9L * scale) {
        return Verdict::kApart;
    }
    return from_corner < 1e-5L * scale ? Verdict::kTooNear : Verdict::kMeet;
}

Verdict ArcAndSegment(const Circle& c, LongPoint a, LongPoint b, const std::optional<LongPoint>& shared,
                      long double scale)
{
    const LongPoint d = {b.x - a.x, b.y - a.y};
    const LongPoint f = {a.x - c.centre.x, a.y - c.centre.y};
    const long double qa = d.x * d.x + d.y * d.y;
    const long double qb = 2 * (f.x * d.x + f.y * d.y);
    const long double qc = f.x * f.x + f.y * f.y - c.radius * c.radius;
    const long double disc = qb * qb - 4 * qa * qc;
    if (std::fabs(disc) < 1e-9L * qb * qb + 1e-9L * std::fabs(4 * qa * qc)) {
        // A tangent: as a curve leaves the course before it, or too near.
        const long double t = -qb / (2 * qa);
        return AtPoint({a.x + d.x * t, a.y + d.y * t}, shared, scale) == Verdict::kApart ? Verdict::kApart
                                                                                         : Verdict::kTooNear;
    }
    if (disc < 0) {
        return Verdict::kApart;
    }
    Pair pair;
    for (const long double sign : {-1.0L, 1.0L}) {
        const long double t = (-qb + sign * std::sqrt(disc)) / (2 * qa);
        const LongPoint p = {a.x + d.x * t, a.y + d.y * t};
        const Verdict at = AtPoint(p, shared, scale);
        if (at == Verdict::kApart) {
            continue;
        }
        if (std::fabs(t) < kNear || std::fabs(t - 1) < kNear) {
            pair.Add(Verdict::kTooNear);
        } else if (t > 0 && t < 1) {
            const Verdict on = OnArcByAngle(c, std::atan2(p.y - c.centre.y, p.x - c.centre.x));
            pair.Add(on == Verdict::kMeet ? at : on);
        }
    }
    return pair.verdict;
}

Verdict TwoArcs(const Circle& c1, const Circle& c2, const std::optional<LongPoint>& shared, long double scale)
{
    const long double dx = c2.centre.x - c1.centre.x;
    const long double dy = c2.centre.y - c1.centre.y;
    const long double d = std::hypot(dx, dy);
    const bool outside = std::fabs(d - (c1.radius + c2.radius)) < kNear * scale;
    if (d < kNear * scale) {
        return Verdict::kTooNear;  // one circle
    }
    if (outside || std::fabs(d - std::fabs(c1.radius - c2.radius)) < kNear * scale) {
        // Tangent circles: as one curve follows another, or too near.
        const long double toward = outside || c1.radius > c2.radius ? c1.radius / d : -c1.radius / d;
        const LongPoint p = {c1.centre.x + dx * toward, c1.centre.y + dy * toward};
        return AtPoint(p, shared, scale) == Verdict::kApart ? Verdict::kApart : Verdict::kTooNear;
    }
    if (d > c1.radius + c2.radius || d < std::fabs(c1.radius - c2.radius)) {
        return Verdict::kApart;
    }
    const long double along = (c1.radius * c1.radius - c2.radius * c2.radius + d * d) / (2 * d);
    const long double half = std::sqrt(c1.radius * c1.radius - along * along);
    Pair pair;
    for (const long double sign : {-1.0L, 1.0L}) {
        const LongPoint p = {c1.centre.x + (dx * along - sign * dy * half) / d,
                             c1.centre.y + (dy * along + sign * dx * half) / d};
        const Verdict at = AtPoint(p, shared, scale);
        if (at == Verdict::kApart) {
            continue;
        }
        const Verdict on1 = OnArcByAngle(c1, std::atan2(p.y - c1.centre.y, p.x - c1.centre.x));
        const Verdict on2 = OnArcByAngle(c2, std::atan2(p.y - c2.centre.y, p.x - c2.centre.x));
        if (on1 == Verdict::kTooNear || on2 == Verdict::kTooNear) {
            pair.Add(Verdict::kTooNear);
        } else if (on1 == Verdict::kMeet && on2 == Verdict::kMeet) {
            pair.Add(at);
        }
    }
    return pair.verdict;
}

Verdict TwoSegments(LongPoint a, LongPoint b, LongPoint c, LongPoint d, long double scale)
{
    const auto turn = [](LongPoint p, LongPoint q, LongPoint r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    const long double turns[] = {turn(a, b, c), turn(a, b, d), turn(c, d, a), turn(c, d, b)};
    for (const long double t : turns) {
        if (std::fabs(t) < kNear * scale * scale) {
            return Verdict::kTooNear;
        }
    }
    return (turns[0] < 0) != (turns[1] < 0) && (turns[2] < 0) != (turns[3] < 0) ? Verdict::kMeet : Verdict::kApart;
}

TEST(ParcelCurves, CrossAsAnIndependentCheckOfRandomLotsFinds)
{
    std::mt19937 random(3636);
    int compared = 0;
    int with_arcs = 0;
    int touches = 0;
    for (int lot = 0; lot < 600; ++lot) {
        std::string text;
        const std::vector<Leg> legs = RandomLot(random, text);
        const Expected e = Walk(legs);
        const long double scale = e.perimeter;
        const std::size_t n = legs.size();
        std::vector<std::pair<std::size_t, std::size_t>> expected;
        bool too_near = false;
        bool arc_pair = false;
        for (std::size_t i = 0; i < n && !too_near; ++i) {
            for (std::size_t j = i + 1; j < n && !too_near; ++j) {
                const bool follows = j == i + 1;
                const bool closes = i == 0 && j + 1 == n;
                std::optional<LongPoint> shared;
                if (follows) {
                    shared = LongPoint{e.x[j], e.y[j]};
                } else if (closes) {
                    shared = LongPoint{e.x[0], e.y[0]};
                }
                const LongPoint a = {e.x[i], e.y[i]};
                const LongPoint b = {e.x[i + 1], e.y[i + 1]};
                const LongPoint c = {e.x[j], e.y[j]};
                const LongPoint d = {e.x[j + 1], e.y[j + 1]};
                Verdict v = Verdict::kApart;
                if (legs[i].curve && legs[j].curve) {
                    v = TwoArcs(CircleOf(legs[i], a), CircleOf(legs[j], c), shared, scale);
                } else if (legs[i].curve) {
                    v = ArcAndSegment(CircleOf(legs[i], a), c, d, shared, scale);
                } else if (legs[j].curve) {
                    v = ArcAndSegment(CircleOf(legs[j], c), a, b, shared, scale);
                } else if (!follows && !closes) {
                    v = TwoSegments(a, b, c, d, scale);
                }
                too_near = v == Verdict::kTooNear;
                if (v == Verdict::kMeet) {
                    expected.emplace_back(i + 1, j + 1);
                    arc_pair = arc_pair || legs[i].curve || legs[j].curve;
                }
            }
        }
        if (too_near) {
            continue;
        }
        // The program's contact is the lowest pair that meets; a touch, a
        // near miss within its tolerance, the check here does not call.
        const parcel::Survey survey = parcel::Measure(Read(text).courses);
        if (survey.contact && survey.contact->kind != parcel::ContactKind::kCross) {
            ++touches;
            continue;
        }
        ++compared;
        with_arcs += arc_pair ? 1 : 0;
        // With curves, the lowest pair; the sweep over straight courses
        // names the first pair it comes to.
        const bool curves = std::any_of(legs.begin(), legs.end(), [](const Leg& leg) { return leg.curve; });
        const std::string named = ContactOf(survey);
        if (!curves) {
            for (const auto& pair : expected) {
                if (named == "cross " + std::to_string(pair.first) + ' ' + std::to_string(pair.second)) {
                    expected[0] = pair;
                }
            }
        }
        const std::string lowest =
            expected.empty() ? ""
                             : "cross " + std::to_string(expected[0].first) + ' ' + std::to_string(expected[0].second);
        EXPECT_EQ(named, lowest) << text;
    }
    EXPECT_LT(touches, 30);
    EXPECT_GT(compared, 500);
    EXPECT_GT(with_arcs, 100) << "lots in which an arc meets a course";
}

/// The courses of `read` match those of the adjusted survey of `of`, each
/// to the figures written: bearings to the second, lengths and radii to the
/// hundredth.
void ExpectWrittenAs(const parcel::Survey& of, const parcel::Parcel& read, const std::string& name)
{
    ASSERT_EQ(read.courses.size(), of.adjusted.steps.size()) << name;
    const double second = std::numbers::pi / 180 / 3600;
    for (std::size_t i = 0; i < read.courses.size(); ++i) {
        const parcel::Course& c = read.courses[i];
        const Point step = of.adjusted.steps[i];
        const std::optional<parcel::Curve>& curve = of.adjusted_curves[i];
        ASSERT_EQ(c.curve.has_value(), curve.has_value()) << name << " course " << i + 1;
        const double direction = std::atan2(step.y, step.x);
        const double turn = std::remainder(c.direction - direction, 2 * std::numbers::pi);
        EXPECT_LE(std::fabs(turn), 0.5 * second + 1e-12) << name << " course " << i + 1;
        if (curve) {
            EXPECT_EQ(c.curve->right, curve->right) << name << " course " << i + 1;
            EXPECT_LE(std::fabs(c.curve->radius - curve->radius), 0.005 + 1e-9) << name << " course " << i + 1;
            EXPECT_LE(std::fabs(c.curve->delta - curve->delta), 0.5 * second + 1e-12) << name << " course " << i + 1;
        } else {
            EXPECT_LE(std::fabs(c.feet - std::hypot(step.x, step.y)), 0.005 + 1e-9) << name << " course " << i + 1;
        }
    }
}

TEST(ParcelCurves, ReadBackFromTheDescriptionAndTheAdjustedCourses)
{
    std::mt19937 random(36);
    for (int lot = 0; lot < 200; ++lot) {
        std::string text;
        RandomLot(random, text);
        const parcel::Parcel p = Read(text);
        const parcel::Survey survey = parcel::Measure(p.courses);
        const std::string description = parcel::Description(p, survey);
        const std::string adjusted = parcel::AdjustedCourses(p, survey);
        ExpectWrittenAs(survey, Read(description), text + description);
        EXPECT_EQ(Read(description).warnings, std::vector<std::string>{}) << text << description;
        ExpectWrittenAs(survey, Read(adjusted), text + adjusted);
        // Described again, the description is the same text.
        const parcel::Parcel described = Read(description);
        EXPECT_EQ(parcel::Description(described, parcel::Measure(described.courses)), description) << text;
    }
}

TEST(ParcelCurves, AreWrittenAsADeedWritesThemAndInTheLineForm)
{
    const parcel::Parcel p = Read(kCut);
    const parcel::Survey survey = parcel::Measure(p.courses);
    EXPECT_EQ(parcel::Description(p, survey),
              "Beginning at a point;\n"
              "thence N 0°00'00\" E 100.00 feet;\n"
              "thence N 90°00'00\" E 80.00 feet;\n"
              "thence along a curve to the left having a radius of 20.00 feet, an arc length of 31.42 feet, a "
              "central angle of 90°00'00\", the chord of which bears S 45°00'00\" E 28.28 feet;\n"
              "thence S 0°00'00\" E 80.00 feet;\n"
              "thence S 90°00'00\" W 100.00 feet to the point of beginning,\n"
              "containing 9,685.84 square feet (0.22 acres).\n");
    EXPECT_EQ(parcel::AdjustedCourses(p, survey),
              "# adjusted by the compass rule\nn0.0000e 100.00\nn90.0000e 80.00\ncurve left 20.00 delta 90.0000 "
              "s45.0000e\ns0.0000e 80.00\ns90.0000w 100.00\n");
}

TEST(ParcelCurves, WriteTheCentralAngleOfALongRadiusToPlacesOfASecond)
{
    // On 100,000 ft a second of angle is 0.48 ft of arc: the angle is
    // written to hundredths of a second, so that the description closes as
    // the adjusted parcel does and, described again, is the same text.
    const char* const lot = "n0e 100\ncurve right 100000 delta 0.03004 n90e\ns0e 100\ns90w 87.46\n";
    const parcel::Parcel p = Read(lot);
    const parcel::Survey survey = parcel::Measure(p.courses);
    const std::string description = parcel::Description(p, survey);
    EXPECT_TRUE(Contains(description, "an arc length of 87.46 feet, a central angle of 0°03'00.40\",")) << description;
    const parcel::Parcel described = Read(description);
    const parcel::Survey again = parcel::Measure(described.courses);
    EXPECT_LT(again.Misclosure(), 0.01) << description;
    EXPECT_EQ(parcel::Description(described, again), description);
    EXPECT_TRUE(Contains(parcel::AdjustedCourses(p, survey), "curve right 100000.00 delta 0.030040 n90.0000e\n"));
    const struct {
        double radius;
        int decimals;
    } places[] = {{20, 0}, {2062, 0}, {2063, 1}, {20626, 1}, {20627, 2}, {1e5, 2}, {1e12, 6}};
    for (const auto& c : places) {
        EXPECT_EQ(parcel::AngleDecimals(c.radius), c.decimals) << c.radius;
    }
    EXPECT_EQ(parcel::DegreesMinutesSecondsOf(std::numbers::pi / 2, 2), "90°00'00.00\"");
    EXPECT_EQ(parcel::PackedAngleOf((3 + 0.4 / 60) / 60 * std::numbers::pi / 180, 2), "0.030040");
}

TEST(ParcelCurves, ReadADescribedCurveAsDeedsWordIt)
{
    const parcel::Course expected = Read(kCut).courses[2];
    const char* const cases[] = {
        "along a curve to the left having a radius of 20.00 feet, an arc length of 31.42 feet, a central angle of "
        "90°00'00\", the chord of which bears S 45°00'00\" E 28.28 feet",
        "along a curve to the left with a radius of 20.00 feet, an arc distance of 31.42 feet, a delta angle of "
        "90°00'00\", and a chord which bears S 45°00'00\" E 28.28 feet",
        "along a curve to the left having a radius of 20.00', a length of 31.42', a delta of 90°00'00\", and a "
        "chord bearing of S 45°00'00\" E 28.28'",
        "along a curve to the left having a radius of 20.00 ft, an arc length of 31.42 ft, a central angle of "
        "90 00 00, a chord bearing S 45 00 00 E 28.28 ft",
    };
    for (const char* curve : cases) {
        const parcel::Parcel p = Read(std::string("n0e 100\nn90e 80\nthence ") + curve + ";\ns0e 80\ns90w 100\n");
        const parcel::Course& read = p.courses[2];
        ASSERT_TRUE(read.curve.has_value()) << curve;
        EXPECT_EQ(read.curve->right, expected.curve->right) << curve;
        EXPECT_EQ(read.curve->radius, expected.curve->radius) << curve;
        EXPECT_EQ(read.curve->delta, expected.curve->delta) << curve;
        EXPECT_EQ(read.direction, expected.direction) << curve;
        EXPECT_EQ(p.warnings, std::vector<std::string>{}) << curve;
    }
    const std::string refused = Refusal(
        "n0e 100\nn90e 80\nalong a curve to the left having a radius of 20.00 feet, an arc of 31.42 feet, a "
        "central angle of 90°00'00\", the chord of which bears S 45°00'00\" E 28.28 feet\ns0e 80\n");
    EXPECT_TRUE(Contains(refused, "line 3, column 58: expected \"an arc length of ...\" in the curve")) << refused;
}

TEST(ParcelCurves, WarnOfADescribedCurveWhoseFiguresDisagree)
{
    // A deed states a curve's radius, arc, central angle and chord: one
    // mistyped figure leaves the others disagreeing with it.
    const std::string good =
        "along a curve to the left having a radius of 20.00 feet, an arc length of 31.42 feet, a central angle of "
        "90°00'00\", the chord of which bears S 45°00'00\" E 28.28 feet";
    const auto with = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const struct {
        const char* name;
        std::string curve;
        std::vector<std::string> warned;  // figures, as the warnings name them
    } cases[] = {
        {"as computed", good, {}},
        {"arc to the hundredth either way", with("31.42", "31.41"), {}},
        {"arc transposed", with("31.42", "34.12"), {"arc length of 34.12 ft"}},
        {"chord mistyped", with("28.28 feet", "28.82 feet"), {"chord of 28.82 ft"}},
        {"radius mistyped", with("20.00", "200.00"), {"arc length of 31.42 ft", "chord of 28.28 ft"}},
        {"central angle mistyped", with("90°00'00", "09°00'00"), {"arc length of 31.42 ft", "chord of 28.28 ft"}},
    };
    for (const auto& c : cases) {
        const parcel::Parcel p = Read("n0e 100\nn90e 80\n" + c.curve + "\ns0e 80\ns90w 100\n");
        ASSERT_EQ(p.warnings.size(), c.warned.size()) << c.name;
        for (std::size_t i = 0; i < c.warned.size(); ++i) {
            EXPECT_TRUE(Contains(p.warnings[i], "line 3: the curve's " + c.warned[i]))
                << c.name << ": " << p.warnings[i];
        }
    }
}

TEST(ParcelCurves, AreAdjustedKeepingTheirRadius)
{
    // The rounded square with its east side 1 ft short: the courses end
    // 1 ft north over a perimeter of 359 + 10π ft. The curve's chord, 20 ft
    // east and 20 ft north, takes 10π/(359 + 10π) of the 1 ft south, and
    // so its central angle closes a little.
    const parcel::Survey survey =
        parcel::Measure(Read("n0e 80\ncurve right 20 delta 90.0000\nn90e 80\ns0e 99\ns90w 100\n").courses);
    const double perimeter = 359 + 10 * std::numbers::pi;
    const double share = 10 * std::numbers::pi / perimeter;
    const Point step = survey.adjusted.steps[1];
    EXPECT_NEAR(step.x, 20, 1e-12);
    EXPECT_NEAR(step.y, 20 - share, 1e-12);
    const parcel::Curve& curve = *survey.adjusted_curves[1];
    EXPECT_EQ(curve.radius, 20);
    EXPECT_NEAR(curve.delta, 2 * std::asin(std::hypot(step.x, step.y) / 40), 1e-15);
    EXPECT_LT(curve.delta, std::numbers::pi / 2 - 1e-3);
    // A half circle whose chord the rule lengthens: the half circle on the
    // new chord.
    const parcel::Survey half =
        parcel::Measure(Read("curve left 10 delta 180.0000 n90e\ns0e 30\nn90w 40\nn0e 10\n").courses);
    const Point chord = half.adjusted.steps[0];
    EXPECT_GT(std::hypot(chord.x, chord.y), 20);
    EXPECT_EQ(half.adjusted_curves[0]->radius, std::hypot(chord.x, chord.y) / 2);
    EXPECT_EQ(half.adjusted_curves[0]->delta, std::numbers::pi);
}

TEST(ParcelCurves, BoundTheirArcsByTheBoxAroundThem)
{
    // Against points walked along each arc from its centre.
    std::mt19937 random(1);
    for (int trial = 0; trial < 500; ++trial) {
        parcel::Curve curve;
        curve.right = random() % 2 == 0;
        curve.radius = std::uniform_real_distribution<double>(1, 100)(random);
        curve.delta = std::uniform_real_distribution<double>(0.01, 6.2)(random);
        const double start = std::uniform_real_distribution<double>(-4, 4)(random);
        const Point centre = {std::uniform_real_distribution<double>(-50, 50)(random), 3};
        const double side = curve.right ? -1 : 1;
        const auto at = [&](double t) {
            const double a = start + side * curve.delta * t;
            return Point{centre.x + curve.radius * std::cos(a), centre.y + curve.radius * std::sin(a)};
        };
        const Point a = at(0);
        const Point b = at(1);
        Point low;
        Point high;
        parcel::ArcBounds(a, b, curve, low, high);
        Point seen_low = a;
        Point seen_high = a;
        for (int k = 0; k <= 20000; ++k) {
            const Point p = at(k / 20000.0);
            seen_low = {std::min(seen_low.x, p.x), std::min(seen_low.y, p.y)};
            seen_high = {std::max(seen_high.x, p.x), std::max(seen_high.y, p.y)};
        }
        const double slack = curve.radius * 1e-7;
        EXPECT_NEAR(low.x, seen_low.x, slack) << trial;
        EXPECT_NEAR(low.y, seen_low.y, slack) << trial;
        EXPECT_NEAR(high.x, seen_high.x, slack) << trial;
        EXPECT_NEAR(high.y, seen_high.y, slack) << trial;
        const Point middle = parcel::ArcMiddle(a, b, curve);
        const Point expected = at(0.5);
        EXPECT_NEAR(middle.x, expected.x, 1e-9 * curve.radius) << trial;
        EXPECT_NEAR(middle.y, expected.y, 1e-9 * curve.radius) << trial;
    }
}

TEST(ParcelCurves, CrossOrTouchOtherCoursesAlongTheirArcs)
{
    const struct {
        const char* name;
        std::string text;
        const char* contact;
    } cases[] = {
        // The chord from (150, 0) to (60, 52) about (90, 0): the arc comes
        // back across the course before it at (30, 0).
        {"back across the course before", "n90e 150\ncurve right 60 delta 240.0000 n60w\nn0e 100\ns21.3226w 163.41\n",
         "cross 1 2"},
        {"the same arc the other way", "n90e 150\ncurve left 60 delta 240.0000 n60w\nn0e 100\ns21.3226w 163.41\n", ""},
        // Its chord crosses the first course at (75, 0); the arc passes
        // east of the corner at (100, 0).
        {"a chord that crosses, an arc that does not",
         "n90e 100\nn0e 50\ncurve right 56 delta 173.1220 s26.3354w\nn45w 70.71\n", ""},
        // Two arcs 45.8 ft deep into a lot 60 ft wide, from either side.
        {"two arcs", "curve left 50.19 delta 170.0000 n0e\nn90e 60\ncurve left 50.19 delta 170.0000 s0e\nn90w 60\n",
         "cross 1 3"},
        {"two arcs that stay apart",
         "curve left 50.19 delta 170.0000 n0e\nn90e 100\ncurve left 50.19 delta 170.0000 s0e\nn90w 100\n", ""},
        // Two half circles of 50 ft bulging towards each other, their
        // chords 100.003 ft apart: a near miss within the tolerance.
        {"two arcs a near miss apart",
         "curve left 50 delta 180.0000 n0e\nn90e 100.003\ncurve left 50 delta 180.0000 s0e\nn90w 100.003\n",
         "touch 1 3"},
        // A half circle on the south side, 50 ft deep, under a north side
        // 50 ft up: it touches the north side at (50, 50).
        {"an arc touching a course", "n0e 50\nn90e 100\ns0e 50\ncurve left 50 delta 180.0000 n90w\n", "touch 2 4"},
        {"an arc a near miss from it", "n0e 50.003\nn90e 100\ns0e 50.003\ncurve left 50 delta 180.0000 n90w\n",
         "touch 2 4"},
        {"an arc touching two courses at their corner",
         "n0e 50\nn90e 50\nn90e 50\ns0e 50\ncurve left 50 delta 180.0000 n90w\n", "touch 2 5"},
        {"an arc clear of it by 0.01 ft", "n0e 50.01\nn90e 100\ns0e 50.01\ncurve left 50 delta 180.0000 n90w\n", ""},
        {"an arc's end on a course",
         "n0e 100\nn90e 100\ns0e 100\ncurve right 50 delta 180.0000 n90w\nn0e 100\n"
         "s90w 0.01\ns0e 100\n",
         "touch 1 4"},
        {"tangent curves", kRounded, ""},
        // A spur whose end is the top of a half circle, (50, 50).
        {"a course's end on an arc",
         "curve right 50 delta 180.0000 n90e\ns0e 20\nn90w 50\nn0e 70\ns0e 70\nn90w 50\nn0e 20\n", "touch 1 4"},
        // Out along a half circle and back along it.
        {"two arcs along one circle",
         "curve left 50 delta 180.0000 n90w\ncurve right 50 delta 180.0000 s90e\nn0e 10\ns0e 10\n", "overlap 1 2"},
        {"straight courses that cross", "n0e 100\ns45e 141.42\nn0e 100\ns45w 141.42\n", "cross 2 4"},
        {"straight courses that cross, and a curve",
         "n0e 100\ns45e 141.42\nn0e 90\ncurve left 5 delta 180.0000 n0e\ns45w 141.42\n", "cross 2 5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ContactOf(parcel::Measure(Read(c.text).courses)), c.contact) << c.name;
    }
}

TEST(ParcelCurves, AreNamedAsTheLikeliestBlunder)
{
    // The cut square with one figure of its curve mistyped: the misclosure
    // then lies along the curve's chord, the only course to the south-east.
    const struct {
        const char* name;
        const char* curve;
        const char* named;
    } cases[] = {
        {"arc", "curve left 20 13.42 s45e",
         "the chord of course 3 (line 3, curve left 20.00 13.42 ft, chord s45e 13.17 ft): 28.28 ft (a radius of "
         "42.95 ft, or an arc of 31.42 ft) closes exactly"},
        {"radius", "curve left 2.00 delta 90.0000 s45e",
         "the chord of course 3 (line 3, curve left 2.00 3.14 ft, chord s45e 2.83 ft): 28.28 ft (a radius of 20.00 "
         "ft) closes exactly"},
        {"central angle", "curve left 20 delta 9.0000 s45e",
         "the chord of course 3 (line 3, curve left 20.00 3.14 ft, chord s45e 3.14 ft): 28.28 ft (a radius of "
         "180.25 ft, or an arc of 31.42 ft) closes exactly"},
        {"chord bearing", "curve left 20 delta 90.0000 s54e",
         "the chord bearing of course 3 (line 3, curve left 20.00 31.42 ft, chord s54e 28.28 ft): S 45°00'00\" E "
         "closes"},
    };
    for (const auto& c : cases) {
        const parcel::Parcel p = Read(std::string("n0e 100\nn90e 80\n") + c.curve + "\ns0e 80\ns90w 100\n");
        const std::vector<std::string> warnings =
            parcel::SurveyWarnings(p, parcel::Measure(p.courses), parcel::kLeastClosureRatio);
        ASSERT_FALSE(warnings.empty()) << c.name;
        EXPECT_TRUE(Contains(warnings.back(), std::string("the likeliest blunder is ") + c.named))
            << c.name << ": " << warnings.back();
    }
    // The rounded square's tangent curve with its arc mistyped: its end
    // runs along its circle, and its chord turns.
    const struct {
        const char* name;
        const char* curve;
    } tangent[] = {{"arc transposed", "curve right 20 33.42"},
                   {"central angle mistyped", "curve right 20 delta 80.0000"}};
    for (const auto& c : tangent) {
        const parcel::Parcel p = Read(std::string("n0e 80\n") + c.curve + "\nn90e 80\ns0e 100\ns90w 100\n");
        const std::vector<std::string> warnings =
            parcel::SurveyWarnings(p, parcel::Measure(p.courses), parcel::kLeastClosureRatio);
        ASSERT_FALSE(warnings.empty()) << c.name;
        EXPECT_TRUE(
            Contains(warnings.back(), "the likeliest blunder is the arc of course 2 (line 2, curve right 20.00 "))
            << c.name << ": " << warnings.back();
        EXPECT_TRUE(Contains(warnings.back(), "): 31.42 ft (a central angle of 90°00'00\") closes exactly"))
            << c.name << ": " << warnings.back();
    }
}

TEST(ParcelCurves, NameATangentCurvesMistypedArcInRandomLots)
{
    std::mt19937 random(3607);
    int tried = 0;
    int named = 0;
    while (tried < 150) {
        std::string text;
        const std::vector<Leg> legs = RandomLot(random, text);
        // A tangent curve not followed by another: its arc typed 5 to 30 %
        // too long or too short.
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        std::size_t i = 0;
        for (; i + 1 < legs.size(); ++i) {
            const bool tangent = legs[i].curve && lines[i].find_first_of("NnSs", 6) == std::string::npos;
            const bool chained = legs[i + 1].curve && lines[i + 1].find_first_of("NnSs", 6) == std::string::npos;
            if (tangent && !chained && legs[i].delta < 5) {
                break;
            }
        }
        if (i + 1 >= legs.size()) {
            continue;
        }
        ++tried;
        const long double arc = legs[i].radius * legs[i].delta;
        const long double factor = 1 + (std::uniform_int_distribution<int>(5, 30)(random) / 100.0L) *
                                           (std::uniform_int_distribution<int>(0, 1)(random) == 1 ? 1 : -1);
        lines[i] = Format("curve %s %.2Lf %.2Lf", legs[i].right ? "right" : "left", legs[i].radius, arc * factor);
        std::string mistyped;
        for (const std::string& line : lines) {
            mistyped += line + '\n';
        }
        const parcel::Parcel p = Read(mistyped);
        const parcel::Survey survey = parcel::Measure(p.courses);
        const std::vector<parcel::Blunder> blunders = survey.LikeliestBlunders(p.courses, 0);
        ASSERT_FALSE(blunders.empty()) << mistyped;
        const parcel::Blunder& b = blunders[0];
        const bool right =
            b.course == i && b.kind == parcel::BlunderKind::kArc && std::fabs(b.arc - static_cast<double>(arc)) < 0.02;
        named += right ? 1 : 0;
        EXPECT_TRUE(right || blunders.size() > 1)
            << mistyped << "named course " << b.course + 1 << ", arc " << b.arc << " for " << static_cast<double>(arc);
    }
    EXPECT_GE(named, 145) << "of " << tried;
}

/// The commands of the path with `id` in `svg`: its letters in order.
std::string PathCommands(const std::string& svg, const std::string& id)
{
    const std::regex path("<path id=\"" + id + "\" d=\"([^\"]*)\"");
    std::smatch match;
    if (!std::regex_search(svg, match, path)) {
        return "";
    }
    std::string letters;
    for (const char c : match[1].str()) {
        if (std::isalpha(static_cast<unsigned char>(c)) != 0) {
            letters += c;
        }
    }
    return letters;
}

TEST(ParcelCurves, AreDrawnAsArcs)
{
    const struct {
        const char* name;
        std::string text;
        const char* entered;
        const char* adjusted;
        const char* arc;  // the first arc's command, radius to the end point
    } cases[] = {
        {"rounded, to the right", kRounded, "MLALLL", "MLALLZ", "A20.00,20.00 0 0,0 20.00,100.00"},
        {"cut, to the left", kCut, "MLLALL", "MLLALZ", "A20.00,20.00 0 0,1 100.00,80.00"},
        {"a major arc", "n90e 100\ncurve left 50 delta 270.0000\nn0e 50\ns90w 40\n", "MLALL", "MLALZ",
         "A50.00,50.00 0 1,1"},
        {"the last course a curve", "n0e 100\nn90e 100\ns0e 100\ncurve right 100 delta 60.0000 n90w\n", "MLLLA",
         "MLLLAZ", "A100.00,100.00 0 0,0 0.00,0.00"},
    };
    for (const auto& c : cases) {
        const parcel::Parcel p = Read(c.text);
        const parcel::Survey survey = parcel::Measure(p.courses);
        const std::string svg = parcel::Drawing(p, survey, "lot", true);
        EXPECT_EQ(PathCommands(svg, "entered"), c.entered) << c.name;
        EXPECT_EQ(PathCommands(svg, "adjusted"), c.adjusted) << c.name;
        EXPECT_TRUE(Contains(svg, c.arc)) << c.name << '\n' << svg;
        EXPECT_TRUE(Contains(svg, ">R ")) << c.name << ": the curve's label";
        EXPECT_TRUE(Contains(svg, ">A curve: R its radius, L its arc, ft.<")) << c.name << ": the legend";
        EXPECT_FALSE(Contains(svg, "<polygon id=")) << c.name;
    }
    // A parcel without curves keeps its polygon and polyline.
    const parcel::Parcel square = Read("n0e 100\nn90e 100\ns0e 100\nn90w 100\n");
    const std::string svg = parcel::Drawing(square, parcel::Measure(square.courses), "square", true);
    EXPECT_TRUE(Contains(svg, "<polygon id=\"adjusted\"") && Contains(svg, "<polyline id=\"entered\"")) << svg;
    EXPECT_FALSE(Contains(svg, "<path id="));
    EXPECT_FALSE(Contains(svg, "A curve:"));
}

TEST(ParcelCurves, AreLabelledOutsideTheParcel)
{
    // The rounded corner's arc bulges out of the parcel: its label stands
    // beyond the arc, farther than the radius from the centre (20, 80). The
    // cut corner's arc bulges in: its label stands outside the chord,
    // between it and the centre (100, 100), nearer than the radius.
    const struct {
        const char* name;
        const char* text;
        Point centre;
        bool beyond;
    } cases[] = {
        {"rounded", kRounded, {20, 80}, true},
        {"cut", kCut, {100, 100}, false},
    };
    for (const auto& c : cases) {
        const parcel::Parcel p = Read(c.text);
        const std::string svg = parcel::Drawing(p, parcel::Measure(p.courses), "lot", false);
        std::smatch match;
        ASSERT_TRUE(std::regex_search(svg, match, std::regex("translate\\(([-0-9.]+) ([-0-9.]+)\\)[^>]*>R ")))
            << c.name;
        const double distance =
            std::hypot(std::stod(match[1].str()) - c.centre.x, -std::stod(match[2].str()) - c.centre.y);
        EXPECT_EQ(distance > 20, c.beyond) << c.name << ": " << distance << " ft from the centre";
        EXPECT_GT(std::fabs(distance - 20), 0.5) << c.name << ": clear of the arc";
    }
}

TEST(ParcelCurves, WidenTheDrawingToTheirArcs)
{
    // A half circle bulging 50 ft north of a 100 ft line: the drawing's
    // view reaches above it.
    const parcel::Parcel p = Read("n90e 100\ncurve left 50 delta 180.0000 n90w\n\nn90e 0.01\ns90w 0.01\n");
    const std::string svg = parcel::Drawing(p, parcel::Measure(p.courses), "arch", false);
    std::smatch match;
    ASSERT_TRUE(std::regex_search(svg, match, std::regex("viewBox=\"([-0-9.]+) ([-0-9.]+) ")));
    EXPECT_LT(std::stod(match[2].str()), -50) << "the page's top, in page units (north up is -y)";
}

}  // namespace
