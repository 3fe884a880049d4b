// The drawing's page, outlines, course labels and corner numbers.
#include "drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <utility>
#include <vector>

#include "bearing_notation.h"
#include "curve.h"
#include "drawing_page.h"
#include "figures.h"
#include "input_text.h"
#include "report.h"
#include "shown_text.h"
#include "svg_text.h"

namespace parcel {
namespace {

std::string Points(const std::vector<Point>& points)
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

bool AnyCurve(const std::vector<std::optional<Curve>>& curves)
{
    return std::any_of(curves.begin(), curves.end(), [](const std::optional<Curve>& c) { return c.has_value(); });
}

/// The path of an outline whose courses may be curves: a line to each
/// straight course's end, an arc (A) along each curve; closed by Z, or open.
std::string PathOf(const Traverse& traverse, const std::vector<std::optional<Curve>>& curves, bool closed)
{
    const std::vector<Point>& p = traverse.corners;
    std::string text;
    const auto point = [&text](char command, Point to) {
        text += command;
        text += Num(to.x);
        text += ',';
        text += Num(to.y);
    };
    point('M', p[0]);
    const std::size_t last = closed ? p.size() - 2 : p.size() - 1;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const Point to = i + 1 < p.size() - 1 || !closed ? p[i + 1] : p[0];
        if (curves[i]) {
            // Drawn in the outlines' flipped group, on the ground's own axes:
            // the sweep flag 1 turns counter-clockwise there, as a curve to
            // the left does.
            const Curve& c = *curves[i];
            text += ' ';
            point('A', {c.radius, c.radius});
            text += c.delta > std::numbers::pi ? " 0 1," : " 0 0,";
            text += c.right ? "0 " : "1 ";
            text += Num(to.x);
            text += ',';
            text += Num(to.y);
        } else if (i < last) {
            text += ' ';
            point('L', to);
        }
    }
    if (closed) {
        text += " Z";
    }
    return text;
}

constexpr double kTitlePoints = 11;
/// The width of a title's character, in ems of its bold type: an average
/// character's, a wide one's (CJK, full-width forms) twice that.
constexpr double kTitleEms = 0.62;

/// The title's width in ems: wide characters (from U+2E80, CJK and on)
/// count twice.
double TitleEms(const std::string& title)
{
    double ems = 0;
    std::string_view rest = title;
    while (!rest.empty()) {
        // A byte that starts no UTF-8 sequence is drawn as one character
        // (U+FFFD).
        char32_t code = 0;
        const std::size_t size = Utf8Sequence(rest, code);
        ems += size != 0 && code >= 0x2E80 ? 2 * kTitleEms : kTitleEms;
        rest.remove_prefix(size == 0 ? 1 : size);
    }
    return ems;
}

}  // namespace

std::string Drawing(const Parcel& parcel, const Survey& survey, const std::string& name, bool adjusted)
{
    return DrawingPage(parcel, survey, name, adjusted).Svg();
}

DrawingPage::DrawingPage(const Parcel& parcel, const Survey& survey, const std::string& name, bool adjusted)
    : parcel_(parcel),
      survey_(survey),
      adjusted_(adjusted),
      // A file's name is kept to a title's characters too, so that the page
      // stays paper-sized (at most 10 inches).
      title_(Excerpt(parcel.title.empty() ? name : parcel.title, kLongestTitle))
{
    Bounds();
    PlaceLabels();
    Layout();
}

std::string DrawingPage::Svg()
{
    Page();
    Outlines();
    Labels();
    Tables();
    Legend();
    NorthArrow();
    ScaleBar();
    ClosureInset();
    svg_ << "</svg>\n";
    return svg_.Text();
}

void DrawingPage::Bounds()
{
    std::vector<Point> all = survey_.entered.corners;
    if (adjusted_) {
        all.insert(all.end(), survey_.adjusted.corners.begin(), survey_.adjusted.corners.end());
    }
    // The arcs of the curves reach beyond their chords' ends.
    const auto arcs = [&all](const Traverse& traverse, const std::vector<std::optional<Curve>>& curves) {
        for (std::size_t i = 0; i < curves.size(); ++i) {
            if (curves[i]) {
                Point low;
                Point high;
                ArcBounds(traverse.corners[i], traverse.corners[i + 1], *curves[i], low, high);
                all.push_back(low);
                all.push_back(high);
            }
        }
    };
    arcs(survey_.entered, CurvesOf(parcel_.courses));
    if (adjusted_) {
        arcs(survey_.adjusted, survey_.adjusted_curves);
    }
    min_ = max_ = all[0];
    for (const Point& p : all) {
        min_ = {std::min(min_.x, p.x), std::min(min_.y, p.y)};
        max_ = {std::max(max_.x, p.x), std::max(max_.y, p.y)};
    }
    const double width = max_.x - min_.x;
    const double height = max_.y - min_.y;
    // An engineer's scale, 1 inch to 10, 20, 30, 40, 50 or 60 feet times a
    // power of ten: the fewest feet to the inch at which the parcel fits
    // the page, with room around it that a double still holds.
    feet_per_inch_ = 0;
    double decade = 10;
    while (feet_per_inch_ == 0) {
        if (!std::isfinite(width * decade) || !std::isfinite(height * decade)) {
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

void DrawingPage::Layout()
{
    // A title of more than about 60 characters widens the page, and so do
    // labels beyond the margins and the tables beside the parcel.
    const double title_inches = 0.5 + TitleEms(title_) * kTitlePoints / 72;
    double low = min_.x - In(kMarginInches);
    double high = max_.x + In(kMarginInches);
    double upper = -max_.y - In(kMarginInches);
    double lower = -min_.y + In(kMarginInches);
    bool wider = false;
    const double room = Pt(2);
    for (const PageText& text : labels_) {
        for (const Point p : TextBox(text)) {
            wider = wider || p.x - room < low || p.x + room > high;
            low = std::min(low, p.x - room);
            high = std::max(high, p.x + room);
            upper = std::min(upper, p.y - room);
            lower = std::max(lower, p.y + room);
        }
    }
    LayOutTables(lower - upper);
    if (!table_.empty()) {
        table_at_ = {high + In(0.2), upper};
        high = table_at_.x + table_width_ + In(0.3);
        lower = std::max(lower, upper + table_height_ + room);
        wider = true;
    }
    const double parcel_width = wider ? high - low : max_.x - min_.x + 2 * In(kMarginInches);
    width_ = std::max({parcel_width, In(kLeastWidthInches), In(title_inches)});
    left_ = (wider ? (low + high) / 2 : (min_.x + max_.x) / 2) - width_ / 2;
    top_ = upper - In(kHeaderInches);
    band_ = lower;
}

void DrawingPage::Page()
{
    const double height = band_ + In(kBandInches) - top_;
    svg_ << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Num(width_ / feet_per_inch_) << "in\" height=\""
         << Num(height / feet_per_inch_) << "in\" viewBox=\"" << Num(left_) << ' ' << Num(top_) << ' ' << Num(width_)
         << ' ' << Num(height) << "\" font-family=\"DejaVu Sans, Verdana, Arial, sans-serif\" font-size=\""
         << Num(Pt(kLabelPoints)) << "\">\n"
         << "<title>" << XmlText(title_) << "</title>\n"
         << "<defs><marker id=\"arrow\" viewBox=\"0 0 10 10\" refX=\"10\" refY=\"5\" markerWidth=\"7\" "
            "markerHeight=\"7\" orient=\"auto\"><path d=\"M0,0 L10,5 L0,10 z\" fill=\""
         << kGap << "\"/></marker></defs>\n"
         << "<rect x=\"" << Num(left_) << "\" y=\"" << Num(top_) << "\" width=\"" << Num(width_) << "\" height=\""
         << Num(height) << "\" fill=\"white\"/>\n";
    Text(left_ + In(0.3), top_ + In(0.35), title_, kTitlePoints, "start", "font-weight=\"bold\"");
}

void DrawingPage::Text(double x, double y, const std::string& text, double points, const char* anchor,
                       const std::string& attributes)
{
    svg_ << "<text x=\"" << Num(x) << "\" y=\"" << Num(y) << "\" font-size=\"" << Num(Pt(points)) << "\" text-anchor=\""
         << anchor << '"' << (attributes.empty() ? "" : " ") << attributes << '>' << XmlText(text) << "</text>\n";
}

void DrawingPage::Outlines()
{
    // The adjusted outline under the one entered, whose dashes show over it
    // where the two are too close to tell apart.
    svg_ << "<g transform=\"scale(1,-1)\" fill=\"none\" stroke-linejoin=\"round\">\n";
    const std::vector<std::optional<Curve>> entered = CurvesOf(parcel_.courses);
    if (AnyCurve(entered)) {
        // Paths, whose arc commands draw the curves.
        if (adjusted_) {
            svg_ << "<path id=\"adjusted\" d=\"" << PathOf(survey_.adjusted, survey_.adjusted_curves, true)
                 << "\" stroke=\"" << kAdjusted << "\" stroke-width=\"" << Num(Pt(1.4)) << "\"/>\n";
        }
        svg_ << "<path id=\"entered\" d=\"" << PathOf(survey_.entered, entered, false) << "\" stroke=\"" << kEntered
             << "\" stroke-width=\"" << Num(Pt(0.7)) << "\" stroke-dasharray=\"" << Num(Pt(4)) << ' ' << Num(Pt(2.5))
             << "\"/>\n";
    } else {
        if (adjusted_) {
            svg_ << "<polygon id=\"adjusted\" points=\"" << Points(survey_.adjusted.Outline()) << "\" stroke=\""
                 << kAdjusted << "\" stroke-width=\"" << Num(Pt(1.4)) << "\"/>\n";
        }
        svg_ << "<polyline id=\"entered\" points=\"" << Points(survey_.entered.corners) << "\" stroke=\"" << kEntered
             << "\" stroke-width=\"" << Num(Pt(0.7)) << "\" stroke-dasharray=\"" << Num(Pt(4)) << ' ' << Num(Pt(2.5))
             << "\"/>\n";
    }
    for (const Point& p : Shown().Outline()) {
        svg_ << "<circle cx=\"" << Num(p.x) << "\" cy=\"" << Num(p.y) << "\" r=\"" << Num(Pt(1.8)) << "\" fill=\""
             << (adjusted_ ? kAdjusted : kEntered) << "\"/>\n";
    }
    svg_ << "</g>\n";
}

/// A curve's label: its radius and arc as entered, and as adjusted when
/// `adjusted` is given.
std::vector<std::pair<std::string, const char*>> DrawingPage::CurveLabel(const Course& course, const Curve* adjusted)
{
    const auto text = [](const Curve& curve) {
        std::string label = "R ";
        label += Show(curve.radius);
        label += "  L ";
        label += Show(ArcLength(curve));
        return label;
    };
    std::vector<std::pair<std::string, const char*>> lines = {{text(*course.curve), kEntered}};
    if (adjusted != nullptr) {
        lines.emplace_back(text(*adjusted), kAdjusted);
    }
    return lines;
}

/// The direction on the ground that points out of the corner between the
/// courses to `before` and `after`, half-way between them.
Point DrawingPage::Outwards(Point corner, Point before, Point after, double turn)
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

}  // namespace parcel
