// Arcs against segments and arcs: the ends of each against the other, the
// points that the circle shares with the other line, kept where they lie on
// the arc, and the nearest approach of lines that do not meet.
#include "curve_crossing.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "curve.h"

namespace parcel {
namespace {

/// The share of the figures' size within which a point is taken to lie on
/// a line while the points where lines meet are found: the rounding of the
/// walk, far below the contact tolerance.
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

double Between(Point a, Point b)
{
    return Norm(Minus(a, b));
}

/// The distance from `p` to the nearest point of `s`.
double Distance(Point p, Segment s)
{
    const Point d = Minus(s.to, s.from);
    const double length2 = Dot(d, d);
    const double t = length2 > 0 ? Dot(Minus(p, s.from), d) / length2 : 0;
    if (!(t > 0)) {
        return Between(p, s.from);
    }
    if (!(t < 1)) {
        return Between(p, s.to);
    }
    return Between(p, {s.from.x + t * d.x, s.from.y + t * d.y});
}

/// True when `p`, a point of the arc's circle, lies on the arc: the chord's
/// line cuts the circle in two arcs, one each side, and this one is on the
/// side of its middle; within `slack` of the line, p is one of its ends.
bool OnArc(const Arc& arc, Point p, double slack)
{
    const Point chord = Minus(arc.to, arc.from);
    const double length = Norm(chord);
    const double side = Cross(chord, Minus(p, arc.from)) / length;
    const double middle = Cross(chord, Minus(ArcMiddle(arc.from, arc.to, arc.curve), arc.from)) / length;
    return side * middle > 0 || std::fabs(side) <= slack;
}

/// True when `p` is away from the corner `shared` by more than `tolerance`,
/// or there is none.
bool Away(Point p, const std::optional<Point>& shared, double tolerance)
{
    return !shared || Between(p, *shared) > tolerance;
}

/// What an end of each near the other says: a touch, or nothing.
template <typename Near>
bool EndsNear(const Point (&ends)[4], Near near, const std::optional<Point>& shared, double tolerance)
{
    for (int k = 0; k < 4; ++k) {
        if (Away(ends[k], shared, tolerance) && near(k, ends[k])) {
            return true;
        }
    }
    return false;
}

}  // namespace

double Distance(Point p, const Arc& arc)
{
    const Point centre = ArcCentre(arc.from, arc.to, arc.curve);
    const double r = arc.curve.radius;
    const Point out = Minus(p, centre);
    const double from_centre = Norm(out);
    if (from_centre > 0) {
        const Point nearest = {centre.x + out.x / from_centre * r, centre.y + out.y / from_centre * r};
        if (OnArc(arc, nearest, kRelative * r)) {
            return std::fabs(from_centre - r);
        }
    }
    return std::min(Between(p, arc.from), Between(p, arc.to));
}

std::optional<ContactKind> MeetArc(const Arc& arc, Segment segment, const std::optional<Point>& shared,
                                   double tolerance)
{
    const Point ends[] = {arc.from, arc.to, segment.from, segment.to};
    const auto near = [&](int k, Point end) {
        return k < 2 ? Distance(end, segment) <= tolerance : Distance(end, arc) <= tolerance;
    };
    if (EndsNear(ends, near, shared, tolerance)) {
        return ContactKind::kTouch;
    }
    const Point centre = ArcCentre(arc.from, arc.to, arc.curve);
    const double r = arc.curve.radius;
    const Point d = Minus(segment.to, segment.from);
    const Point f = Minus(segment.from, centre);
    const double length = Norm(d);
    const double slack = kRelative * (r + length + Norm(f));
    // The centre's distance from the segment's line, and the half chord that
    // the line cuts from the circle about the foot of the centre.
    const double across = Cross(d, f) / length;
    const double foot = -Dot(f, d) / (length * length);
    const bool tangent = std::fabs(std::fabs(across) - r) <= tolerance;
    if (std::fabs(across) <= r + slack) {
        const double half = std::sqrt(std::max(0.0, (r - across) * (r + across))) / length;
        for (const double t : {foot - half, foot + half}) {
            const Point at = {segment.from.x + d.x * t, segment.from.y + d.y * t};
            if (t >= 0 && t <= 1 && OnArc(arc, at, slack) && Away(at, shared, tolerance)) {
                return tangent ? ContactKind::kTouch : ContactKind::kCross;
            }
        }
    }
    // A near miss: the line passes outside the circle, nearest it at the
    // foot of the centre.
    if (tangent && foot > 0 && foot < 1) {
        const Point at = {segment.from.x + d.x * foot, segment.from.y + d.y * foot};
        const Point out = Minus(at, centre);
        const double from_centre = Norm(out);
        const Point on = {centre.x + out.x / from_centre * r, centre.y + out.y / from_centre * r};
        if (from_centre > 0 && OnArc(arc, on, slack) && Away(at, shared, tolerance)) {
            return ContactKind::kTouch;
        }
    }
    return std::nullopt;
}

std::optional<ContactKind> MeetArcs(const Arc& first, const Arc& second, const std::optional<Point>& shared,
                                    double tolerance)
{
    const Point c1 = ArcCentre(first.from, first.to, first.curve);
    const Point c2 = ArcCentre(second.from, second.to, second.curve);
    const double r1 = first.curve.radius;
    const double r2 = second.curve.radius;
    const Point between = Minus(c2, c1);
    const double d = Norm(between);
    const Point ends[] = {first.from, first.to, second.from, second.to};
    const auto near = [&](int k, Point end) { return Distance(end, k < 2 ? second : first) <= tolerance; };
    if (EndsNear(ends, near, shared, tolerance)) {
        // Along one circle, an end on the other arc is the two running
        // along each other.
        return d <= tolerance && std::fabs(r1 - r2) <= tolerance ? ContactKind::kOverlap : ContactKind::kTouch;
    }
    const double slack = kRelative * (r1 + r2 + d + Norm(c1));
    if (d <= slack || d > r1 + r2 + tolerance || d < std::fabs(r1 - r2) - tolerance) {
        return std::nullopt;
    }
    const bool tangent = std::fabs(d - (r1 + r2)) <= tolerance || std::fabs(d - std::fabs(r1 - r2)) <= tolerance;
    // Along the line of centres to the common chord, then either way along
    // it; circles a little apart are nearest on the line of centres.
    const double along = std::clamp((r1 * r1 - r2 * r2 + d * d) / (2 * d), -r1, r1);
    const double half = std::sqrt(std::max(0.0, (r1 - along) * (r1 + along)));
    const Point base = {c1.x + between.x * along / d, c1.y + between.y * along / d};
    const Point across = {-between.y / d, between.x / d};
    for (const double s : {-half, half}) {
        const Point p = {base.x + across.x * s, base.y + across.y * s};
        // The point of the second circle nearest p, for circles apart.
        const Point out = Minus(p, c2);
        const double from_centre = Norm(out);
        const Point q = from_centre > 0 ? Point{c2.x + out.x / from_centre * r2, c2.y + out.y / from_centre * r2} : p;
        if (OnArc(first, p, slack) && OnArc(second, q, slack) && Between(p, q) <= tolerance &&
            Away(p, shared, tolerance)) {
            return tangent ? ContactKind::kTouch : ContactKind::kCross;
        }
    }
    return std::nullopt;
}

std::optional<Contact> ContactWithArcs(const std::vector<std::optional<Curve>>& curves, const Traverse& traverse,
                                       double tolerance)
{
    const std::vector<Point>& p = traverse.corners;
    const std::size_t n = curves.size();
    std::vector<Point> low(n);
    std::vector<Point> high(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (curves[i]) {
            ArcBounds(p[i], p[i + 1], *curves[i], low[i], high[i]);
        } else {
            low[i] = {std::min(p[i].x, p[i + 1].x), std::min(p[i].y, p[i + 1].y)};
            high[i] = {std::max(p[i].x, p[i + 1].x), std::max(p[i].y, p[i + 1].y)};
        }
        low[i] = {low[i].x - tolerance, low[i].y - tolerance};
        high[i] = {high[i].x + tolerance, high[i].y + tolerance};
    }
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&low](std::size_t i, std::size_t j) { return low[i].x < low[j].x; });
    std::optional<Contact> first;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = order[k];
        for (std::size_t l = k + 1; l < n && low[order[l]].x <= high[i].x; ++l) {
            const std::size_t j = order[l];
            if (low[j].y > high[i].y || low[i].y > high[j].y) {
                continue;
            }
            const std::size_t a = std::min(i, j);
            const std::size_t b = std::max(i, j);
            if (first && (first->first < a || (first->first == a && first->second < b))) {
                continue;  // a lower pair already meets
            }
            // Courses that follow each other share a corner; the last and
            // the first share the point of beginning.
            std::optional<Point> shared;
            std::size_t before = a;
            std::size_t after = b;
            if (b == a + 1) {
                shared = p[b];
            } else if (a == 0 && b + 1 == n) {
                shared = p[0];
                before = b;
                after = a;
            }
            std::optional<ContactKind> kind;
            const Segment s_before = {p[before], p[before + 1]};
            const Segment s_after = {p[after], p[after + 1]};
            if (curves[a] && curves[b]) {
                kind = MeetArcs({p[a], p[a + 1], *curves[a]}, {p[b], p[b + 1], *curves[b]}, shared, tolerance);
            } else if (curves[a]) {
                kind = MeetArc({p[a], p[a + 1], *curves[a]}, {p[b], p[b + 1]}, shared, tolerance);
            } else if (curves[b]) {
                kind = MeetArc({p[b], p[b + 1], *curves[b]}, {p[a], p[a + 1]}, shared, tolerance);
            } else {
                kind = Meet(s_before, s_after, shared.has_value(), tolerance);
            }
            if (kind) {
                first = Contact{*kind, a, b};
            }
        }
    }
    return first;
}

}  // namespace parcel
