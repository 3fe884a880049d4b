// The drawing's labels can be read: no two texts' boxes overlap, none is
// crossed by a line of the drawing, and a course whose label finds no room
// is numbered on the drawing and given in the line or curve table. Boxes
// are sized here as the drawing sizes them (0.62 em a character, 0.78 em in
// bold; 0.76 em above the baseline and 0.24 em below), but tested against
// one another and against the lines by a method of this file's own: sides
// that cut each other, or a corner inside the other box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "courses.h"
#include "curve.h"
#include "drawing.h"
#include "figures.h"
#include "labels.h"
#include "output_file.h"
#include "parcel_text.h"
#include "traverse.h"

namespace {

using parcel::PageText;
using parcel::Point;
using parcel::Quad;
using parcel_test::Contains;
using parcel_test::Read;

std::string Slurp(const char* path)
{
    std::ifstream in(parcel::FilePath(path), std::ios::binary);  // UTF-8, as CMake gives it
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ---- boxes and lines, computed here -------------------------------------

std::size_t CodePoints(const std::string& text)
{
    std::size_t count = 0;
    for (const char c : text) {
        count += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u ? 1 : 0;
    }
    return count;
}

/// The box of a text centred on (x, y), turned `degrees` clockwise on the
/// page, drawn `shrink` smaller on every side (for the SVG's figures, which
/// are rounded to hundredths).
Quad BoxOf(const std::string& text, double x, double y, double degrees, double size, bool bold, double shrink)
{
    const double half = static_cast<double>(CodePoints(text)) * (bold ? 0.78 : 0.62) * size / 2 - shrink;
    const double above = 0.76 * size - shrink;
    const double below = 0.24 * size - shrink;
    const double r = degrees * std::numbers::pi / 180;
    const Point u = {std::cos(r), std::sin(r)};
    const Point v = {-u.y, u.x};
    const auto at = [&](double p, double q) { return Point{x + u.x * p + v.x * q, y + u.y * p + v.y * q}; };
    return {at(-half, -above), at(half, -above), at(half, below), at(-half, below)};
}

double Cross(Point o, Point a, Point b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

/// True when the segments pass through each other (not merely touch).
bool Cut(Point a, Point b, Point c, Point d)
{
    const double d1 = Cross(c, d, a);
    const double d2 = Cross(c, d, b);
    const double d3 = Cross(a, b, c);
    const double d4 = Cross(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

/// True when `p` is strictly inside the box (its corners in either turn).
bool Inside(Point p, const Quad& box)
{
    int positive = 0;
    int negative = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const double c = Cross(box[i], box[(i + 1) % 4], p);
        positive += c > 0 ? 1 : 0;
        negative += c < 0 ? 1 : 0;
    }
    return positive == 4 || negative == 4;
}

/// True when the boxes share some area: sides that pass through each other,
/// or one of a grid of points over either box strictly inside the other
/// (which finds boxes that overlap with sides along each other's).
bool BoxesMeet(const Quad& a, const Quad& b)
{
    for (std::size_t i = 0; i < 4; ++i) {
        for (std::size_t j = 0; j < 4; ++j) {
            if (Cut(a[i], a[(i + 1) % 4], b[j], b[(j + 1) % 4])) {
                return true;
            }
        }
    }
    const auto grid_inside = [](const Quad& from, const Quad& into) {
        constexpr int kSteps = 16;
        for (int i = 0; i <= kSteps; ++i) {
            for (int j = 0; j <= kSteps; ++j) {
                const double s = static_cast<double>(i) / kSteps;
                const double t = static_cast<double>(j) / kSteps;
                const Point p = {from[0].x + (from[1].x - from[0].x) * s + (from[3].x - from[0].x) * t,
                                 from[0].y + (from[1].y - from[0].y) * s + (from[3].y - from[0].y) * t};
                if (Inside(p, into)) {
                    return true;
                }
            }
        }
        return false;
    };
    return grid_inside(a, b) || grid_inside(b, a);
}

bool LineMeetsBox(Point from, Point to, const Quad& box)
{
    for (std::size_t i = 0; i < 4; ++i) {
        if (Cut(from, to, box[i], box[(i + 1) % 4])) {
            return true;
        }
    }
    return Inside(from, box) || Inside(to, box) || Inside({(from.x + to.x) / 2, (from.y + to.y) / 2}, box);
}

struct Line {
    std::size_t course;  ///< from 0
    Point from;          ///< on the page: east, -north
    Point to;
};

/// An arc, in pieces of half a degree, its centre found from its chord and
/// radius: to the right of the chord for a curve to the right of less than
/// a half turn.
void AddArc(std::vector<Line>& lines, std::size_t course, Point a, Point b, const parcel::Curve& curve)
{
    const double chord = std::hypot(b.x - a.x, b.y - a.y);
    const double rise = std::sqrt(std::max(0.0, curve.radius * curve.radius - chord * chord / 4));
    const Point right = {(b.y - a.y) / chord, -(b.x - a.x) / chord};
    const double side = (curve.right ? 1 : -1) * (curve.delta < std::numbers::pi ? 1 : -1);
    const Point centre = {(a.x + b.x) / 2 + right.x * rise * side, (a.y + b.y) / 2 + right.y * rise * side};
    const double start = std::atan2(a.y - centre.y, a.x - centre.x);
    const int pieces = static_cast<int>(std::ceil(curve.delta / (0.5 * std::numbers::pi / 180)));
    Point last = {a.x, -a.y};
    for (int k = 1; k <= pieces; ++k) {
        const double angle = start + (curve.right ? -1 : 1) * curve.delta * k / pieces;
        const Point next = k == pieces ? Point{b.x, -b.y}
                                       : Point{centre.x + curve.radius * std::cos(angle),
                                               -(centre.y + curve.radius * std::sin(angle))};
        lines.push_back({course, last, next});
        last = next;
    }
}

/// The drawing's lines: the courses as entered and, when drawn, adjusted.
std::vector<Line> LinesOf(const parcel::Parcel& p, const parcel::Survey& survey, bool adjusted)
{
    std::vector<Line> lines;
    const auto add = [&lines](const parcel::Traverse& t, const std::vector<std::optional<parcel::Curve>>& curves) {
        for (std::size_t i = 0; i + 1 < t.corners.size(); ++i) {
            const Point a = t.corners[i];
            const Point b = t.corners[i + 1];
            if (curves[i]) {
                AddArc(lines, i, a, b, *curves[i]);
            } else {
                lines.push_back({i, {a.x, -a.y}, {b.x, -b.y}});
            }
        }
    };
    std::vector<std::optional<parcel::Curve>> entered;
    for (const parcel::Course& c : p.courses) {
        entered.push_back(c.curve);
    }
    add(survey.entered, entered);
    if (adjusted) {
        add(survey.adjusted, survey.adjusted_curves);
    }
    return lines;
}

// ---- the texts of the SVG ---------------------------------------------------

struct SvgText {
    std::string text;
    double x = 0;
    double y = 0;
    double degrees = 0;
    double size = 0;
    bool bold = false;
};

std::string Unescaped(std::string text)
{
    for (const auto& [escaped, plain] :
         {std::pair<std::string, std::string>{"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
        for (std::size_t at = text.find(escaped); at != std::string::npos; at = text.find(escaped, at + 1)) {
            text.replace(at, escaped.size(), plain);
        }
    }
    return text;
}

/// The texts of the group `id` of the SVG, none if it has none.
std::vector<SvgText> GroupTexts(const std::string& svg, const std::string& id)
{
    std::vector<SvgText> texts;
    const std::size_t start = svg.find("<g id=\"" + id + "\">");
    if (start == std::string::npos) {
        return texts;
    }
    const std::string group = svg.substr(start, svg.find("</g>", start) - start);
    const std::regex turned(
        "<text transform=\"translate\\(([-0-9.]+) ([-0-9.]+)\\) rotate\\(([-0-9.]+)\\)\" font-size=\"([0-9.]+)\" "
        "text-anchor=\"middle\"[^>]*>([^<]*)</text>");
    const std::regex level(
        "<text x=\"([-0-9.]+)\" y=\"([-0-9.]+)\" font-size=\"([0-9.]+)\" text-anchor=\"middle\"([^>]*)>([^<]*)</text>");
    for (auto it = std::sregex_iterator(group.begin(), group.end(), turned); it != std::sregex_iterator(); ++it) {
        texts.push_back({Unescaped((*it)[5]), std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                         std::stod((*it)[4]), false});
    }
    for (auto it = std::sregex_iterator(group.begin(), group.end(), level); it != std::sregex_iterator(); ++it) {
        texts.push_back({Unescaped((*it)[5]), std::stod((*it)[1]), std::stod((*it)[2]), 0, std::stod((*it)[3]),
                         (*it)[4].str().find("bold") != std::string::npos});
    }
    return texts;
}

// ---- the lots -------------------------------------------------------------

/// A lot of 16 courses: a rectangle whose east side zigzags down in 13
/// short courses, too short for their labels.
const char* const kSixteen =
    "# a lot of sixteen courses\nn0e 200\nn90e 240\n"
    "s21.1821e 16.51\ns21.1821w 16.51\ns21.1821e 16.51\ns21.1821w 16.51\ns21.1821e 16.51\ns21.1821w 16.51\n"
    "s21.1821e 16.51\ns21.1821w 16.51\ns21.1821e 16.51\ns21.1821w 16.51\ns21.1821e 16.51\ns21.1821w 16.51\n"
    "s0e 15.38\ns90w 240\n";

/// Courses 1 and 3 cross at their middles, where their labels would be.
const char* const kBowTie = "# bow-tie\nn45e 141.42\ns0e 100\nn45w 141.42\ns0e 100\n";

/// The README's parcel with 25 ft too many in its second course: the line as
/// entered runs well apart from the adjusted one near the end.
std::string Blunder()
{
    std::string text = Slurp(PARCEL_FILE);
    const std::string course = "s50.3139e 220.23";
    text.replace(text.find(course), course.size(), "s50.3139e 245.23");
    return text;
}

/// Short curves along a lot's front, too short for their labels.
const char* const kCurvedFront =
    "# a curved front\nn0e 150\nn90e 200\ns0e 102\n"
    "curve right 60 12\ncurve left 60 12\ncurve right 60 12\ncurve left 60 12\ns89.5423w 195.22\n";

struct Lot {
    const char* name;
    std::string text;
    bool adjusted;
    std::size_t tabled;  ///< courses numbered and in the tables
};

std::vector<Lot> Lots()
{
    return {
        {"the README's parcel", Slurp(PARCEL_FILE), true, 0},
        {"the README's parcel as entered", Slurp(PARCEL_FILE), false, 0},
        {"a bow-tie", kBowTie, true, 0},
        {"a lot of 16 courses", kSixteen, true, 13},
        {"a lot of 16 courses as entered", kSixteen, false, 13},
        {"a blunder of 25 ft", Blunder(), true, 0},
        {"rounded and cut corners",
         "n0e 80\ncurve right 20 delta 90.0000\nn90e 60\ncurve left 20 delta 90.0000 S 45°00'00\" E\ns0e 80\n"
         "s90w 100\n",
         true, 0},
        {"a curved front", kCurvedFront, true, 4},
    };
}

TEST(ParcelLabels, NoTwoBoxesOverlapAndNoLineCrossesOne)
{
    for (const Lot& lot : Lots()) {
        const parcel::Parcel p = Read(lot.text);
        const parcel::Survey survey = parcel::Measure(p.courses);
        const std::vector<PageText> texts = parcel::DrawingTexts(p, survey, lot.adjusted);
        const std::vector<Line> lines = LinesOf(p, survey, lot.adjusted);
        ASSERT_GT(texts.size(), p.courses.size()) << lot.name;
        std::vector<Quad> boxes;
        boxes.reserve(texts.size());
        for (const PageText& t : texts) {
            boxes.push_back(BoxOf(t.text, t.at.x, t.at.y, t.degrees, t.size, t.bold, 0));
        }
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                EXPECT_FALSE(BoxesMeet(boxes[i], boxes[j]))
                    << lot.name << ": \"" << texts[i].text << "\" and \"" << texts[j].text << '"';
            }
            for (const Line& line : lines) {
                EXPECT_FALSE(LineMeetsBox(line.from, line.to, boxes[i]))
                    << lot.name << ": \"" << texts[i].text << "\" crossed by course " << line.course + 1;
            }
        }
    }
}

/// Each course's label as the drawing writes it, as entered.
std::string EnteredLabel(const parcel::Course& c)
{
    if (c.curve) {
        std::string label = "R ";
        label += parcel::Show(c.curve->radius);
        label += "  L ";
        label += parcel::Show(parcel::ArcLength(*c.curve));
        return label;
    }
    return c.bearing + " " + parcel::Show(c.feet);
}

double Distance(Point p, const Line& line)
{
    const Point d = {line.to.x - line.from.x, line.to.y - line.from.y};
    const double squared = d.x * d.x + d.y * d.y;
    const double t =
        squared > 0 ? std::clamp(((p.x - line.from.x) * d.x + (p.y - line.from.y) * d.y) / squared, 0.0, 1.0) : 0;
    return std::hypot(p.x - line.from.x - t * d.x, p.y - line.from.y - t * d.y);
}

/// The course whose line, as entered or adjusted, is nearest the middle of
/// the box of the label `text`: the course that a reader takes it for.
std::size_t NearestCourse(const std::vector<Line>& lines, const std::vector<SvgText>& labels, const std::string& text)
{
    const auto label = std::find_if(labels.begin(), labels.end(), [&text](const SvgText& t) { return t.text == text; });
    if (label == labels.end()) {
        return static_cast<std::size_t>(-1);
    }
    const Quad box = BoxOf(label->text, label->x, label->y, label->degrees, label->size, false, 0);
    const Point middle = {(box[0].x + box[2].x) / 2, (box[0].y + box[2].y) / 2};
    std::size_t nearest = static_cast<std::size_t>(-1);
    double least = 0;
    for (const Line& line : lines) {
        const double d = Distance(middle, line);
        if (nearest == static_cast<std::size_t>(-1) || d < least) {
            nearest = line.course;
            least = d;
        }
    }
    return nearest;
}

TEST(ParcelLabels, ACourseWithNoRoomForItsLabelIsNumberedAndTabled)
{
    for (const Lot& lot : Lots()) {
        const parcel::Parcel p = Read(lot.text);
        const parcel::Survey survey = parcel::Measure(p.courses);
        const std::string svg = parcel::Drawing(p, survey, "lot", lot.adjusted);
        const std::vector<SvgText> labels = GroupTexts(svg, "labels");
        const std::vector<SvgText> table = GroupTexts(svg, "tables");
        const std::vector<Line> drawn = LinesOf(p, survey, lot.adjusted);
        const auto has = [](const std::vector<SvgText>& texts, const std::string& text) {
            return std::count_if(texts.begin(), texts.end(), [&text](const SvgText& t) { return t.text == text; });
        };
        // Corner numbers: every one is drawn, once.
        for (std::size_t i = 0; i < p.courses.size(); ++i) {
            EXPECT_EQ(has(labels, i == 0 ? "POB" : std::to_string(i)), 1) << lot.name << ": corner " << i;
        }
        // Each course labelled, or numbered with a row of the table that
        // names it and gives its figures; the label or number nearer its
        // own course than any other.
        std::size_t lines = 0;
        std::size_t curves = 0;
        std::size_t tabled = 0;
        // Courses of the same label (a bow-tie's two sides): as many labels.
        std::map<std::string, std::ptrdiff_t> unclaimed;
        for (const SvgText& t : labels) {
            ++unclaimed[t.text];
        }
        for (std::size_t i = 0; i < p.courses.size(); ++i) {
            const parcel::Course& c = p.courses[i];
            const std::string label = EnteredLabel(c);
            if (unclaimed[label] > 0) {
                --unclaimed[label];
                if (has(labels, label) == 1) {
                    EXPECT_EQ(NearestCourse(drawn, labels, label), i) << lot.name << ": " << label;
                }
                continue;
            }
            ++tabled;
            std::string number = c.curve ? "C" : "L";
            number += std::to_string(c.curve ? ++curves : ++lines);
            EXPECT_EQ(has(labels, number), 1)
                << lot.name << ": course " << i + 1 << " is neither labelled nor " << number;
            EXPECT_EQ(NearestCourse(drawn, labels, number), i) << lot.name << ": " << number;
            // The table's row: its cells in order, left to right, on one baseline.
            std::vector<std::string> row;
            for (const SvgText& t : table) {
                if (t.text == number) {
                    for (const SvgText& cell : table) {
                        if (cell.y == t.y && cell.x >= t.x) {
                            row.push_back(cell.text);
                        }
                    }
                }
            }
            std::vector<std::string> expected = {number, std::to_string(i + 1)};
            if (c.curve) {
                for (const std::string& cell :
                     {parcel::Show(c.curve->radius), parcel::Show(parcel::ArcLength(*c.curve)),
                      parcel::DegreesMinutesSecondsOf(c.curve->delta), c.bearing, parcel::Show(c.feet)}) {
                    expected.push_back(cell);
                }
            } else {
                expected.push_back(c.bearing);
                expected.push_back(parcel::Show(c.feet));
            }
            EXPECT_EQ(row, expected) << lot.name << ": " << number;
        }
        EXPECT_EQ(tabled, lot.tabled) << lot.name;
        EXPECT_EQ(table.empty(), lot.tabled == 0) << lot.name << ": tables only for courses numbered";
        EXPECT_FALSE(Contains(svg, "left out")) << lot.name;
    }
}

TEST(ParcelLabels, TheSvgsTextsAreThePlacedOnesAndStayApartOnThePage)
{
    for (const Lot& lot : Lots()) {
        const parcel::Parcel p = Read(lot.text);
        const parcel::Survey survey = parcel::Measure(p.courses);
        const std::string svg = parcel::Drawing(p, survey, "lot", lot.adjusted);
        std::vector<SvgText> texts = GroupTexts(svg, "labels");
        const std::vector<SvgText> table = GroupTexts(svg, "tables");
        texts.insert(texts.end(), table.begin(), table.end());
        EXPECT_EQ(texts.size(), parcel::DrawingTexts(p, survey, lot.adjusted).size()) << lot.name;
        std::smatch view;
        ASSERT_TRUE(std::regex_search(svg, view, std::regex("viewBox=\"([-0-9.]+) ([-0-9.]+) ([0-9.]+) ([0-9.]+)\"")));
        const double left = std::stod(view[1]);
        const double top = std::stod(view[2]);
        const double right = left + std::stod(view[3]);
        const double bottom = top + std::stod(view[4]);
        const std::vector<Line> lines = LinesOf(p, survey, lot.adjusted);
        std::vector<Quad> boxes;
        for (const SvgText& t : texts) {
            // Figures to hundredths: a little smaller, for their rounding.
            boxes.push_back(BoxOf(t.text, t.x, t.y, t.degrees, t.size, t.bold, 0.02));
            for (const Point corner : boxes.back()) {
                EXPECT_TRUE(corner.x > left && corner.x < right && corner.y > top && corner.y < bottom)
                    << lot.name << ": \"" << t.text << "\" off the page";
            }
        }
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                EXPECT_FALSE(BoxesMeet(boxes[i], boxes[j]))
                    << lot.name << ": \"" << texts[i].text << "\" and \"" << texts[j].text << '"';
            }
            for (const Line& line : lines) {
                EXPECT_FALSE(LineMeetsBox(line.from, line.to, boxes[i]))
                    << lot.name << ": \"" << texts[i].text << "\" crossed by course " << line.course + 1;
            }
        }
    }
}

TEST(ParcelLabels, BoxesMeetAsTheirShapesDo)
{
    const auto box = [](double x, double y, double degrees, std::size_t characters) {
        return parcel::TextBox({std::string(characters, '0'), nullptr, {x, y}, degrees, 10, false});
    };
    const struct {
        const char* name;
        Quad a;
        Quad b;
        bool overlap;
    } cases[] = {
        {"the same box", box(0, 0, 0, 4), box(0, 0, 0, 4), true},
        {"side by side, a gap between", box(0, 0, 0, 4), box(25, 0, 0, 4), false},
        {"side by side, overlapping", box(0, 0, 0, 4), box(24, 0, 0, 4), true},
        {"sharing a side", box(0, 0, 0, 4), box(24.8, 0, 0, 4), false},
        {"one above the other", box(0, 0, 0, 4), box(0, 10.5, 0, 4), false},
        {"one inside the other", box(0, 0, 0, 10), box(0, 0, 0, 2), true},
        {"crossed at right angles", box(0, 0, 0, 10), box(0, 0, 90, 10), true},
        // Level boxes of these would overlap; turned, their long sides are apart.
        {"parallel, turned 45 degrees", box(0, 0, 45, 10), box(-8, 8, 45, 10), false},
        {"a corner into a turned box", box(0, 0, 30, 10), box(34, 10, 0, 2), true},
        {"near a turned box's corner, outside", box(0, 0, 30, 10), box(34, 22, 0, 2), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parcel::Overlap(c.a, c.b), c.overlap) << c.name;
        EXPECT_EQ(parcel::Overlap(c.b, c.a), c.overlap) << c.name << ", the other way";
        EXPECT_EQ(BoxesMeet(c.a, c.b), c.overlap) << c.name << ": this file's own test";
    }
    const Quad turned = box(0, 0, 30, 10);  // 62 by 10, its middle at the origin
    const struct {
        const char* name;
        Point from;
        Point to;
        bool crosses;
    } lines[] = {
        {"through the middle", {-50, 0}, {50, 0}, true},
        {"inside, short", {-1, 0}, {1, 0}, true},
        {"a point inside", {1, 1}, {1, 1}, true},
        {"along the long side, beyond it", {-40, -35}, {40, 11}, false},
        {"square to the end, beyond it", {37.71, -1.32}, {17.71, 33.32}, false},
        {"from inside, out past a corner", {25.98, 15}, {29.64, 28.66}, true},
        {"far away", {100, 100}, {200, 100}, false},
    };
    for (const auto& c : lines) {
        EXPECT_EQ(parcel::Crosses(turned, c.from, c.to), c.crosses) << c.name;
        EXPECT_EQ(parcel::Crosses(turned, c.to, c.from), c.crosses) << c.name << ", the other way";
    }
}

TEST(ParcelLabels, ThePlacerRefusesWhatMeetsALineOrALabelOnOrOffItsGrid)
{
    // A grid of 10 ft cells over a line from (0, 0) to (100, 0); labels
    // beyond it fall in its edge cells and are still found there.
    const auto text = [](double x, double y, double degrees) {
        return std::vector<PageText>{{"0000", nullptr, {x, y}, degrees, 10, false}};  // 24.8 by 10
    };
    const struct {
        const char* name;
        std::vector<PageText> first;
        std::vector<PageText> second;
        bool first_placed;
        bool second_placed;
    } cases[] = {
        {"apart, above the line", text(20, -5, 0), text(60, -5, 0), true, true},
        {"the second on the first", text(20, -5, 0), text(30, -6, 0), true, false},
        {"the first across the line", text(50, 0, 0), text(50, -5, 0), false, true},
        {"turned across the line", text(50, -9, 90), text(80, -5, 0), false, true},
        {"far off the grid, overlapping", text(5000, 5000, 0), text(5010, 5002, 0), true, false},
        {"far off the grid, apart", text(5000, 5000, 0), text(5000, 5012, 0), true, true},
        {"one across a cell's edge, one in the next cell", text(39, -20, 0), text(58, -20, 0), true, false},
        {"a block of two lines, one on a placed box",
         text(20, -30, 0),
         {{"0000", nullptr, {60, -5}, 0, 10, false}, {"0000", nullptr, {25, -31}, 0, 10, false}},
         true,
         false},
    };
    for (const auto& c : cases) {
        parcel::LabelPlacer placer({{{0, 0}, {100, 0}}}, {}, 10);
        EXPECT_EQ(placer.Place(c.first), c.first_placed) << c.name;
        EXPECT_EQ(placer.Place(c.second), c.second_placed) << c.name;
        const std::size_t placed = (c.first_placed ? c.first.size() : 0) + (c.second_placed ? c.second.size() : 0);
        EXPECT_EQ(placer.Placed().size(), placed) << c.name << ": a block refused is placed in no part";
    }
}

}  // namespace
