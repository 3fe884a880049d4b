// The drawing's labels: the corners' numbers and the courses' bearings and
// lengths (a curve's radius and arc), each where it can be read, clear of
// the lines and of the others; a course whose label finds no room is
// numbered on the drawing instead, L1, L2, ... for lines and C1, C2, ...
// for curves, and its figures are given in a table beside the parcel.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "bearing_notation.h"
#include "curve.h"
#include "drawing.h"
#include "drawing_page.h"
#include "figures.h"
#include "report.h"
#include "svg_text.h"

namespace parcel {
namespace {

/// "L3": a course's number on the drawing.
std::string Numbered(const char* letter, std::size_t number)
{
    std::string text = letter;
    text += std::to_string(number);
    return text;
}

/// The arc from `a` to `b` on the ground, as points on the page: at most
/// 3 degrees apart, so that the arc's pieces stay within a small part of a
/// label's height of it.
std::vector<Point> ArcPath(Point a, Point b, const Curve& curve)
{
    const Point centre = ArcCentre(a, b, curve);
    const int pieces = std::max(8, static_cast<int>(std::ceil(curve.delta / (3 * std::numbers::pi / 180))));
    const double sign = curve.right ? -1 : 1;  // a curve to the right turns clockwise
    std::vector<Point> path = {{a.x, -a.y}};
    for (int k = 1; k < pieces; ++k) {
        const double angle = sign * curve.delta * k / pieces;
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        const Point from = {a.x - centre.x, a.y - centre.y};
        path.push_back({centre.x + from.x * c - from.y * s, -(centre.y + from.x * s + from.y * c)});
    }
    path.push_back({b.x, -b.y});
    return path;
}

/// The line of a course from `a` to `b`, as points on the page.
std::vector<Point> CoursePathOf(Point a, Point b, const std::optional<Curve>& curve)
{
    return curve ? ArcPath(a, b, *curve) : std::vector<Point>{{a.x, -a.y}, {b.x, -b.y}};
}

double PathLength(const std::vector<Point>& path)
{
    double length = 0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        length += std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
    }
    return length;
}

constexpr double kTablePoints = 7;
constexpr double kTableRow = 1.4;  ///< the rows' pitch, in ems

/// A table: its headings, and its entries, each a row or two (as entered,
/// as adjusted) of cells and the row's colour.
struct Table {
    std::vector<std::string> headings;
    std::vector<std::vector<std::pair<std::vector<std::string>, const char*>>> entries;
};

}  // namespace

std::vector<PageText> DrawingTexts(const Parcel& parcel, const Survey& survey, bool adjusted)
{
    return DrawingPage(parcel, survey, "", adjusted).Texts();
}

std::vector<PageText> DrawingPage::Texts() const
{
    std::vector<PageText> texts = labels_;
    for (PageText cell : table_) {
        cell.at = {cell.at.x + table_at_.x, cell.at.y + table_at_.y};
        texts.push_back(cell);
    }
    return texts;
}

std::vector<Point> DrawingPage::CoursePath(std::size_t course) const
{
    const Traverse& shown = Shown();
    const std::optional<Curve>& curve = adjusted_ ? survey_.adjusted_curves[course] : parcel_.courses[course].curve;
    return CoursePathOf(shown.corners[course], shown.corners[course + 1], curve);
}

/// Every line drawn over the parcel: the courses as entered and, when
/// drawn, as adjusted, each arc in short pieces.
std::vector<PageSegment> DrawingPage::Lines() const
{
    std::vector<PageSegment> lines;
    const auto add = [&lines](const Traverse& traverse, const std::vector<std::optional<Curve>>& curves) {
        for (std::size_t i = 0; i + 1 < traverse.corners.size(); ++i) {
            const std::vector<Point> path = CoursePathOf(traverse.corners[i], traverse.corners[i + 1], curves[i]);
            for (std::size_t k = 1; k < path.size(); ++k) {
                lines.push_back({path[k - 1], path[k]});
            }
        }
    };
    add(survey_.entered, CurvesOf(parcel_.courses));
    if (adjusted_) {
        add(survey_.adjusted, survey_.adjusted_curves);
    }
    return lines;
}

/// A course's label: its bearing and length, or a curve's radius and arc;
/// as entered and, when drawn, as adjusted.
std::vector<std::pair<std::string, const char*>> DrawingPage::CourseLabel(std::size_t course) const
{
    const Course& c = parcel_.courses[course];
    if (c.curve) {
        return CurveLabel(c, adjusted_ ? &*survey_.adjusted_curves[course] : nullptr);
    }
    std::vector<std::pair<std::string, const char*>> lines = {{c.bearing + " " + Show(c.feet), kEntered}};
    if (adjusted_) {
        const WrittenCourse adjusted = AdjustedCourse(parcel_, survey_, course);
        lines.emplace_back(adjusted.bearing + " " + Show(adjusted.feet), kAdjusted);
    }
    return lines;
}

/// The corners' numbers first, each outside its corner, then the courses'
/// labels, the shortest courses' first, since they have the fewest places;
/// then the numbers of the courses left without a label.
void DrawingPage::PlaceLabels()
{
    const std::vector<Point> outline = Shown().Outline();
    const double turn = TwiceSignedArea(outline) >= 0 ? 1 : -1;  // counter-clockwise: +1
    // The corners' dots are kept clear too.
    std::vector<Quad> dots;
    dots.reserve(outline.size());
    const double dot = Pt(1.8);
    for (const Point& p : outline) {
        dots.push_back({Point{p.x - dot, -p.y - dot}, Point{p.x + dot, -p.y - dot}, Point{p.x + dot, -p.y + dot},
                        Point{p.x - dot, -p.y + dot}});
    }
    LabelPlacer placer(Lines(), dots, In(0.5));
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Point p = outline[i];
        const Point out = Outwards(p, outline[(i + n - 1) % n], outline[(i + 1) % n], turn);
        const std::string number = i == 0 ? "POB" : std::to_string(i);
        const auto places = CornerNumberPlaces({p.x, -p.y}, {out.x, -out.y}, number, Pt(kCornerPoints), In(0.16));
        if (std::none_of(places.begin(), places.end(), [&placer](const auto& place) { return placer.Place(place); })) {
            ++corners_left_out_;
        }
    }
    const std::size_t courses = parcel_.courses.size();
    std::vector<std::vector<Point>> paths;
    std::vector<double> lengths;
    for (std::size_t i = 0; i < courses; ++i) {
        paths.push_back(CoursePath(i));
        lengths.push_back(PathLength(paths.back()));
    }
    std::vector<std::size_t> order(courses);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&lengths](std::size_t a, std::size_t b) { return lengths[a] < lengths[b]; });
    // A label no longer than nine tenths of its course on paper, made
    // smaller down to a size still read in print.
    const LabelSizes label_sizes = {kLabelPoints, kLeastLabelPoints, 0.9, Pt(1)};
    std::vector<bool> labelled(courses, false);
    for (const std::size_t i : order) {
        const auto places = CourseLabelPlaces(paths[i], turn, CourseLabel(i), label_sizes);
        labelled[i] =
            std::any_of(places.begin(), places.end(), [&placer](const auto& place) { return placer.Place(place); });
    }
    // A course's number may take all of its length.
    const LabelSizes number_sizes = {kLabelPoints, kLeastLabelPoints, 1, Pt(1)};
    for (std::size_t i = 0; i < courses; ++i) {
        if (labelled[i]) {
            continue;
        }
        const bool curve = parcel_.courses[i].curve.has_value();
        std::vector<std::size_t>& tabled = curve ? tabled_curves_ : tabled_lines_;
        const std::string number = Numbered(curve ? "C" : "L", tabled.size() + 1);
        const auto places = CourseLabelPlaces(paths[i], turn, {{number, kEntered}}, number_sizes);
        if (std::any_of(places.begin(), places.end(), [&placer](const auto& place) { return placer.Place(place); })) {
            tabled.push_back(i);
        } else {
            ++labels_left_out_;
        }
    }
    labels_ = placer.Placed();
}

void DrawingPage::Labels()
{
    svg_ << "<g id=\"labels\">\n";
    for (const PageText& text : labels_) {
        if (text.bold) {
            // A corner's number, level.
            svg_ << "<text x=\"" << Num(text.at.x) << "\" y=\"" << Num(text.at.y) << "\" font-size=\"" << Num(text.size)
                 << "\" text-anchor=\"middle\" font-weight=\"bold\">" << XmlText(text.text) << "</text>\n";
        } else {
            svg_ << "<text transform=\"translate(" << Num(text.at.x) << ' ' << Num(text.at.y) << ") rotate("
                 << Num(text.degrees) << ")\" font-size=\"" << Num(text.size) << "\" text-anchor=\"middle\" fill=\""
                 << text.colour << "\">" << XmlText(text.text) << "</text>\n";
        }
    }
    svg_ << "</g>\n";
}

/// The line table (bearing and length) and the curve table (radius, arc,
/// central angle, chord bearing and chord) of the courses numbered on the
/// drawing, in columns no taller than `height` where they are long.
void DrawingPage::LayOutTables(double height)
{
    Table lines = {{"Line", "Course", "Bearing", "Length"}, {}};
    for (std::size_t k = 0; k < tabled_lines_.size(); ++k) {
        const std::size_t i = tabled_lines_[k];
        const Course& c = parcel_.courses[i];
        lines.entries.push_back({{{Numbered("L", k + 1), std::to_string(i + 1), c.bearing, Show(c.feet)}, kEntered}});
        if (adjusted_) {
            const WrittenCourse adjusted = AdjustedCourse(parcel_, survey_, i);
            lines.entries.back().push_back({{"", "", adjusted.bearing, Show(adjusted.feet)}, kAdjusted});
        }
    }
    Table curves = {{"Curve", "Course", "Radius", "Arc", "Delta", "Chord bearing", "Chord"}, {}};
    for (std::size_t k = 0; k < tabled_curves_.size(); ++k) {
        const std::size_t i = tabled_curves_[k];
        const Course& c = parcel_.courses[i];
        const auto row = [](std::string number, std::string course, const Curve& curve, std::string bearing,
                            double chord) {
            return std::vector<std::string>{std::move(number),
                                            std::move(course),
                                            Show(curve.radius),
                                            Show(ArcLength(curve)),
                                            DegreesMinutesSecondsOf(curve.delta),
                                            std::move(bearing),
                                            Show(chord)};
        };
        curves.entries.push_back(
            {{row(Numbered("C", k + 1), std::to_string(i + 1), *c.curve, c.bearing, c.feet), kEntered}});
        if (adjusted_) {
            const Point step = survey_.adjusted.steps[i];
            curves.entries.back().push_back(
                {row("", "", *survey_.adjusted_curves[i], DegreesMinutesSeconds(step), std::hypot(step.x, step.y)),
                 kAdjusted});
        }
    }
    const double size = Pt(kTablePoints);
    const double pitch = kTableRow * size;
    const double apart = In(0.25);  // between the tables' columns
    double x = 0;
    double y = 0;
    double column = 0;  // the width of the column of tables being filled
    const auto cell = [this, size](const std::string& text, double left, double width, double top, const char* colour,
                                   bool bold) {
        if (!text.empty()) {
            table_.push_back({text, colour, {left + width / 2, top + kAscentEms * size}, 0, size, bold});
        }
    };
    for (const Table* table : {&lines, &curves}) {
        if (table->entries.empty()) {
            continue;
        }
        std::vector<double> widths;
        for (std::size_t k = 0; k < table->headings.size(); ++k) {
            double widest = TextWidth(table->headings[k], size, true);
            for (const auto& entry : table->entries) {
                for (const auto& row : entry) {
                    widest = std::max(widest, TextWidth(row.first[k], size, false));
                }
            }
            widths.push_back(widest + size);
        }
        const double width = std::accumulate(widths.begin(), widths.end(), 0.0);
        const auto headings = [&] {
            double left = x;
            for (std::size_t k = 0; k < widths.size(); ++k) {
                cell(table->headings[k], left, widths[k], y, nullptr, true);
                left += widths[k];
            }
            y += pitch;
        };
        if (y > 0 && y + pitch * static_cast<double>(1 + table->entries[0].size()) > height) {
            x += column + apart;
            y = 0;
            column = 0;
        }
        column = std::max(column, width);
        headings();
        for (std::size_t e = 0; e < table->entries.size(); ++e) {
            const auto& entry = table->entries[e];
            if (e > 0 && y + pitch * static_cast<double>(entry.size()) > height) {
                x += column + apart;
                y = 0;
                column = width;
                headings();
            }
            for (const auto& row : entry) {
                double left = x;
                for (std::size_t k = 0; k < widths.size(); ++k) {
                    cell(row.first[k], left, widths[k], y, row.second, false);
                    left += widths[k];
                }
                y += pitch;
            }
            table_height_ = std::max(table_height_, y);
        }
        y += pitch;  // a row's room before the next table
    }
    table_width_ = x + column;
}

void DrawingPage::Tables()
{
    if (table_.empty()) {
        return;
    }
    svg_ << "<g id=\"tables\">\n";
    for (const PageText& text : table_) {
        std::string attributes = text.bold ? " font-weight=\"bold\"" : "";
        if (text.colour != nullptr) {
            attributes += " fill=\"";
            attributes += text.colour;
            attributes += '"';
        }
        svg_ << "<text x=\"" << Num(table_at_.x + text.at.x) << "\" y=\"" << Num(table_at_.y + text.at.y)
             << "\" font-size=\"" << Num(text.size) << "\" text-anchor=\"middle\"" << attributes << '>'
             << XmlText(text.text) << "</text>\n";
    }
    svg_ << "</g>\n";
}

}  // namespace parcel
