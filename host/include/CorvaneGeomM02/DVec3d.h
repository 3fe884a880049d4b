// The vector type of the host framework's geometry library, as far as
// BuildingShared uses it.
#pragma once

namespace CorvaneM0200 {

/// Three doubles, x, y and z, copied freely.
struct DVec3d {
    double x;
    double y;
    double z;

    /// A vector with the given components.
    static DVec3d From(double x, double y, double z);

    /// The signed angle in radians in the XY plane from this vector to
    /// `other`, positive counter-clockwise (from +X towards +Y), in [-pi, pi]:
    /// atan2 of the z component of the cross product and the dot product of
    /// the XY parts. Called on (1, 0, 0) it is atan2(other.y, other.x) for
    /// every finite `other` whose components are not zero.
    double AngleToXY(const DVec3d& other) const;
};

}  // namespace CorvaneM0200
