// Walking the courses, the compass rule and the areas.
#include "traverse.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "curve.h"
#include "curve_crossing.h"

namespace parcel {
namespace {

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

bool Cross(Point a, Point b, Point c, Point d)
{
    const auto opposite = [](double s, double t) { return (s < 0 && t > 0) || (s > 0 && t < 0); };
    return opposite(Turn(a, b, c), Turn(a, b, d)) && opposite(Turn(c, d, a), Turn(c, d, b));
}

}  // namespace

std::vector<Crossing> Crossings(const Traverse& traverse)
{
    const std::vector<Point>& p = traverse.corners;
    const std::size_t n = traverse.steps.size();
    const auto west = [&p](std::size_t i) { return std::min(p[i].x, p[i + 1].x); };
    const auto east = [&p](std::size_t i) { return std::max(p[i].x, p[i + 1].x); };
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&west](std::size_t i, std::size_t j) { return west(i) < west(j); });
    std::vector<Crossing> crossings;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = order[k];
        for (std::size_t l = k + 1; l < n && west(order[l]) <= east(i); ++l) {
            const std::size_t j = order[l];
            const Crossing pair = {std::min(i, j), std::max(i, j)};
            const bool meet = pair.second == pair.first + 1 || (pair.first == 0 && pair.second + 1 == n);
            if (!meet && Cross(p[i], p[i + 1], p[j], p[j + 1])) {
                crossings.push_back(pair);
            }
        }
    }
    std::sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
    return crossings;
}

void Traverse::Add(Point step)
{
    steps.push_back(step);
    corners.push_back({corners.back().x + step.x, corners.back().y + step.y});
}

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

std::size_t Survey::LikeliestBlunder() const
{
    const Point end = entered.corners.back();
    std::size_t likeliest = 0;
    double nearest = -1;
    for (std::size_t i = 0; i < entered.steps.size(); ++i) {
        const Point step = entered.steps[i];
        const double along = std::fabs(step.x * end.x + step.y * end.y) / std::hypot(step.x, step.y);
        if (along > nearest) {
            nearest = along;
            likeliest = i;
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
    survey.crossings = WithArcs(Crossings(survey.entered), CurvesOf(courses), survey.entered);
    return survey;
}

}  // namespace parcel
