# Fails unless the library's dynamic symbol table holds exactly the
# operations of UnitConverter: no helper, no constant, no template code.
#   cmake -DLIBRARY=<path to libBuildingShared.so> -P exports_test.cmake
set(expected
  "CorvaneM0200::Building::Shared::UnitConverter::ToFeet(double)"
  "CorvaneM0200::Building::Shared::UnitConverter::FromFeet(double)"
  "CorvaneM0200::Building::Shared::UnitConverter::ToSquareFeet(double)"
  "CorvaneM0200::Building::Shared::UnitConverter::FromSquareFeet(double)"
  "CorvaneM0200::Building::Shared::UnitConverter::ToCubicFeet(double)"
  "CorvaneM0200::Building::Shared::UnitConverter::FromCubicFeet(double)"
  "CorvaneM0200::Building::Shared::UnitConverter::ToMeters(double)"
  "CorvaneM0200::Building::Shared::UnitConverter::FromMeters(double)"
  "CorvaneM0200::Building::Shared::UnitConverter::ToSquareMeters(double)"
  "CorvaneM0200::Building::Shared::UnitConverter::FromSquareMeters(double)"
  "CorvaneM0200::Building::Shared::UnitConverter::ToCubicMeters(double)"
  "CorvaneM0200::Building::Shared::UnitConverter::FromCubicMeters(double)"
  "CorvaneM0200::Building::Shared::UnitConverter::PrepareNumberForDisplay(double)"
  "CorvaneM0200::Building::Shared::UnitConverter::DirectionToMeetsAndBoundsString(CorvaneM0200::Utf8String&, CorvaneM0200::DVec3d)"
  "CorvaneM0200::Building::Shared::UnitConverter::MeetsAndBoundsStringToDouble(double&, char const*)"
)

cmake_policy(VERSION 3.25)

execute_process(COMMAND nm -D --defined-only --format=posix --demangle "${LIBRARY}"
  OUTPUT_VARIABLE table RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}: ${errors}")
endif()

# posix format: "<name> <type> <value> [<size>]"; names may hold spaces.
string(REPLACE "\n" ";" lines "${table}")
set(found)
foreach(line IN LISTS lines)
  if(line MATCHES "^(.+) [A-Za-z] [0-9a-f]+( [0-9a-f]+)?$")
    list(APPEND found "${CMAKE_MATCH_1}")
  endif()
endforeach()

set(problems)
foreach(name IN LISTS found)
  if(NOT name IN_LIST expected)
    string(APPEND problems "\n  exported but not an operation: ${name}")
  endif()
endforeach()
foreach(name IN LISTS expected)
  if(NOT name IN_LIST found)
    string(APPEND problems "\n  operation not exported: ${name}")
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "dynamic symbols of ${LIBRARY}:${problems}")
endif()
list(LENGTH found count)
message(STATUS "${count} exported symbols, all of them operations")
