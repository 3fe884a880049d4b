// parcel: reads a parcel described by metes and bounds, walks its courses
// and reports each corner, the perimeter, the area, how well the traverse
// closes and the closing course back to the point of beginning; then
// spreads the misclosure over the courses by the compass rule and reports
// the adjusted courses, corners and area. It can also draw the parcel.
//
//   parcel [--no-courses] [--no-adjust] [--svg DRAWING] FILE
//
// FILE - reads standard input. A course is a line holding a bearing in the
// library's reading form (n or s, degrees, minutes and seconds packed as
// dd.mmss, e or w) and a distance in feet, such as "n45.3015e 120.50".
// Blank lines and lines starting with # are skipped; the first such comment
// titles the drawing. Bad input gets a message on standard error, exit
// status 2, no report and no drawing.
#include <BuildingShared/UnitConverter.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

namespace {

using CorvaneM0200::DVec3d;
using CorvaneM0200::Utf8String;
using CorvaneM0200::Building::Shared::UnitConverter;

constexpr int kBadInput = 2;
constexpr std::size_t kMinimumCourses = 3;
/// A misclosure below this is rounding in the trigonometry, not in the
/// survey: a nanofoot, far below any distance a survey records.
constexpr double kExactClosureFeet = 1e-9;

constexpr const char* kUsage = "usage: parcel [--no-courses] [--no-adjust] [--svg DRAWING] FILE\n";
constexpr const char* kHelp =
    "Reads a parcel's courses from FILE (- reads standard input), one a line: a\n"
    "bearing with degrees, minutes and seconds packed as dd.mmss between the\n"
    "quadrant letters, and a distance in feet, such as \"n45.3015e 120.50\"; blank\n"
    "lines and lines starting with # are skipped. Reports each course and corner,\n"
    "the perimeter, the area, the misclosure and the closing course, then the\n"
    "courses, corners and area adjusted by the compass rule.\n"
    "\n"
    "  --no-courses    leave out the table of the courses as entered\n"
    "  --no-adjust     leave out the compass-rule adjustment (report and drawing)\n"
    "  --svg DRAWING   also write a drawing of the parcel, as SVG, to DRAWING\n"
    "  --help          show this help and exit\n"
    "\n"
    "Bad input gets a message naming the file and line, exit status 2, no report\n"
    "and no drawing.\n";

struct Course {
    std::string bearing;
    double direction = 0;  ///< radians counter-clockwise from east
    double feet = 0;
};

struct Parcel {
    std::string title;  ///< the first comment, without its #
    std::vector<Course> courses;
};

struct BadInput : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string At(int line, const std::string& what)
{
    return "line " + std::to_string(line) + ": " + what;
}

double ReadDistance(const std::string& text, int line)
{
    double feet = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, feet);
    if (error != std::errc() || stop != end || !std::isfinite(feet) || feet < 0) {
        throw BadInput(At(line, "not a distance: " + text));
    }
    if (feet == 0) {
        // A course of no length has no direction to write: a slip in the deed.
        throw BadInput(At(line, "a course of no length: " + text));
    }
    return feet;
}

std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(" \t\r") + 1 - first);
}

Parcel ReadParcel(std::istream& in)
{
    Parcel parcel;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        std::istringstream fields(text);
        std::string bearing;
        std::string distance;
        std::string extra;
        if (!(fields >> bearing)) {
            continue;
        }
        if (bearing[0] == '#') {
            if (parcel.title.empty() && parcel.courses.empty()) {
                parcel.title = Trimmed(Trimmed(text).substr(1));
            }
            continue;
        }
        if (!(fields >> distance) || (fields >> extra)) {
            throw BadInput(At(line, "expected a bearing and a distance: " + text));
        }
        Course course;
        course.bearing = bearing;
        try {
            if (UnitConverter::MeetsAndBoundsStringToDouble(course.direction, bearing.c_str()) ==
                UnitConverter::FailureStatus) {
                throw BadInput(At(line, "not a bearing: " + bearing));
            }
        } catch (const std::out_of_range&) {
            throw BadInput(At(line, "bearing number out of range: " + bearing));
        }
        course.feet = ReadDistance(distance, line);
        parcel.courses.push_back(course);
    }
    if (parcel.courses.size() < kMinimumCourses) {
        throw BadInput("a parcel needs at least " + std::to_string(kMinimumCourses) + " courses; found " +
                       std::to_string(parcel.courses.size()));
    }
    return parcel;
}

std::string Show(double value)
{
    return UnitConverter::PrepareNumberForDisplay(value);
}

/// A whole number with its groups, without the decimals.
std::string ShowWhole(double value)
{
    const std::string text = Show(value);
    return text.substr(0, text.size() - 3);
}

/// The bearing that the library writes for a step of `east` and `north`.
std::string BearingOf(double east, double north)
{
    Utf8String written;
    UnitConverter::DirectionToMeetsAndBoundsString(written, DVec3d::From(east, north, 0));
    return written;
}

struct Point {
    double x = 0;  ///< east
    double y = 0;  ///< north
};

/// Twice the signed area of the polygon through `corners`, positive when
/// they run counter-clockwise: the shoelace formula, the last corner joined
/// back to the first.
double TwiceSignedArea(const std::vector<Point>& corners)
{
    double twice_area = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Point& a = corners[i];
        const Point& b = corners[(i + 1) % corners.size()];
        twice_area += a.x * b.y - b.x * a.y;
    }
    return twice_area;
}

/// A traverse: the step east and north along each course (its departure
/// and latitude) and the corners, from the point of beginning at corners[0]
/// to the end of course i at corners[i]; all in feet.
struct Traverse {
    std::vector<Point> steps;
    std::vector<Point> corners = {{}};

    void Add(Point step)
    {
        steps.push_back(step);
        corners.push_back({corners.back().x + step.x, corners.back().y + step.y});
    }

    /// The corners of the parcel: the point of beginning and the ends of
    /// all courses but the last, which closes on the point of beginning.
    std::vector<Point> Outline() const { return {corners.begin(), corners.end() - 1}; }
};

/// The parcel walked as entered, in feet and in meters.
struct Walk {
    Traverse feet;
    std::vector<Point> metric = {{}};  ///< the corners in meters, the model's unit
    double perimeter_feet = 0;
    double perimeter_meters = 0;

    /// From the end of the last course back to the point of beginning.
    Point Closing() const { return {-feet.corners.back().x, -feet.corners.back().y}; }
    double Misclosure() const { return std::hypot(Closing().x, Closing().y); }
};

Walk WalkCourses(const std::vector<Course>& courses)
{
    Walk walk;
    for (const Course& c : courses) {
        const double meters = UnitConverter::FromFeet(c.feet);
        const double east = std::cos(c.direction);  // of a unit step along the course
        const double north = std::sin(c.direction);
        walk.feet.Add({c.feet * east, c.feet * north});
        walk.metric.push_back({walk.metric.back().x + meters * east, walk.metric.back().y + meters * north});
        walk.perimeter_feet += c.feet;
        walk.perimeter_meters += meters;
    }
    return walk;
}

/// The compass (Bowditch) rule: each course's latitude and departure take
/// the share of the misclosure that its length is of the perimeter, with
/// the opposite sign, so that the adjusted courses end on the point of
/// beginning. The perimeter is never 0: every course has a length.
Traverse CompassRule(const std::vector<Course>& courses, const Walk& walk)
{
    const Point closing = walk.Closing();
    const double perimeter = walk.perimeter_feet;
    Traverse adjusted;
    for (std::size_t i = 0; i < courses.size(); ++i) {
        const double length = courses[i].feet;
        const Point step = walk.feet.steps[i];
        adjusted.Add({step.x + closing.x * length / perimeter, step.y + closing.y * length / perimeter});
    }
    // The sums close to rounding; the rule closes them exactly.
    adjusted.corners.back() = {};
    return adjusted;
}

/// Metric area from corners in feet, through the library's conversion.
double SquareMeters(const std::vector<Point>& corners_feet)
{
    std::vector<Point> metric;
    metric.reserve(corners_feet.size());
    for (const Point& p : corners_feet) {
        metric.push_back({UnitConverter::FromFeet(p.x), UnitConverter::FromFeet(p.y)});
    }
    return std::fabs(TwiceSignedArea(metric)) / 2;
}

using Rows = std::vector<std::vector<std::string>>;

/// Columns padded to their widest cell, two spaces apart: the columns
/// marked in `text` to the left, figures to the right.
void PrintTable(std::ostream& out, const Rows& rows, const std::vector<bool>& text)
{
    std::vector<std::size_t> widths(rows[0].size(), 0);
    for (const auto& row : rows) {
        for (std::size_t k = 0; k < row.size(); ++k) {
            widths[k] = std::max(widths[k], row[k].size());
        }
    }
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t k = 0; k < row.size(); ++k) {
            const std::string pad(widths[k] - row[k].size(), ' ');
            line += text[k] ? row[k] + pad : pad + row[k];
            line += (k + 1 < row.size()) ? "  " : "";
        }
        out << line << '\n';
    }
}

std::string Area(double square_meters)
{
    return Show(UnitConverter::ToSquareFeet(square_meters)) + " sq ft  (" +
           Show(UnitConverter::ToSquareMeters(square_meters)) + " sq m)";
}

struct Options {
    bool courses = true;
    bool adjust = true;
    std::optional<std::string> svg;
    std::string path;
};

void Report(std::ostream& out, const Options& options, const std::vector<Course>& courses, const Walk& walk,
            const Traverse& adjusted)
{
    const std::size_t n = courses.size();
    if (options.courses) {
        Rows rows = {{"#", "bearing", "direction", "length ft", "east ft", "north ft"}};
        for (std::size_t i = 0; i < n; ++i) {
            const Point step = walk.feet.steps[i];
            const Point corner = walk.feet.corners[i + 1];
            rows.push_back({std::to_string(i + 1), courses[i].bearing, BearingOf(step.x, step.y), Show(courses[i].feet),
                            Show(corner.x), Show(corner.y)});
        }
        PrintTable(out, rows, {false, true, true, false, false, false});
        out << '\n';
    }

    const double area = std::fabs(TwiceSignedArea({walk.metric.begin(), walk.metric.end() - 1})) / 2;
    const double misclosure = walk.Misclosure();
    out << "perimeter   " << Show(walk.perimeter_feet) << " ft  ("
        << Show(UnitConverter::ToMeters(walk.perimeter_meters)) << " m)\n"
        << "area        " << Area(area) << '\n'
        << "misclosure  " << Show(misclosure) << " ft\n";
    if (misclosure < kExactClosureFeet) {
        out << "closure     closed exactly\n"
            << "closing     none: the last course ends on the point of beginning\n";
    } else {
        out << "closure     1:" << ShowWhole(std::floor(walk.perimeter_feet / misclosure)) << '\n'
            << "closing     " << BearingOf(walk.Closing().x, walk.Closing().y) << "  " << Show(misclosure)
            << " ft, from corner " << n << " to the point of beginning\n";
    }

    if (options.adjust) {
        out << "\nadjusted by the compass rule\n";
        Rows rows = {{"#", "direction", "length ft", "east ft", "north ft"}};
        for (std::size_t i = 0; i < n; ++i) {
            const Point step = adjusted.steps[i];
            const Point corner = adjusted.corners[i + 1];
            rows.push_back({std::to_string(i + 1), BearingOf(step.x, step.y), Show(std::hypot(step.x, step.y)),
                            Show(corner.x), Show(corner.y)});
        }
        PrintTable(out, rows, {false, true, false, false, false});
        out << "\nadjusted area  " << Area(SquareMeters(adjusted.Outline())) << '\n';
    }
}

// ---- The drawing ------------------------------------------------------------
// One unit of the SVG is one foot on the ground, east to the right and
// north up: the outlines are drawn in a group flipped upside down, so that
// their points are the report's east and north figures, while text, drawn
// outside it, stands at (east, -north). Sizes on paper are set in inches
// and points and taken to feet through the drawing's scale.

/// A number for an SVG attribute: the display text without its groups,
/// so two decimals with a point in every locale, as the report shows it.
std::string Num(double value)
{
    std::string text = Show(value);
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    return text;
}

std::string Escaped(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

/// The largest of 1, 2 and 5 times a power of ten that is at most `limit`.
double RoundDown125(double limit)
{
    const double decade = std::pow(10.0, std::floor(std::log10(limit)));
    for (const double m : {5.0, 2.0, 1.0}) {
        if (m * decade <= limit) {
            return m * decade;
        }
    }
    return decade;
}

class Drawing {
public:
    Drawing(const Parcel& parcel, const std::string& name, const Walk& walk, const std::optional<Traverse>& adjusted)
        : parcel_(parcel), walk_(walk), adjusted_(adjusted), shown_(adjusted ? *adjusted : walk.feet)
    {
        title_ = parcel.title.empty() ? name : parcel.title;
        Bounds();
    }

    std::string Svg()
    {
        Page();
        Outlines();
        CourseLabels();
        CornerLabels();
        Legend();
        NorthArrow();
        ScaleBar();
        ClosureInset();
        svg_ << "</svg>\n";
        return svg_.str();
    }

private:
    static constexpr double kParcelWidthInches = 5.5;  ///< the most that the parcel takes on paper
    static constexpr double kParcelHeightInches = 6.5;
    static constexpr double kMarginInches = 0.8;  ///< around the parcel, for its labels
    static constexpr double kHeaderInches = 0.45;
    static constexpr double kBandInches = 2.1;  ///< legend, north arrow, scale bar and closure inset
    static constexpr double kLeastWidthInches = 6.5;
    static constexpr double kLabelPoints = 7.5;
    static constexpr double kLeastLabelPoints = 5;
    static constexpr double kCharacterWidth = 0.6;  ///< of DejaVu Sans's digits and letters, in ems
    static constexpr const char* kEntered = "#555555";
    static constexpr const char* kAdjusted = "#1a4f9c";
    static constexpr const char* kGap = "#c0392b";

    double In(double inches) const { return inches * feet_per_inch_; }
    double Pt(double points) const { return In(points / 72); }

    void Bounds()
    {
        std::vector<Point> all = walk_.feet.corners;
        if (adjusted_) {
            all.insert(all.end(), adjusted_->corners.begin(), adjusted_->corners.end());
        }
        min_ = max_ = all[0];
        for (const Point& p : all) {
            min_ = {std::min(min_.x, p.x), std::min(min_.y, p.y)};
            max_ = {std::max(max_.x, p.x), std::max(max_.y, p.y)};
        }
        const double width = max_.x - min_.x;
        const double height = max_.y - min_.y;
        if (!std::isfinite(width) || !std::isfinite(height)) {
            throw BadInput("too large to draw");
        }
        // An engineer's scale, 1 inch to 10, 20, 30, 40, 50 or 60 feet times
        // a power of ten: the fewest feet to the inch at which the parcel
        // fits the page.
        feet_per_inch_ = 0;
        double decade = 10;
        while (feet_per_inch_ == 0) {
            if (!std::isfinite(decade)) {
                throw BadInput("too large to draw");
            }
            for (const double m : {1.0, 2.0, 3.0, 4.0, 5.0, 6.0}) {
                if (width <= kParcelWidthInches * m * decade && height <= kParcelHeightInches * m * decade) {
                    feet_per_inch_ = m * decade;
                    break;
                }
            }
            decade *= 10;
        }
    }

    void Page()
    {
        // A title of more than about 70 characters widens the page.
        const double title_inches = 0.5 + static_cast<double>(title_.size()) * 11 * 0.56 / 72;
        const double parcel_width = max_.x - min_.x + 2 * In(kMarginInches);
        width_ = std::max({parcel_width, In(kLeastWidthInches), In(title_inches)});
        left_ = (min_.x + max_.x) / 2 - width_ / 2;
        top_ = -max_.y - In(kMarginInches) - In(kHeaderInches);
        band_ = -min_.y + In(kMarginInches);
        const double height = band_ + In(kBandInches) - top_;
        svg_ << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Num(width_ / feet_per_inch_) << "in\" height=\""
             << Num(height / feet_per_inch_) << "in\" viewBox=\"" << Num(left_) << ' ' << Num(top_) << ' '
             << Num(width_) << ' ' << Num(height)
             << "\" font-family=\"DejaVu Sans, Verdana, Arial, sans-serif\" font-size=\"" << Num(Pt(kLabelPoints))
             << "\">\n"
             << "<title>" << Escaped(title_) << "</title>\n"
             << "<defs><marker id=\"arrow\" viewBox=\"0 0 10 10\" refX=\"10\" refY=\"5\" markerWidth=\"7\" "
                "markerHeight=\"7\" orient=\"auto\"><path d=\"M0,0 L10,5 L0,10 z\" fill=\""
             << kGap << "\"/></marker></defs>\n"
             << "<rect x=\"" << Num(left_) << "\" y=\"" << Num(top_) << "\" width=\"" << Num(width_) << "\" height=\""
             << Num(height) << "\" fill=\"white\"/>\n";
        Text(left_ + In(0.3), top_ + In(0.35), title_, 11, "start", "font-weight=\"bold\"");
    }

    void Text(double x, double y, const std::string& text, double points, const char* anchor,
              const std::string& attributes = "")
    {
        svg_ << "<text x=\"" << Num(x) << "\" y=\"" << Num(y) << "\" font-size=\"" << Num(Pt(points))
             << "\" text-anchor=\"" << anchor << '"' << (attributes.empty() ? "" : " ") << attributes << '>'
             << Escaped(text) << "</text>\n";
    }

    static std::string Points(const std::vector<Point>& points)
    {
        std::string text;
        for (const Point& p : points) {
            if (!text.empty()) {
                text += ' ';
            }
            text += Num(p.x);
            text += ',';
            text += Num(p.y);
        }
        return text;
    }

    void Outlines()
    {
        // The adjusted outline under the one entered, whose dashes show
        // over it where the two are too close to tell apart.
        svg_ << "<g transform=\"scale(1,-1)\" fill=\"none\" stroke-linejoin=\"round\">\n";
        if (adjusted_) {
            svg_ << "<polygon id=\"adjusted\" points=\"" << Points(adjusted_->Outline()) << "\" stroke=\"" << kAdjusted
                 << "\" stroke-width=\"" << Num(Pt(1.4)) << "\"/>\n";
        }
        svg_ << "<polyline id=\"entered\" points=\"" << Points(walk_.feet.corners) << "\" stroke=\"" << kEntered
             << "\" stroke-width=\"" << Num(Pt(0.7)) << "\" stroke-dasharray=\"" << Num(Pt(4)) << ' ' << Num(Pt(2.5))
             << "\"/>\n";
        for (const Point& p : shown_.Outline()) {
            svg_ << "<circle cx=\"" << Num(p.x) << "\" cy=\"" << Num(p.y) << "\" r=\"" << Num(Pt(1.8)) << "\" fill=\""
                 << (adjusted_ ? kAdjusted : kEntered) << "\"/>\n";
        }
        svg_ << "</g>\n";
    }

    /// Each course's bearing and length along it, outside the parcel: as
    /// entered next to the line, adjusted beyond it.
    void CourseLabels()
    {
        const double turn = TwiceSignedArea(shown_.Outline()) >= 0 ? 1 : -1;  // counter-clockwise: +1
        for (std::size_t i = 0; i < parcel_.courses.size(); ++i) {
            const Point a = shown_.corners[i];
            const Point b = shown_.corners[i + 1];
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            if (length < In(0.3)) {
                continue;  // too short on paper to carry a label
            }
            // On the page, y grows downwards.
            const Point along = {(b.x - a.x) / length, -(b.y - a.y) / length};
            const Point outward = {-along.y * turn, along.x * turn};
            double degrees = std::atan2(along.y, along.x) * 180 / std::numbers::pi;
            if (degrees > 90) {
                degrees -= 180;
            } else if (degrees <= -90) {
                degrees += 180;
            }
            const double radians = degrees * std::numbers::pi / 180;
            const Point up = {std::sin(radians), -std::cos(radians)};  // of the text, on the page
            const bool outward_up = outward.x * up.x + outward.y * up.y >= 0;
            const Point middle = {(a.x + b.x) / 2, -(a.y + b.y) / 2};
            std::vector<std::pair<std::string, const char*>> lines = {
                {parcel_.courses[i].bearing + "  " + Show(parcel_.courses[i].feet), kEntered}};
            if (adjusted_) {
                const Point step = adjusted_->steps[i];
                lines.push_back({BearingOf(step.x, step.y) + "  " + Show(std::hypot(step.x, step.y)), kAdjusted});
            }
            // A label longer than its course on paper is made smaller, down
            // to a size still read in print.
            std::size_t longest = 0;
            for (const auto& text : lines) {
                longest = std::max(longest, text.first.size());
            }
            const double fits = 0.8 * length / (static_cast<double>(longest) * kCharacterWidth * Pt(1));
            const double points = std::clamp(fits, kLeastLabelPoints, kLabelPoints);
            const double gap = In(0.05);
            const double line = Pt(points * 1.3);
            const double cap = Pt(points * 0.75);
            for (std::size_t k = 0; k < lines.size(); ++k) {
                // The first line next to the course, the next beyond it.
                const double offset = gap + static_cast<double>(k) * line + (outward_up ? 0 : cap);
                const double x = middle.x + outward.x * offset;
                const double y = middle.y + outward.y * offset;
                svg_ << "<text transform=\"translate(" << Num(x) << ' ' << Num(y) << ") rotate(" << Num(degrees)
                     << ")\" font-size=\"" << Num(Pt(points)) << "\" text-anchor=\"middle\" fill=\"" << lines[k].second
                     << "\">" << Escaped(lines[k].first) << "</text>\n";
            }
        }
    }

    /// The direction on the ground that points out of the corner between
    /// the courses to `before` and `after`, half-way between them.
    static Point Outwards(Point corner, Point before, Point after, double turn)
    {
        const auto unit = [](Point from, Point to) {
            const double d = std::hypot(to.x - from.x, to.y - from.y);
            return d > 0 ? Point{(to.x - from.x) / d, (to.y - from.y) / d} : Point{};
        };
        const Point a = unit(corner, before);
        const Point b = unit(corner, after);
        Point out = {-(a.x + b.x), -(a.y + b.y)};
        const double d = std::hypot(out.x, out.y);
        if (d < 1e-6) {
            // A straight corner: square off the course, outside.
            return {b.y * turn, -b.x * turn};
        }
        out = {out.x / d, out.y / d};
        // At a reflex corner the bisector points in.
        const double cross = a.x * b.y - a.y * b.x;
        return cross * turn > 0 ? Point{-out.x, -out.y} : out;
    }

    /// Corner numbers, outside each corner: corner i ends course i, and the
    /// last course ends on the point of beginning.
    void CornerLabels()
    {
        const std::vector<Point> outline = shown_.Outline();
        const double turn = TwiceSignedArea(outline) >= 0 ? 1 : -1;
        const std::size_t n = outline.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Point p = outline[i];
            const Point out = Outwards(p, outline[(i + n - 1) % n], outline[(i + 1) % n], turn);
            const double reach = In(0.16);
            const double x = p.x + out.x * reach;
            const double y = -(p.y + out.y * reach) + Pt(9 * 0.36);  // centred on the point
            Text(x, y, i == 0 ? "POB" : std::to_string(i), 9, "middle", "font-weight=\"bold\"");
        }
    }

    void Sample(double x, double y, const char* colour, double points, bool dashed)
    {
        svg_ << "<line x1=\"" << Num(x) << "\" y1=\"" << Num(y) << "\" x2=\"" << Num(x + In(0.4)) << "\" y2=\""
             << Num(y) << "\" stroke=\"" << colour << "\" stroke-width=\"" << Num(Pt(points)) << '"';
        if (dashed) {
            svg_ << " stroke-dasharray=\"" << Num(Pt(4)) << ' ' << Num(Pt(2.5)) << '"';
        }
        svg_ << "/>\n";
    }

    void Legend()
    {
        const double x = left_ + In(0.3);
        double y = band_ + In(0.3);
        Sample(x, y - Pt(3), kEntered, 0.7, true);
        Text(x + In(0.5), y, "as entered: bearing dd.mmss, length ft", 8, "start",
             "fill=\"" + std::string(kEntered) + '"');
        if (adjusted_) {
            y += Pt(13);
            Sample(x, y - Pt(3), kAdjusted, 1.4, false);
            Text(x + In(0.5), y, "compass rule: bearing in degrees, length ft", 8, "start",
                 "fill=\"" + std::string(kAdjusted) + '"');
        }
        y += Pt(13);
        Text(x, y, "Corner i ends course i.", 8, "start");
    }

    void NorthArrow()
    {
        const double x = left_ + In(3.1);
        const double top = band_ + In(0.95);
        const double bottom = band_ + In(1.75);
        const double half = In(0.08);
        svg_ << "<path d=\"M" << Num(x) << ',' << Num(top) << " L" << Num(x + half) << ',' << Num(top + In(0.24))
             << " L" << Num(x) << ',' << Num(top + In(0.18)) << " L" << Num(x - half) << ',' << Num(top + In(0.24))
             << " z\" fill=\"black\"/>\n"
             << "<line x1=\"" << Num(x) << "\" y1=\"" << Num(top + In(0.18)) << "\" x2=\"" << Num(x) << "\" y2=\""
             << Num(bottom) << "\" stroke=\"black\" stroke-width=\"" << Num(Pt(1)) << "\"/>\n";
        Text(x, top - Pt(3), "N", 11, "middle", "font-weight=\"bold\"");
    }

    void ScaleBar()
    {
        const double x = left_ + In(0.3);
        const double y = band_ + In(1.35);
        Text(x, y - Pt(12), "Scale 1 in = " + ShowWhole(feet_per_inch_) + " ft", 8, "start");
        // Two inches in quarter-inch blocks, black and white by turns.
        for (int block = 0; block < 8; ++block) {
            svg_ << "<rect x=\"" << Num(x + In(0.25 * block)) << "\" y=\"" << Num(y - Pt(3)) << "\" width=\""
                 << Num(In(0.25)) << "\" height=\"" << Num(Pt(4)) << "\" fill=\"" << (block % 2 ? "white" : "black")
                 << "\" stroke=\"black\" stroke-width=\"" << Num(Pt(0.5)) << "\"/>\n";
        }
        for (int inch = 0; inch <= 2; ++inch) {
            const double feet = inch * feet_per_inch_;
            Text(x + In(inch), y + Pt(10), inch == 2 ? ShowWhole(feet) + " ft" : ShowWhole(feet), 7, "middle");
        }
    }

    /// The gap between the end of the last course as entered and the point
    /// of beginning, too small to see at the drawing's scale, enlarged in a
    /// box of its own.
    void ClosureInset()
    {
        const double size = In(1.75);
        const double x = left_ + width_ - In(0.25) - size;
        const double y = band_ + In(0.15);
        svg_ << "<rect x=\"" << Num(x) << "\" y=\"" << Num(y) << "\" width=\"" << Num(size) << "\" height=\""
             << Num(size) << "\" fill=\"none\" stroke=\"black\" stroke-width=\"" << Num(Pt(0.5)) << "\"/>\n";
        Text(x + size / 2, y + Pt(10), "closure at the point of beginning", 7, "middle");
        const double misclosure = walk_.Misclosure();
        const Point centre = {x + size / 2, y + size / 2 + Pt(2)};
        if (misclosure < kExactClosureFeet) {
            Text(centre.x, centre.y, "closes exactly", 8, "middle");
            return;
        }
        const double scale = RoundDown125(In(0.6) / misclosure);
        const Point closing = walk_.Closing();
        const Point first = walk_.feet.steps.front();
        const Point last = walk_.feet.steps.back();
        const double stub = In(0.35);
        // On the page, from the point of beginning: the end of the traverse,
        // the gap enlarged, and the far ends of the pieces of the first and
        // the last course; the figure that they make is centred in the box.
        const auto piece = [stub](Point step) {
            const double norm = std::hypot(step.x, step.y);
            return norm > 0 ? Point{step.x / norm * stub, -step.y / norm * stub} : Point{};
        };
        const Point gap = {-closing.x * scale, closing.y * scale};
        const Point to_first = piece(first);
        const Point to_last = piece({-last.x, -last.y});
        const double low_x = std::min({0.0, gap.x, to_first.x, gap.x + to_last.x});
        const double high_x = std::max({0.0, gap.x, to_first.x, gap.x + to_last.x});
        const double low_y = std::min({0.0, gap.y, to_first.y, gap.y + to_last.y});
        const double high_y = std::max({0.0, gap.y, to_first.y, gap.y + to_last.y});
        const Point begin = {centre.x - (low_x + high_x) / 2, centre.y - (low_y + high_y) / 2};
        const Point end = {begin.x + gap.x, begin.y + gap.y};
        Stub(begin, first, stub, "course 1");
        Stub(end, {-last.x, -last.y}, stub, "course " + std::to_string(walk_.feet.steps.size()));
        // The arrow stops at the rim of the point's dot.
        const double dot = Pt(2);
        const double drawn = std::hypot(gap.x, gap.y);
        const Point tip = {begin.x + gap.x / drawn * dot, begin.y + gap.y / drawn * dot};
        svg_ << "<line x1=\"" << Num(end.x) << "\" y1=\"" << Num(end.y) << "\" x2=\"" << Num(tip.x) << "\" y2=\""
             << Num(tip.y) << "\" stroke=\"" << kGap << "\" stroke-width=\"" << Num(Pt(1))
             << "\" marker-end=\"url(#arrow)\"/>\n"
             << "<circle cx=\"" << Num(begin.x) << "\" cy=\"" << Num(begin.y) << "\" r=\"" << Num(dot)
             << "\" fill=\"black\"/>\n";
        // "POB" on the side away from the first course and the gap.
        const Point out = Outwards({}, first, closing, 1);
        Text(begin.x + out.x * In(0.15), begin.y - out.y * In(0.15) + Pt(7 * 0.36), "POB", 7, "middle",
             "font-weight=\"bold\"");
        Text(x + size / 2, y + size - Pt(14),
             "closing " + BearingOf(closing.x, closing.y) + "  " + Show(misclosure) + " ft", 7, "middle",
             "fill=\"" + std::string(kGap) + '"');
        Text(x + size / 2, y + size - Pt(5),
             "gap drawn at " + (scale >= 1 ? ShowWhole(scale) : Show(scale)) + " times its size", 7, "middle");
    }

    /// A short piece of a course as entered, from `from` on the page in the
    /// direction of `step` on the ground, with the course's number at its
    /// far end.
    void Stub(Point from, Point step, double length, const std::string& course)
    {
        const double norm = std::hypot(step.x, step.y);
        if (norm == 0) {
            return;
        }
        const Point to = {from.x + step.x / norm * length, from.y - step.y / norm * length};
        svg_ << "<line x1=\"" << Num(from.x) << "\" y1=\"" << Num(from.y) << "\" x2=\"" << Num(to.x) << "\" y2=\""
             << Num(to.y) << "\" stroke=\"" << kEntered << "\" stroke-width=\"" << Num(Pt(0.7))
             << "\" stroke-dasharray=\"" << Num(Pt(4)) << ' ' << Num(Pt(2.5)) << "\"/>\n";
        // Beyond the end, by half the label's width along a level stub.
        const double half_width = Pt(7 * kCharacterWidth * static_cast<double>(course.size()) / 2);
        const double beyond = Pt(5) + std::fabs(step.x / norm) * half_width;
        Text(to.x + step.x / norm * beyond, to.y - step.y / norm * beyond + Pt(7 * 0.36), course, 7, "middle",
             "fill=\"" + std::string(kEntered) + '"');
    }

    const Parcel& parcel_;
    const Walk& walk_;
    const std::optional<Traverse>& adjusted_;
    const Traverse& shown_;  ///< the outline that carries the labels
    std::string title_;
    Point min_;
    Point max_;
    double feet_per_inch_ = 0;
    double width_ = 0;  ///< of the page, in feet
    double left_ = 0;   ///< page coordinates of its left edge,
    double top_ = 0;    ///< its top,
    double band_ = 0;   ///< and the top of the band below the parcel
    std::ostringstream svg_;
};

/// Writes `text` to a temporary file beside `path` and renames it to
/// `path` once it is whole, so that a failed write leaves no file behind
/// and never a part of one.
void WriteWhole(const std::string& path, const std::string& text)
{
#if defined(_WIN32)
    const int process = _getpid();
#else
    const int process = static_cast<int>(getpid());
#endif
    const std::filesystem::path target(path);
    std::filesystem::path temporary = target;
    temporary += ".tmp" + std::to_string(process);
    std::string why;
    {
        std::ofstream out(temporary, std::ios::binary);
        why = out ? "" : std::strerror(errno);
        out << text;
        out.close();
        if (out) {
            std::error_code error;
            std::filesystem::rename(temporary, target, error);
            if (!error) {
                return;
            }
            why = error.message();
        } else if (why.empty()) {
            why = std::strerror(errno);
        }
    }
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw std::runtime_error("cannot write " + path + ": " + why);
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    bool have_path = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage << '\n' << kHelp;
            return 0;
        }
        if (arg == "--no-courses") {
            options.courses = false;
        } else if (arg == "--no-adjust") {
            options.adjust = false;
        } else if (arg == "--svg" && i + 1 < argc) {
            options.svg = argv[++i];
        } else if (arg.rfind("--svg=", 0) == 0) {
            options.svg = arg.substr(6);
        } else if ((arg.size() > 1 && arg[0] == '-') || have_path) {
            std::cerr << "parcel: unexpected argument " << arg << '\n' << kUsage;
            return kBadInput;
        } else {
            options.path = arg;
            have_path = true;
        }
    }
    if (!have_path || (options.svg && options.svg->empty())) {
        std::cerr << kUsage << "(- reads standard input; --help tells more)\n";
        return kBadInput;
    }
    const std::string& path = options.path;
    const std::string name = path == "-" ? "standard input" : path;
    try {
        Parcel parcel;
        if (path == "-") {
            parcel = ReadParcel(std::cin);
        } else {
            std::ifstream file(path);
            if (!file) {
                std::cerr << "cannot read " << path << ": " << std::strerror(errno) << '\n';
                return kBadInput;
            }
            parcel = ReadParcel(file);
        }
        const Walk walk = WalkCourses(parcel.courses);
        std::optional<Traverse> adjusted;
        if (options.adjust) {
            adjusted = CompassRule(parcel.courses, walk);
        }
        std::ostringstream report;
        Report(report, options, parcel.courses, walk, adjusted ? *adjusted : walk.feet);
        if (options.svg) {
            const std::string base = path == "-" ? name : std::filesystem::path(path).filename().string();
            WriteWhole(*options.svg, Drawing(parcel, base, walk, adjusted).Svg());
        }
        std::cout << report.str();
    } catch (const BadInput& error) {
        std::cerr << name << ": " << error.what() << '\n';
        return kBadInput;
    } catch (const std::runtime_error& error) {
        std::cerr << "parcel: " << error.what() << '\n';
        return kBadInput;
    }
    return 0;
}
