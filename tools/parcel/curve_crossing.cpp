// Arcs against segments and arcs: the points that the circle shares with the
// other line, kept where they lie on the arc.
#include "curve_crossing.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "curve.h"

namespace parcel {
namespace {

/// The share of the figures' size within which two lines are taken to
/// meet: the rounding of the walk, far below anything a survey measures.
constexpr double kRelative = 1e-12;

Point Minus(Point a, Point b)
{
    return {a.x - b.x, a.y - b.y};
}

double Dot(Point a, Point b)
{
    return a.x * b.x + a.y * b.y;
}

double Cross(Point a, Point b)
{
    return a.x * b.y - a.y * b.x;
}

double Norm(Point a)
{
    return std::hypot(a.x, a.y);
}

/// True when `p`, a point of the arc's circle, lies on the arc: the chord's
/// line cuts the circle in two arcs, one each side, and this one is on the
/// side of its middle; within `tolerance` of the line, p is one of its ends.
bool OnArc(const Arc& arc, Point p, double tolerance)
{
    const Point chord = Minus(arc.to, arc.from);
    const double length = Norm(chord);
    const double side = Cross(chord, Minus(p, arc.from)) / length;
    const double middle = Cross(chord, Minus(ArcMiddle(arc.from, arc.to, arc.curve), arc.from)) / length;
    return side * middle > 0 || std::fabs(side) <= tolerance;
}

/// Within this share of the figures' size of a corner that two courses
/// share, a point where they meet is that corner: where a line touches a
/// circle, rounding moves the point by the square root of the rounding.
constexpr double kCorner = 1e-7;

/// True when `p` is not the corner `shared`, if there is one.
bool Away(Point p, const std::optional<Point>& shared, double size)
{
    return !shared || Norm(Minus(p, *shared)) > kCorner * size;
}

}  // namespace

bool Meets(const Arc& arc, Point a, Point b, const std::optional<Point>& shared)
{
    const Point centre = ArcCentre(arc.from, arc.to, arc.curve);
    const double r = arc.curve.radius;
    const Point d = Minus(b, a);
    const Point f = Minus(a, centre);
    const double length = Norm(d);
    const double tolerance = kRelative * (r + length + Norm(f));
    // The centre's distance from the segment's line, and the half chord
    // that the line cuts from the circle about the foot of the centre.
    const double distance = Cross(d, f) / length;
    if (std::fabs(distance) > r + tolerance) {
        return false;
    }
    const double half = std::sqrt(std::max(0.0, (r - distance) * (r + distance))) / length;
    const double foot = -Dot(f, d) / (length * length);
    const double slack = tolerance / length;
    for (const double t : {foot - half, foot + half}) {
        const Point at = {a.x + d.x * t, a.y + d.y * t};
        if (t >= -slack && t <= 1 + slack && OnArc(arc, at, tolerance) && Away(at, shared, r + length)) {
            return true;
        }
    }
    return false;
}

bool Meets(const Arc& first, const Arc& second, const std::optional<Point>& shared)
{
    const Point c1 = ArcCentre(first.from, first.to, first.curve);
    const Point c2 = ArcCentre(second.from, second.to, second.curve);
    const double r1 = first.curve.radius;
    const double r2 = second.curve.radius;
    const Point between = Minus(c2, c1);
    const double d = Norm(between);
    const double tolerance = kRelative * (r1 + r2 + d + Norm(c1));
    if (d > r1 + r2 + tolerance || d < std::fabs(r1 - r2) - tolerance) {
        return false;
    }
    const double size = r1 + r2;
    if (d <= tolerance) {
        // One circle: the arcs meet where one holds an end of the other.
        const auto holds = [&](const Arc& arc, Point end) {
            return OnArc(arc, end, tolerance) && Away(end, shared, size);
        };
        return holds(first, second.from) || holds(first, second.to) || holds(second, first.from) ||
               holds(second, first.to);
    }
    // Along the line of centres to the common chord, then either way along it.
    const double along = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
    const double half = std::sqrt(std::max(0.0, r1 * r1 - along * along));
    const Point base = {c1.x + between.x * along / d, c1.y + between.y * along / d};
    const Point across = {-between.y / d, between.x / d};
    for (const double s : {-half, half}) {
        const Point p = {base.x + across.x * s, base.y + across.y * s};
        if (OnArc(first, p, tolerance) && OnArc(second, p, tolerance) && Away(p, shared, size)) {
            return true;
        }
    }
    return false;
}

std::vector<Crossing> WithArcs(const std::vector<Crossing>& chords, const std::vector<std::optional<Curve>>& curves,
                               const Traverse& traverse)
{
    std::vector<Crossing> crossings;
    for (const Crossing& pair : chords) {
        if (!curves[pair.first] && !curves[pair.second]) {
            crossings.push_back(pair);
        }
    }
    const std::size_t n = curves.size();
    const std::vector<Point>& p = traverse.corners;
    // The box of each course, an arc's round its arc, with a margin for the
    // rounding that Meets allows; only courses whose boxes overlap are
    // compared, in a sweep along east.
    std::vector<Point> low(n);
    std::vector<Point> high(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (curves[i]) {
            ArcBounds(p[i], p[i + 1], *curves[i], low[i], high[i]);
        } else {
            low[i] = {std::min(p[i].x, p[i + 1].x), std::min(p[i].y, p[i + 1].y)};
            high[i] = {std::max(p[i].x, p[i + 1].x), std::max(p[i].y, p[i + 1].y)};
        }
        const double margin =
            1e-9 * (high[i].x - low[i].x + high[i].y - low[i].y + (curves[i] ? curves[i]->radius : 0));
        low[i] = {low[i].x - margin, low[i].y - margin};
        high[i] = {high[i].x + margin, high[i].y + margin};
    }
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&low](std::size_t i, std::size_t j) { return low[i].x < low[j].x; });
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = order[k];
        for (std::size_t l = k + 1; l < n && low[order[l]].x <= high[i].x; ++l) {
            const std::size_t j = order[l];
            if ((!curves[i] && !curves[j]) || low[j].y > high[i].y || low[i].y > high[j].y) {
                continue;  // two straight courses are the chords' check's
            }
            const Crossing pair = {std::min(i, j), std::max(i, j)};
            // Courses that follow each other meet at their corner, which
            // does not count; an arc may still come back across the other.
            std::optional<Point> shared;
            if (pair.second == pair.first + 1) {
                shared = p[pair.second];
            } else if (pair.first == 0 && pair.second + 1 == n) {
                shared = p[0];
            }
            const std::size_t arc = curves[i] ? i : j;
            const std::size_t other = arc == i ? j : i;
            const Arc a = {p[arc], p[arc + 1], *curves[arc]};
            const bool meets = curves[other] ? Meets(a, Arc{p[other], p[other + 1], *curves[other]}, shared)
                                             : Meets(a, p[other], p[other + 1], shared);
            if (meets) {
                crossings.push_back(pair);
            }
        }
    }
    std::sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
    return crossings;
}

}  // namespace parcel
