#include <BuildingShared/UnitConverter.h>

#include <iostream>

int main()
{
    using CorvaneM0200::Building::Shared::UnitConverter;
    std::cout << UnitConverter::ToFeet(1) << '\n';
    return 0;
}
