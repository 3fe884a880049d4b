#include <CorvaneGeomM02/DVec3d.h>

#include <cmath>
#include <initializer_list>

namespace CorvaneM0200 {

DVec3d DVec3d::From(double x, double y, double z)
{
    return DVec3d{x, y, z};
}

double DVec3d::AngleToXY(const DVec3d& other) const
{
    const double cross = x * other.y - y * other.x;
    const double dot = x * other.x + y * other.y;
    // A NaN component is returned as it is (the first of other.x, other.y,
    // x and y), not through the arithmetic: docs/platforms.md, "NaN sign".
    for (const double component : {other.x, other.y, x, y}) {
        if (std::isnan(component)) {
            return component;
        }
    }
    return std::atan2(cross, dot);
}

}  // namespace CorvaneM0200
