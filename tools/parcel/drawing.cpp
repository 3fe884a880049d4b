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

/// A box on the page that a label takes.
struct Box {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    bool Overlaps(const Box& other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

/// The title's characters at most (input_text.h's kLongestTitle, for a
/// file's name too), so that the page stays paper-sized (at most 10 inches).
constexpr std::size_t kMostTitleCharacters = kLongestTitle;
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
      title_(Excerpt(parcel.title.empty() ? name : parcel.title, kMostTitleCharacters))
{
    Bounds();
}

std::string DrawingPage::Svg()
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

void DrawingPage::Page()
{
    // A title of more than about 60 characters widens the page.
    const double title_inches = 0.5 + TitleEms(title_) * kTitlePoints / 72;
    const double parcel_width = max_.x - min_.x + 2 * In(kMarginInches);
    width_ = std::max({parcel_width, In(kLeastWidthInches), In(title_inches)});
    left_ = (min_.x + max_.x) / 2 - width_ / 2;
    top_ = -max_.y - In(kMarginInches) - In(kHeaderInches);
    band_ = -min_.y + In(kMarginInches);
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

/// Each course's bearing and length along it, outside the parcel: as
/// entered next to the line, adjusted beyond it.
void DrawingPage::CourseLabels()
{
    const Traverse& shown = Shown();
    const double turn = TwiceSignedArea(shown.Outline()) >= 0 ? 1 : -1;  // counter-clockwise: +1
    const std::vector<std::optional<Curve>>& curves = adjusted_ ? survey_.adjusted_curves : CurvesOf(parcel_.courses);
    for (std::size_t i = 0; i < parcel_.courses.size(); ++i) {
        const Point a = shown.corners[i];
        const Point b = shown.corners[i + 1];
        const std::optional<Curve>& curve = curves[i];
        const double chord = std::hypot(b.x - a.x, b.y - a.y);
        const double length = curve ? ArcLength(*curve) : chord;
        std::vector<std::pair<std::string, const char*>> lines;
        if (curve) {
            lines = CurveLabel(parcel_.courses[i], adjusted_ ? &*survey_.adjusted_curves[i] : nullptr);
        } else {
            lines = {{parcel_.courses[i].bearing + " " + Show(parcel_.courses[i].feet), kEntered}};
            if (adjusted_) {
                const WrittenCourse adjusted = AdjustedCourse(parcel_, survey_, i);
                lines.emplace_back(adjusted.bearing + " " + Show(adjusted.feet), kAdjusted);
            }
        }
        // A label longer than nine tenths of its course on paper is made
        // smaller, down to a size still read in print; one that does not
        // fit even so is left out.
        std::size_t longest = 0;
        for (const auto& text : lines) {
            longest = std::max(longest, Width(text.first));
        }
        const double fits = 0.9 * length / (static_cast<double>(longest) * kCharacterWidth * Pt(1));
        if (fits < kLeastLabelPoints) {
            ++labels_left_out_;
            continue;
        }
        const double points = std::min(fits, kLabelPoints);
        // On the page, y grows downwards.
        const Point along = {(b.x - a.x) / chord, -(b.y - a.y) / chord};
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
        // A curve's label runs along its chord, as the arc does at its
        // middle: outside the arc where it bulges out of the parcel, else
        // outside the chord, clear of the arc's hollow.
        Point on = {(a.x + b.x) / 2, (a.y + b.y) / 2};
        if (curve) {
            const Point arc = ArcMiddle(a, b, *curve);
            if (((arc.x - on.x) * (b.y - a.y) - (arc.y - on.y) * (b.x - a.x)) * turn > 0) {
                on = arc;
            }
        }
        const Point middle = {on.x, -on.y};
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
                 << "\">" << XmlText(lines[k].first) << "</text>\n";
        }
    }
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

/// Corner numbers, outside each corner: corner i ends course i, and the
/// last course ends on the point of beginning. A number that would touch
/// one already placed is left out.
void DrawingPage::CornerLabels()
{
    const std::vector<Point> outline = Shown().Outline();
    const double turn = TwiceSignedArea(outline) >= 0 ? 1 : -1;
    const std::size_t n = outline.size();
    std::vector<Box> placed;
    for (std::size_t i = 0; i < n; ++i) {
        const Point p = outline[i];
        const Point out = Outwards(p, outline[(i + n - 1) % n], outline[(i + 1) % n], turn);
        const double reach = In(0.16);
        const double x = p.x + out.x * reach;
        const double y = -(p.y + out.y * reach) + Pt(kCornerPoints * 0.36);  // centred on the point
        const std::string number = i == 0 ? "POB" : std::to_string(i);
        const double half = Pt(kCornerPoints * kBoldDigitWidth * static_cast<double>(number.size()) / 2 + 1);
        const Box box = {x - half, y - Pt(kCornerPoints * 0.75 + 1), x + half, y + Pt(1)};
        if (std::any_of(placed.begin(), placed.end(), [&box](const Box& other) { return box.Overlaps(other); })) {
            ++corners_left_out_;
            continue;
        }
        placed.push_back(box);
        Text(x, y, number, kCornerPoints, "middle", "font-weight=\"bold\"");
    }
}

}  // namespace parcel
