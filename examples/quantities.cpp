// Lengths, areas and volumes between metric units and feet. The To*
// operations put their result on the 0.05 grid; FromFeet, FromSquareFeet
// and FromCubicFeet give the exact product.
#include <BuildingShared/UnitConverter.h>

#include <cstdio>

using CorvaneM0200::Building::Shared::UnitConverter;

int main()
{
    std::printf("2.5 m        is %.10g ft\n", UnitConverter::ToFeet(2.5));
    std::printf("12 sq m      is %.10g sq ft\n", UnitConverter::ToSquareFeet(12));
    std::printf("2 cu m       is %.10g cu ft\n", UnitConverter::ToCubicFeet(2));
    std::printf("3.28084 ft   is %.10g m\n", UnitConverter::FromFeet(3.28084));
    std::printf("100 sq ft    is %.10g sq m\n", UnitConverter::FromSquareFeet(100));
    std::printf("35.3 cu ft   is %.10g cu m\n", UnitConverter::FromCubicFeet(35.3));
    std::printf("1.234 m      on the grid is %.10g m\n", UnitConverter::ToMeters(1.234));
    std::printf("-0.025 cu m  on the grid is %.10g cu m\n", UnitConverter::ToCubicMeters(-0.025));
    return 0;
}
