#include <BuildingShared/UnitConverter.h>

#include <cstdio>

using CorvaneM0200::DVec3d;
using CorvaneM0200::Utf8String;
using CorvaneM0200::Building::Shared::UnitConverter;

int main()
{
    const double wall = UnitConverter::ToFeet(2.5);  // on the 0.05 grid
    std::printf("wall     %s ft\n", UnitConverter::PrepareNumberForDisplay(wall).c_str());
    Utf8String bearing;
    UnitConverter::DirectionToMeetsAndBoundsString(bearing, DVec3d::From(1, 2, 0));
    std::printf("bearing  %s\n", bearing.c_str());
    double angle = 0;
    const int status = UnitConverter::MeetsAndBoundsStringToDouble(angle, "n45.3015e");
    std::printf("angle    %.16g rad, status %d\n", angle, status);
    return status == 0 ? 0 : 1;
}
