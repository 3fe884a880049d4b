// Walking the courses, the compass rule and the areas.
#include "traverse.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <system_error>

#include "curve.h"
#include "curve_crossing.h"

namespace parcel {
namespace {

// Throws BadInput unless the caller's check held; `what` completes the message, as in "too large:
// the perimeter is beyond the range of a double".
void Require(bool finite, const char* what)
{
    if (!finite) {
        throw BadInput(std::string("too large: the ") + what + " is beyond the range of a double");
    }
}

bool Finite(const Traverse& traverse)
{
    for (const Point& p : traverse.corners) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            return false;
        }
    }
    return true;
}

/// Twice the signed area of the triangle a, b, c: positive when c is to
/// the left of a to b.
double Turn(Point a, Point b, Point c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

double Distance(Point a, Point b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

/// The distance from `p` to the nearest point of `s`.
double Distance(Point p, Segment s)
{
    const double dx = s.to.x - s.from.x;
    const double dy = s.to.y - s.from.y;
    const double length2 = dx * dx + dy * dy;
    const double t = length2 > 0 ? ((p.x - s.from.x) * dx + (p.y - s.from.y) * dy) / length2 : 0;
    if (!(t > 0)) {
        return Distance(p, s.from);
    }
    if (!(t < 1)) {
        return Distance(p, s.to);
    }
    return Distance(p, Point{s.from.x + t * dx, s.from.y + t * dy});
}

/// How `a` and `b` meet, and where: for a touch or an overlap, the first
/// end of either course that lies within the tolerance of the other.
std::optional<ContactKind> MeetAt(Segment a, Segment b, bool adjacent, double tolerance, Point& place)
{
    if (adjacent) {
        // a ends where b begins: only a far end lying along the other
        // course, away from the corner, is a course running back.
        if (Distance(b.to, a) <= tolerance && Distance(b.to, b.from) > tolerance) {
            place = b.to;
            return ContactKind::kOverlap;
        }
        if (Distance(a.from, b) <= tolerance && Distance(a.from, a.to) > tolerance) {
            place = a.from;
            return ContactKind::kOverlap;
        }
        return std::nullopt;
    }
    // Two courses that do not cross are nearest at an end of one of them.
    const Point ends[] = {a.from, a.to, b.from, b.to};
    std::vector<Point> near;
    for (int k = 0; k < 4; ++k) {
        if (Distance(ends[k], k < 2 ? b : a) <= tolerance) {
            near.push_back(ends[k]);
        }
    }
    if (!near.empty()) {
        place = near[0];
        for (const Point p : near) {
            if (Distance(p, near[0]) > tolerance) {
                return ContactKind::kOverlap;  // near each other at two places apart: along a line
            }
        }
        return ContactKind::kTouch;
    }
    const auto opposite = [](double s, double t) { return (s < 0 && t > 0) || (s > 0 && t < 0); };
    if (opposite(Turn(a.from, a.to, b.from), Turn(a.from, a.to, b.to)) &&
        opposite(Turn(b.from, b.to, a.from), Turn(b.from, b.to, a.to))) {
        return ContactKind::kCross;
    }
    return std::nullopt;
}

/// Where the lines through two courses that cross meet.
Point Crossing(Segment a, Segment b)
{
    const double across = Turn(b.from, b.to, a.from);
    const double t = across / (across - Turn(b.from, b.to, a.to));
    return {a.from.x + t * (a.to.x - a.from.x), a.from.y + t * (a.to.y - a.from.y)};
}

/// A course in the sweep: its west end (the south one of a course due
/// north or south) and its east end.
struct SweepCourse {
    Point west;
    Point east;
    double before = 0;  ///< how far west of its west end it is in the sweep
    double after = 0;   ///< how far east of its east end
};

/// True when `a` comes before `b` west to east, the south first at one x.
bool Before(Point a, Point b)
{
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}

/// Where course `e` is, north or south of the point (x, y), along the line
/// x: -1 when the point is to the south, 1 to the north, 0 on it. Within
/// the tolerance beyond its ends a course is taken to run on level from
/// them, so that courses whose ends are near each other east and west are
/// in the sweep together; a course due north or south spans its ends at
/// its x.
int Side(const SweepCourse& e, double x, double y)
{
    if (x <= e.west.x || x >= e.east.x) {
        double low = e.west.y;
        double high = e.west.y;
        if (x >= e.east.x && x > e.west.x) {
            low = high = e.east.y;
        } else if (!(x < e.east.x)) {
            high = e.east.y;  // due north or south, at its x
        }
        return y < low ? -1 : (y > high ? 1 : 0);
    }
    const double turn = Turn(e.west, e.east, {x, y});
    return turn < 0 ? -1 : (turn > 0 ? 1 : 0);
}

/// The sweep line: the courses it crosses, in a treap (a binary tree kept
/// balanced by random priorities) for finding where a course goes, and
/// linked in order for its neighbours.
class SweepLine {
public:
    explicit SweepLine(std::size_t n) : nodes_(n) {}

    /// Puts `id` where `south_of(id, other)` says, among the courses in the
    /// line; returns the number of comparisons made.
    template <class SouthOf>
    std::size_t Insert(std::size_t id, SouthOf south_of)
    {
        Node& node = nodes_[id];
        node = Node{};
        node.priority = random_();
        std::size_t comparisons = 0;
        if (root_ == kNone) {
            root_ = id;
            return 0;
        }
        std::size_t v = root_;
        for (;;) {
            ++comparisons;
            const bool south = south_of(id, v);
            std::size_t& child = south ? nodes_[v].left : nodes_[v].right;
            if (child == kNone) {
                child = id;
                node.parent = v;
                // A new leaf's neighbours in order are v and v's old neighbour.
                node.previous = south ? nodes_[v].previous : v;
                node.next = south ? v : nodes_[v].next;
                if (node.previous != kNone) {
                    nodes_[node.previous].next = id;
                }
                if (node.next != kNone) {
                    nodes_[node.next].previous = id;
                }
                break;
            }
            v = child;
        }
        while (node.parent != kNone && nodes_[node.parent].priority < node.priority) {
            RotateUp(id);
        }
        return comparisons;
    }

    void Remove(std::size_t id)
    {
        Node& node = nodes_[id];
        while (node.left != kNone && node.right != kNone) {
            RotateUp(nodes_[node.left].priority > nodes_[node.right].priority ? node.left : node.right);
        }
        const std::size_t child = node.left != kNone ? node.left : node.right;
        if (child != kNone) {
            nodes_[child].parent = node.parent;
        }
        Replace(node.parent, id, child);
        if (node.previous != kNone) {
            nodes_[node.previous].next = node.next;
        }
        if (node.next != kNone) {
            nodes_[node.next].previous = node.previous;
        }
    }

    std::size_t Previous(std::size_t id) const { return nodes_[id].previous; }
    std::size_t Next(std::size_t id) const { return nodes_[id].next; }

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

private:
    struct Node {
        std::size_t left = kNone;
        std::size_t right = kNone;
        std::size_t parent = kNone;
        std::size_t previous = kNone;
        std::size_t next = kNone;
        std::uint32_t priority = 0;
    };

    /// In `parent` (the root where none), `child` takes the place of `old`.
    void Replace(std::size_t parent, std::size_t old, std::size_t child)
    {
        if (parent == kNone) {
            root_ = child;
        } else if (nodes_[parent].left == old) {
            nodes_[parent].left = child;
        } else {
            nodes_[parent].right = child;
        }
    }

    /// `x` takes its parent's place, the parent becoming its child.
    void RotateUp(std::size_t x)
    {
        Node& n = nodes_[x];
        const std::size_t p = n.parent;
        Node& up = nodes_[p];
        const std::size_t grand = up.parent;
        if (up.left == x) {
            up.left = n.right;
            if (n.right != kNone) {
                nodes_[n.right].parent = p;
            }
            n.right = p;
        } else {
            up.right = n.left;
            if (n.left != kNone) {
                nodes_[n.left].parent = p;
            }
            n.left = p;
        }
        up.parent = x;
        n.parent = grand;
        Replace(grand, p, x);
    }

    std::vector<Node> nodes_;
    std::size_t root_ = kNone;
    std::mt19937 random_{20270102};  // a fixed seed: the same steps every run
};

}  // namespace

double ContactTolerance(double perimeter)
{
    constexpr double kFeet = 0.005;
    constexpr double kShare = 1e-4;
    constexpr double kRounding = 1e-12;
    return std::max(std::min(kFeet, perimeter * kShare), perimeter * kRounding);
}

std::optional<ContactKind> Meet(Segment a, Segment b, bool adjacent, double tolerance)
{
    Point place;
    return MeetAt(a, b, adjacent, tolerance, place);
}

std::optional<Contact> FirstContact(const Traverse& traverse, double tolerance, SweepCount* count)
{
    SweepCount counted;
    SweepCount& c = count != nullptr ? *count : counted;
    const std::vector<Point>& p = traverse.corners;
    const std::size_t n = traverse.steps.size();
    const auto segment = [&p](std::size_t i) { return Segment{p[i], p[i + 1]}; };
    // The length walked to each corner: courses with nothing between them
    // but courses shorter than the tolerance, all told, follow one another
    // and meet at their corner as courses side by side do.
    std::vector<double> walked(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        walked[i + 1] = walked[i] + std::hypot(traverse.steps[i].x, traverse.steps[i].y);
    }
    // The pair's way of meeting and where, with the earlier of two courses
    // that follow one another first (the last before the first).
    const auto meet = [&](std::size_t i, std::size_t j, Point& place) -> std::optional<ContactKind> {
        if (i > j) {
            std::swap(i, j);
        }
        if (walked[j] - walked[i + 1] <= tolerance) {
            return MeetAt(segment(i), segment(j), true, tolerance, place);
        }
        if (walked[n] - walked[j + 1] + walked[i] <= tolerance) {
            return MeetAt(segment(j), segment(i), true, tolerance, place);
        }
        return MeetAt(segment(i), segment(j), false, tolerance, place);
    };
    std::vector<SweepCourse> courses(n);
    // Each course enters the sweep at its west end and leaves at its east
    // end (entering, event 2 i; leaving, 2 i + 1). Where the walk turns
    // back east or west, at a corner that is the west end of both its
    // courses or the east end of both (and at a point of beginning that the
    // last course misses), they reach the tolerance beyond it, on the level,
    // so that courses near the corner east or west are in the sweep with
    // them. Through any other corner the walk goes on east or west, one
    // course taking the place of the other, and the two never cross there.
    std::vector<std::size_t> events(2 * n);
    const bool closed = p[n].x == p[0].x && p[n].y == p[0].y;
    for (std::size_t i = 0; i < n; ++i) {
        const bool forward = !Before(p[i + 1], p[i]);  // corner i its west end
        SweepCourse& course = courses[i];
        course = forward ? SweepCourse{p[i], p[i + 1]} : SweepCourse{p[i + 1], p[i]};
        // Corner i is the course before's east end where that course comes
        // to it from the west; corner i + 1 the next one's west end where
        // it leaves it eastwards. The last and the first meet only if the
        // last ends on the point of beginning.
        const std::size_t before = i > 0 ? i - 1 : n - 1;
        const std::size_t after = i + 1 < n ? i + 1 : 0;
        const bool from_west = !Before(p[i], p[before]);
        const bool to_east = !Before(p[after + 1], p[i + 1]);
        const bool through_start = (i > 0 || closed) && forward == from_west;
        const bool through_end = (i + 1 < n || closed) && forward == to_east;
        (forward ? course.before : course.after) = through_start ? 0 : tolerance;
        (forward ? course.after : course.before) = through_end ? 0 : tolerance;
        events[2 * i] = 2 * i;
        events[2 * i + 1] = 2 * i + 1;
    }
    const auto at = [&courses](std::size_t event) {
        const SweepCourse& course = courses[event / 2];
        return event % 2 == 0 ? course.west.x - course.before : course.east.x + course.after;
    };
    std::sort(events.begin(), events.end(), [&at, &courses](std::size_t e, std::size_t f) {
        const double x = at(e);
        const double y = at(f);
        if (x != y) {
            return x < y;
        }
        if (e % 2 != f % 2) {
            return e % 2 == 0;  // entering first: courses that meet just there are in the line together
        }
        // At one x, from south to north, as a course due north or south is
        // walked: its south end enters before its north end leaves.
        const double ey = e % 2 == 0 ? courses[e / 2].west.y : courses[e / 2].east.y;
        const double fy = f % 2 == 0 ? courses[f / 2].west.y : courses[f / 2].east.y;
        return ey != fy ? ey < fy : e < f;
    });
    c.places = walked.size() + courses.size() + events.size() + n;
    SweepLine line(n);
    std::optional<Contact> found;
    Point place;
    const auto test = [&](std::size_t i, std::size_t j) {
        if (found || i == SweepLine::kNone || j == SweepLine::kNone) {
            return;
        }
        ++c.pairs;
        if (const std::optional<ContactKind> kind = meet(i, j, place)) {
            found = Contact{*kind, std::min(i, j), std::max(i, j)};
        }
    };
    // A course entering at x goes south of another where its west end is
    // south of it there; level with it, where it turns south of it from
    // there (courses that share a corner), then by number.
    const auto south_of = [&courses](std::size_t i, std::size_t j) {
        const SweepCourse& a = courses[i];
        const SweepCourse& b = courses[j];
        const int side = Side(b, a.west.x - a.before, a.west.y);
        if (side != 0) {
            return side < 0;
        }
        const double turn = Turn(b.west, b.east, a.east);
        return turn != 0 ? turn < 0 : i < j;
    };
    std::size_t active = 0;
    for (const std::size_t event : events) {
        if (found) {
            break;
        }
        ++c.events;
        const std::size_t i = event / 2;
        if (event % 2 == 0) {
            c.comparisons += line.Insert(i, south_of);
            c.most_active = std::max(c.most_active, ++active);
            test(i, line.Previous(i));
            test(i, line.Next(i));
        } else {
            const std::size_t below = line.Previous(i);
            const std::size_t above = line.Next(i);
            line.Remove(i);
            --active;
            test(below, above);
        }
    }
    if (!found) {
        return found;
    }
    // Several pairs meet at one place (the courses on either side of a
    // corner that touches, the two legs of a corner across a course): the
    // lowest numbered of the pairs beside the one found that meet there as
    // it does, a course running along another before one touching it.
    const Point spot =
        found->kind == ContactKind::kCross ? Crossing(segment(found->first), segment(found->second)) : place;
    const auto rank = [](ContactKind kind) { return kind == ContactKind::kOverlap ? 0 : 1; };
    Contact best = *found;
    for (const std::size_t i : {found->first + n - 1, found->first + n, found->first + n + 1}) {
        for (const std::size_t j : {found->second + n - 1, found->second + n, found->second + n + 1}) {
            const std::size_t a = std::min(i % n, j % n);
            const std::size_t b = std::max(i % n, j % n);
            Point where;
            const std::optional<ContactKind> kind = a == b ? std::nullopt : meet(a, b, where);
            if (!kind ||
                (*kind != found->kind && !(*kind == ContactKind::kOverlap && found->kind == ContactKind::kTouch)) ||
                Distance(spot, segment(a)) > 2 * tolerance || Distance(spot, segment(b)) > 2 * tolerance) {
                continue;
            }
            if (rank(*kind) < rank(best.kind) ||
                (rank(*kind) == rank(best.kind) && (a < best.first || (a == best.first && b < best.second)))) {
                best = {*kind, a, b};
            }
        }
    }
    return best;
}

std::vector<double> Transpositions(double feet)
{
    std::array<char, 40> text{};
    const auto [stop, error] = std::to_chars(text.data(), text.data() + text.size(), feet, std::chars_format::fixed);
    std::vector<double> swapped;
    if (error != std::errc()) {
        return swapped;
    }
    const std::string digits(text.data(), stop);
    for (std::size_t k = 0; k + 1 < digits.size(); ++k) {
        const auto digit = [](char ch) { return ch >= '0' && ch <= '9'; };
        // Swapped into the lead, a zero makes a number that nobody writes
        // (038.06, 05.12): not a slip of the fingers.
        if (!digit(digits[k]) || !digit(digits[k + 1]) || digits[k] == digits[k + 1] || (k == 0 && digits[1] == '0')) {
            continue;
        }
        std::string other = digits;
        std::swap(other[k], other[k + 1]);
        double value = 0;
        const auto [end, failed] = std::from_chars(other.data(), other.data() + other.size(), value);
        if (failed == std::errc() && end == other.data() + other.size() && value > 0) {
            swapped.push_back(value);
        }
    }
    return swapped;
}

void Traverse::Add(Point step)
{
    steps.push_back(step);
    corners.push_back({corners.back().x + step.x, corners.back().y + step.y});
}

// The modulo joins the last corner back to the first, so the start must not be repeated. The unit
// square from (0,0) counter-clockwise sums 0 + 1 + 1 + 0 = 2. No corners give 0.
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

double Survey::Misclosure() const
{
    return std::hypot(Closing().x, Closing().y);
}

bool Survey::ClosesExactly() const
{
    return !(Misclosure() * kExactRatio > perimeter);
}

double Survey::Ratio() const
{
    return ClosesExactly() ? std::numeric_limits<double>::infinity() : perimeter / Misclosure();
}

std::vector<Blunder> Survey::LikeliestBlunders(const std::vector<Course>& courses, double least_ratio) const
{
    const Point end = entered.corners.back();
    struct Fit {
        Blunder blunder;
        double left;  ///< the misclosure that the fit itself leaves
    };
    std::vector<Fit> fits;
    for (std::size_t i = 0; i < entered.steps.size(); ++i) {
        const Point step = entered.steps[i];
        const double length = std::hypot(step.x, step.y);
        if (!(length > 0)) {
            continue;
        }
        const Point unit = {step.x / length, step.y / length};
        const double feet = courses[i].feet;
        // The length alone: the misclosure's part along the course is
        // taken off it; its part across the course is left.
        const double along = end.x * unit.x + end.y * unit.y;
        const double fitted = feet - along;
        if (fitted > 0) {
            const double left = std::hypot(end.x - along * unit.x, end.y - along * unit.y);
            Blunder b{i,      BlunderKind::kLength,      {unit.x * fitted, unit.y * fitted},
                      fitted, perimeter - feet + fitted, left,
                      false};
            for (const double typed : least_ratio > 0 ? Transpositions(feet) : std::vector<double>{}) {
                const double change = typed - feet;
                const double gap = std::hypot(end.x + change * unit.x, end.y + change * unit.y);
                const double around = perimeter + change;
                if (!(gap * least_ratio > around) && (!b.transposed || gap < b.misclosure)) {
                    b = {i, BlunderKind::kLength, {unit.x * typed, unit.y * typed}, typed, around, gap, true};
                }
            }
            fits.push_back({b, left});
        }
        // A tangent curve's arc alone: its end moves along its circle. A
        // tangent curve after it would turn with it, and is left to its own
        // fits.
        const std::optional<Curve>& curve = courses[i].curve;
        const bool chained = i + 1 < courses.size() && courses[i + 1].curve && courses[i + 1].curve->tangent;
        if (curve && curve->tangent && !chained) {
            const Point from = entered.corners[i];
            const Point to = entered.corners[i + 1];
            double left = 0;
            const std::optional<Curve> fitted = ArcFitted(from, to, *curve, {to.x - end.x, to.y - end.y}, left);
            if (fitted) {
                const double heading = courses[i].direction + (curve->right ? 1 : -1) * curve->delta / 2;
                const Point chord = ChordOf(*fitted, heading);
                fits.push_back({{i, BlunderKind::kArc, chord, std::hypot(chord.x, chord.y),
                                 perimeter - ArcLength(*curve) + ArcLength(*fitted), left, false, ArcLength(*fitted)},
                                left});
            }
        }
        // The bearing alone: the course turned about its start, its end on a
        // circle of its length, is nearest the point that the other courses
        // leave to be reached, straight towards it.
        const Point rest = {end.x - step.x, end.y - step.y};
        const double reach = std::hypot(rest.x, rest.y);
        if (reach > 0) {
            const double left = std::fabs(reach - length);
            fits.push_back({{i,
                             BlunderKind::kBearing,
                             {-rest.x / reach * length, -rest.y / reach * length},
                             length,
                             perimeter,
                             left,
                             false},
                            left});
        }
    }
    double least = std::numeric_limits<double>::infinity();
    for (const Fit& fit : fits) {
        least = std::min(least, fit.left);
    }
    // Fits within the rounding of the figures of one another explain the
    // misclosure as well as each other.
    const double rounding = perimeter * 1e-9;
    std::vector<Blunder> likeliest;
    for (const Fit& fit : fits) {
        if (!(fit.left > least + rounding)) {
            likeliest.push_back(fit.blunder);
        }
    }
    return likeliest;
}

Traverse Walk(const std::vector<Course>& courses)
{
    Traverse walk;
    for (const Course& c : courses) {
        walk.Add({c.feet * std::cos(c.direction), c.feet * std::sin(c.direction)});
    }
    return walk;
}

Traverse CompassRule(const std::vector<Course>& courses, const Traverse& entered, double perimeter)
{
    const Point closing = {-entered.corners.back().x, -entered.corners.back().y};
    Traverse adjusted;
    for (std::size_t i = 0; i < courses.size(); ++i) {
        // The share first, so that a large misclosure cannot overflow.
        const double share = Along(courses[i]) / perimeter;
        const Point step = entered.steps[i];
        adjusted.Add({step.x + closing.x * share, step.y + closing.y * share});
    }
    // The sums close to rounding; the rule closes them exactly.
    adjusted.corners.back() = {};
    return adjusted;
}

Survey Measure(const std::vector<Course>& courses)
{
    Survey survey;
    for (const Course& c : courses) {
        survey.perimeter += Along(c);
    }
    Require(std::isfinite(survey.perimeter), "perimeter");
    survey.entered = Walk(courses);
    Require(Finite(survey.entered) && std::isfinite(survey.Misclosure()), "walk of the courses");
    survey.area = std::fabs(TwiceSignedArea(survey.entered.Outline()) + TwiceSegmentAreas(CurvesOf(courses))) / 2;
    Require(std::isfinite(survey.area), "area");
    survey.adjusted = CompassRule(courses, survey.entered, survey.perimeter);
    Require(Finite(survey.adjusted), "adjusted traverse");
    survey.adjusted_curves = AdjustedCurves(courses, survey.adjusted.steps);
    survey.adjusted_area =
        std::fabs(TwiceSignedArea(survey.adjusted.Outline()) + TwiceSegmentAreas(survey.adjusted_curves)) / 2;
    Require(std::isfinite(survey.adjusted_area), "adjusted area");
    survey.tolerance = ContactTolerance(survey.perimeter);
    const std::vector<std::optional<Curve>> curves = CurvesOf(courses);
    const bool any_curve =
        std::any_of(curves.begin(), curves.end(), [](const std::optional<Curve>& c) { return c.has_value(); });
    survey.contact = any_curve ? ContactWithArcs(curves, survey.entered, survey.tolerance)
                               : FirstContact(survey.entered, survey.tolerance);
    return survey;
}

}  // namespace parcel
