// The band below the parcel: the legend, the north arrow, the scale bar and
// the closure at the point of beginning, enlarged.
#include <algorithm>
#include <cmath>

#include "bearing_notation.h"
#include "drawing_page.h"
#include "figures.h"
#include "svg_text.h"

namespace parcel {
namespace {

/// The largest of 1, 2 and 5 times a power of ten that is at most `limit`.
double RoundDown125(double limit)
{
    const double decade = std::pow(10.0, std::floor(std::log10(limit)));
    for (const double m : {5.0, 2.0}) {
        if (m * decade <= limit) {
            return m * decade;
        }
    }
    return decade;
}

/// "1 course label left out for lack of room.", or "" if none was.
std::string LeftOut(std::size_t count, const char* one, const char* many)
{
    if (count == 0) {
        return "";
    }
    return ShowWhole(static_cast<double>(count)) + ' ' + (count == 1 ? one : many) + " left out for lack of room.";
}

}  // namespace

void DrawingPage::Sample(double x, double y, const char* colour, double points, bool dashed)
{
    svg_ << "<line x1=\"" << Num(x) << "\" y1=\"" << Num(y) << "\" x2=\"" << Num(x + In(0.4)) << "\" y2=\"" << Num(y)
         << "\" stroke=\"" << colour << "\" stroke-width=\"" << Num(Pt(points)) << '"';
    if (dashed) {
        svg_ << " stroke-dasharray=\"" << Num(Pt(4)) << ' ' << Num(Pt(2.5)) << '"';
    }
    svg_ << "/>\n";
}

void DrawingPage::Legend()
{
    const double x = left_ + In(0.3);
    double y = band_ + In(0.3);
    Sample(x, y - Pt(3), kEntered, 0.7, true);
    Text(x + In(0.5), y, "as entered: bearing dd.mmss, length ft", 8, "start", "fill=\"" + std::string(kEntered) + '"');
    if (adjusted_) {
        y += Pt(13);
        Sample(x, y - Pt(3), kAdjusted, 1.4, false);
        Text(x + In(0.5), y, "compass rule: bearing to the second, length ft", 8, "start",
             "fill=\"" + std::string(kAdjusted) + '"');
    }
    y += Pt(13);
    Text(x, y, "Corner i ends course i.", 8, "start");
    const std::vector<Course>& courses = parcel_.courses;
    if (std::any_of(courses.begin(), courses.end(), [](const Course& c) { return c.curve.has_value(); })) {
        y += Pt(11);
        Text(x, y, "A curve: R its radius, L its arc, ft.", 8, "start");
    }
    // A line each, short enough to end before the north arrow.
    for (const std::string& left_out : {LeftOut(labels_left_out_, "course label", "course labels"),
                                        LeftOut(corners_left_out_, "corner number", "corner numbers")}) {
        if (!left_out.empty()) {
            y += Pt(10);
            Text(x, y, left_out, 7, "start");
        }
    }
}

void DrawingPage::NorthArrow()
{
    const double x = left_ + In(3.1);
    const double top = band_ + In(0.95);
    const double bottom = band_ + In(1.75);
    const double half = In(0.08);
    svg_ << "<path d=\"M" << Num(x) << ',' << Num(top) << " L" << Num(x + half) << ',' << Num(top + In(0.24)) << " L"
         << Num(x) << ',' << Num(top + In(0.18)) << " L" << Num(x - half) << ',' << Num(top + In(0.24))
         << " z\" fill=\"black\"/>\n"
         << "<line x1=\"" << Num(x) << "\" y1=\"" << Num(top + In(0.18)) << "\" x2=\"" << Num(x) << "\" y2=\""
         << Num(bottom) << "\" stroke=\"black\" stroke-width=\"" << Num(Pt(1)) << "\"/>\n";
    Text(x, top - Pt(3), "N", 11, "middle", "font-weight=\"bold\"");
}

void DrawingPage::ScaleBar()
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

/// The gap between the end of the last course as entered and the point of
/// beginning, too small to see at the drawing's scale, enlarged in a box of
/// its own.
void DrawingPage::ClosureInset()
{
    const double size = In(1.75);
    const double x = left_ + width_ - In(0.25) - size;
    const double y = band_ + In(0.15);
    svg_ << "<rect x=\"" << Num(x) << "\" y=\"" << Num(y) << "\" width=\"" << Num(size) << "\" height=\"" << Num(size)
         << "\" fill=\"none\" stroke=\"black\" stroke-width=\"" << Num(Pt(0.5)) << "\"/>\n";
    Text(x + size / 2, y + Pt(10), "closure at the point of beginning", 7, "middle");
    const double misclosure = survey_.Misclosure();
    const Point centre = {x + size / 2, y + size / 2 + Pt(2)};
    if (survey_.ClosesExactly()) {
        Text(centre.x, centre.y, "closes exactly", 8, "middle");
        return;
    }
    const double scale = RoundDown125(In(0.6) / misclosure);
    const Point closing = survey_.Closing();
    const Point first = survey_.entered.steps.front();
    const Point last = survey_.entered.steps.back();
    const double stub = In(0.35);
    // On the page, from the point of beginning: the end of the traverse,
    // the gap enlarged, and the far ends of the pieces of the first and the
    // last course; the figure that they make is centred in the box.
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
    Stub(end, {-last.x, -last.y}, stub, "course " + std::to_string(survey_.entered.steps.size()));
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
    const int places = MisclosurePlaces(misclosure);
    Text(x + size / 2, y + size - Pt(14),
         "closing " + DegreesMinutesSeconds(closing) + "  " + ShowPlaces(misclosure, places) + " ft", 7, "middle",
         "fill=\"" + std::string(kGap) + '"');
    Text(x + size / 2, y + size - Pt(5),
         "gap drawn at " + (scale >= 1 ? ShowWhole(scale) : Show(scale)) + " times its size", 7, "middle");
}

/// A short piece of a course as entered, from `from` on the page in the
/// direction of `step` on the ground, with the course's number at its far
/// end.
void DrawingPage::Stub(Point from, Point step, double length, const std::string& course)
{
    const double norm = std::hypot(step.x, step.y);
    if (norm == 0) {
        return;
    }
    const Point to = {from.x + step.x / norm * length, from.y - step.y / norm * length};
    svg_ << "<line x1=\"" << Num(from.x) << "\" y1=\"" << Num(from.y) << "\" x2=\"" << Num(to.x) << "\" y2=\""
         << Num(to.y) << "\" stroke=\"" << kEntered << "\" stroke-width=\"" << Num(Pt(0.7)) << "\" stroke-dasharray=\""
         << Num(Pt(4)) << ' ' << Num(Pt(2.5)) << "\"/>\n";
    // Beyond the end, by half the label's width along a level stub.
    const double half_width = Pt(7 * kCharacterWidth * static_cast<double>(course.size()) / 2);
    const double beyond = Pt(5) + std::fabs(step.x / norm) * half_width;
    Text(to.x + step.x / norm * beyond, to.y - step.y / norm * beyond + Pt(7 * 0.36), course, 7, "middle",
         "fill=\"" + std::string(kEntered) + '"');
}

}  // namespace parcel
