# Fails unless the library's dynamic symbol table (an ELF library's, read
# with nm -D) or export table (a DLL's, read with objdump -p) holds exactly
# the operations of UnitConverter: no helper, no constant, no template code.
#   cmake -DLIBRARY=<libBuildingShared.so or .dll> [-DNM=<nm>] [-DOBJDUMP=<objdump>] -P exports_test.cmake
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

if(NOT NM)
  set(NM nm)
endif()
if(NOT OBJDUMP)
  set(OBJDUMP objdump)
endif()

set(found)
if(LIBRARY MATCHES "\\.dll$")
  # A DLL: the names of its export table, as objdump -p lists them after
  # "[Ordinal/Name Pointer] Table", one "[<n>] <mangled name>" a line.
  execute_process(COMMAND ${OBJDUMP} -p "${LIBRARY}"
    OUTPUT_VARIABLE table RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p failed on ${LIBRARY}: ${errors}")
  endif()
  string(REGEX REPLACE ".*\\[Ordinal/Name Pointer\\] Table[^\n]*\n" "" table "${table}")
  string(REGEX REPLACE "\n[ \t]*\n.*" "" table "${table}")
  string(REPLACE "\n" ";" lines "${table}")
  set(mangled)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*\\[ *[0-9]+\\] (.+)$")
      list(APPEND mangled "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(mangled)
    execute_process(COMMAND c++filt ${mangled} OUTPUT_VARIABLE names RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "c++filt failed")
    endif()
    string(STRIP "${names}" names)
    string(REPLACE "\n" ";" found "${names}")
  endif()
else()
  execute_process(COMMAND ${NM} -D --defined-only --format=posix --demangle "${LIBRARY}"
    OUTPUT_VARIABLE table RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "nm failed on ${LIBRARY}: ${errors}")
  endif()
  # posix format: "<name> <type> <value> [<size>]"; names may hold spaces.
  string(REPLACE "\n" ";" lines "${table}")
  foreach(line IN LISTS lines)
    if(line MATCHES "^(.+) [A-Za-z] [0-9a-f]+( [0-9a-f]+)?$")
      list(APPEND found "${CMAKE_MATCH_1}")
    endif()
  endforeach()
endif()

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
  message(FATAL_ERROR "exported symbols of ${LIBRARY}:${problems}")
endif()
list(LENGTH found count)
message(STATUS "${count} exported symbols, all of them operations")
