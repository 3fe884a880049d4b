// The consumer's program: prints ToFeet(1), 3.3.
#include <BuildingShared/UnitConverter.h>

#include <iostream>

// The consumer's build names no language level: linking BuildingShared
// must bring the C++17 that its header needs.
static_assert(__cplusplus >= 201703L, "BuildingShared's target did not bring C++17");

int main()
{
    using CorvaneM0200::Building::Shared::UnitConverter;
    std::cout << UnitConverter::ToFeet(1) << '\n';
    return 0;
}
