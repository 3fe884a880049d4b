// A host geometry whose AngleToXY hands back the angle that a test puts in
// the z component, so that the bearing writer can be given direction angles
// in any range, not only atan2's. On ELF systems the test program defines it
// and the dynamic linker binds the library's call to the program's
// definition; on Windows it is a DLL of the host's name that the loader finds
// beside the test program before the real one.
#include <CorvaneGeomM02/DVec3d.h>

namespace CorvaneM0200 {

DVec3d DVec3d::From(double x, double y, double z)
{
    return DVec3d{x, y, z};
}

double DVec3d::AngleToXY(const DVec3d& other) const
{
    return other.z;
}

}  // namespace CorvaneM0200
