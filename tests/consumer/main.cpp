#include <BuildingShared/UnitConverter.h>

#include <iostream>

// The consumer's build names no language level: linking BuildingShared
// must bring C++20 with it.
static_assert(__cplusplus >= 202002L, "BuildingShared's target did not bring C++20");

int main()
{
    using CorvaneM0200::Building::Shared::UnitConverter;
    std::cout << UnitConverter::ToFeet(1) << '\n';
    return 0;
}
