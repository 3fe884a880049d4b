#include <BuildingShared/UnitConverter.h>

#include <cstdio>

int main()
{
    using CorvaneM0200::Building::Shared::UnitConverter;
    std::printf("%.17g\n", UnitConverter::ToFeet(1));
    return 0;
}
