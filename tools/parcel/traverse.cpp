// Walking the courses, the compass rule and the areas.
#include "traverse.h"

#include <cmath>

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

}  // namespace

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
        const double share = courses[i].feet / perimeter;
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
        survey.perimeter += c.feet;
    }
    Require(std::isfinite(survey.perimeter), "perimeter");
    survey.entered = Walk(courses);
    Require(Finite(survey.entered) && std::isfinite(survey.Misclosure()), "walk of the courses");
    survey.area = std::fabs(TwiceSignedArea(survey.entered.Outline())) / 2;
    Require(std::isfinite(survey.area), "area");
    survey.adjusted = CompassRule(courses, survey.entered, survey.perimeter);
    Require(Finite(survey.adjusted), "adjusted traverse");
    survey.adjusted_area = std::fabs(TwiceSignedArea(survey.adjusted.Outline())) / 2;
    Require(std::isfinite(survey.adjusted_area), "adjusted area");
    return survey;
}

}  // namespace parcel
