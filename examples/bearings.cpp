// Surveyor's bearings both ways: a plan direction written in decimal
// degrees, and a bearing in packed degrees (dd.mmss) read into the
// direction angle, radians counter-clockwise from east.
#include <BuildingShared/UnitConverter.h>

#include <cstdio>

using CorvaneM0200::DVec3d;
using CorvaneM0200::Utf8String;
using CorvaneM0200::Building::Shared::UnitConverter;

int main()
{
    const struct {
        double x;
        double y;
    } directions[] = {{1, 2}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}, {-3, -4}};
    for (const auto& d : directions) {
        Utf8String bearing;
        UnitConverter::DirectionToMeetsAndBoundsString(bearing, DVec3d::From(d.x, d.y, 0));
        std::printf("direction (%g, %g)  %s\n", d.x, d.y, bearing.c_str());
    }
    for (const char* text : {"n45.3015e", "s9.0525w", " n0e ", "n45x", "N45E"}) {
        double angle = 0;
        const int status = UnitConverter::MeetsAndBoundsStringToDouble(angle, text);
        if (status == UnitConverter::FailureStatus) {
            std::printf("\"%s\"  refused\n", text);
        } else {
            std::printf("\"%s\"  %.16g rad\n", text, angle);
        }
    }
    return 0;
}
