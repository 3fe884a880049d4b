// The C++17 application's program: prints ToFeet(1), then the version from
// the version header and the language level it was compiled at.
#include <BuildingShared/UnitConverter.h>
#include <BuildingShared/Version.h>

#include <iostream>

int main()
{
    using CorvaneM0200::Building::Shared::UnitConverter;
    // The language level it was compiled at, 201703 unless the library's
    // target raised it.
    std::cout << UnitConverter::ToFeet(1) << '\n'
              << "BuildingShared " << BUILDINGSHARED_VERSION_MAJOR << '.' << BUILDINGSHARED_VERSION_MINOR << '.'
              << BUILDINGSHARED_VERSION_PATCH << " (" << BUILDINGSHARED_VERSION << "), C++ " << __cplusplus << '\n';
    return 0;
}
