#include <BuildingShared/UnitConverter.h>
#include <BuildingShared/Version.h>

#include <iostream>

// Compiled as C++17, not as anything that the library's target raised.
static_assert(__cplusplus == 201703L, "the consumer is not compiled as C++17");
static_assert(BUILDINGSHARED_VERSION == BUILDINGSHARED_VERSION_MAJOR * 10000 + BUILDINGSHARED_VERSION_MINOR * 100 +
                                            BUILDINGSHARED_VERSION_PATCH,
              "BUILDINGSHARED_VERSION is not major * 10000 + minor * 100 + patch");

int main()
{
    using CorvaneM0200::Building::Shared::UnitConverter;
    std::cout << UnitConverter::ToFeet(1) << '\n'
              << "BuildingShared " << BUILDINGSHARED_VERSION_MAJOR << '.' << BUILDINGSHARED_VERSION_MINOR << '.'
              << BUILDINGSHARED_VERSION_PATCH << " (" << BUILDINGSHARED_VERSION << ")\n";
    return 0;
}
