# The library's ABI against the one recorded for its soname and architecture
# (abi/, recorded by the BuildingSharedAbiRecord target: the public
# interface alone). abidiff (libabigail) compares the exported functions'
# symbols and every type that they reach, as the library's debug
# information (DWARF) describes them: those of its header and of the host
# framework's headers that it was built with. Any change but an addition is
# refused: a removed or renamed export, a parameter or return type changed,
# a layout changed of a type that crosses the boundary. Those need a new
# soname.
#   cmake -DRECORD=<abi/....abi> -DLIBRARY=<library> -DABIDIFF=<abidiff> -P abi_test.cmake
# With -DVARIANT=<name> instead of LIBRARY, it builds the library from a
# copy of the tree changed as a release might change it, and compares that
# with the record as above, which must refuse or keep it: an operation's
# return-type-changed or parameter-type-changed (double to float), its
# export-removed (its line left out of the export list), Utf8String-grown
# or DVec3d-grown (a member more): refused; export-added (ToYards): kept.
#   cmake -DRECORD=... -DABIDIFF=... -DVARIANT=<name> -DSOURCE_DIR=<tree> -DWORK_DIR=<folder>
#         -DBUILD_TYPE=... -DCXX=<compiler> [-DTOOLCHAIN=<file>] -DGENERATOR=... -P abi_test.cmake
# With -DEXPORTS=<export list> instead, it checks that the record is of the
# public interface alone: it declares each listed operation, no function
# but those of the library's and the host framework's classes (no C
# library function), and in their namespace no type but UnitConverter,
# Utf8String and DVec3d (none of the library's own).
#   cmake -DRECORD=... -DEXPORTS=<src/exports.txt> -P abi_test.cmake
cmake_policy(VERSION 3.25)
if(EXPORTS)
  if(NOT EXISTS "${RECORD}")
    message(STATUS "skipped: no ABI recorded for this architecture (${RECORD})")
    return()
  endif()
  file(STRINGS "${RECORD}" lines)
  set(problems)
  set(functions)
  set(namespaces)  # the open namespace-decls, outermost first, each "<indent>:<name>"
  foreach(line IN LISTS lines)
    if(line MATCHES "^( *)<namespace-decl name='([^']+)'>")
      string(LENGTH "${CMAKE_MATCH_1}" indent)
      list(APPEND namespaces "${indent}:${CMAKE_MATCH_2}")
    elseif(line MATCHES "^ *</namespace-decl>")
      list(POP_BACK namespaces)
    elseif(line MATCHES "^( *)<(class|union|enum|typedef)-decl name='([^']+)'")
      # A type declared in a namespace of the host framework's and the
      # library's (CorvaneM0200), not inside a class.
      string(LENGTH "${CMAKE_MATCH_1}" indent)
      set(type "${CMAKE_MATCH_3}")
      if(namespaces)
        list(GET namespaces 0 outermost)
        list(GET namespaces -1 innermost)
        string(REGEX MATCH "^[0-9]+" namespace_indent "${innermost}")
        math(EXPR member_indent "${namespace_indent} + 2")
        if(outermost MATCHES ":CorvaneM0200$" AND indent EQUAL member_indent
           AND NOT type MATCHES "^(UnitConverter|Utf8String|DVec3d)$")
          string(APPEND problems "\n  a type of its own: ${type}")
        endif()
      endif()
    endif()
    if(line MATCHES "<function-decl name='([^']+)'")
      set(function "${CMAKE_MATCH_1}")
      list(APPEND functions "${function}")
      if(NOT line MATCHES " mangled-name='_ZNK?12CorvaneM0200")
        string(APPEND problems "\n  a function of no public class: ${function}")
      endif()
    endif()
  endforeach()
  include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/modules/Exports.cmake)
  buildingshared_read_exports("${EXPORTS}" names versions)
  foreach(name IN LISTS names)
    if(name MATCHES "::([A-Za-z0-9_]+)\\(" AND NOT CMAKE_MATCH_1 IN_LIST functions)
      string(APPEND problems "\n  no declaration of the export ${name}")
    endif()
  endforeach()
  if(problems)
    message(FATAL_ERROR "${RECORD} is not a record of the public interface (the BuildingSharedAbiRecord "
      "target records it so):${problems}")
  endif()
  message(STATUS "${RECORD} holds the public interface alone")
  return()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/run_command.cmake)
need_tool(ABIDIFF abidiff abigail-tools)
if(NOT EXISTS "${RECORD}")
  message(STATUS "skipped: no ABI recorded for this architecture (${RECORD})")
  return()
endif()

if(NOT VARIANT)
  execute_process(COMMAND ${ABIDIFF} --no-added-syms "${RECORD}" "${LIBRARY}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${LIBRARY} does not keep the ABI recorded in ${RECORD} (abidiff status ${status}: "
      "4, a change; 12, an incompatible one; 1 or 2, abidiff failed). Such a change needs a new soname "
      "(docs/building.md):\n${out}${err}")
  endif()
  message(STATUS "${LIBRARY} keeps the ABI of ${RECORD}")
  return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/source_copy.cmake)
set(copy "${WORK_DIR}/source")
copy_source("${SOURCE_DIR}" "${copy}")
# The operation changed: the list's first of one double, defined in
# QuantityConversion.cpp.
first_conversion("${copy}" conversion line)
set(header include/BuildingShared/UnitConverter.h)
set(declaration "static double ${conversion}(double value);")
set(definitions src/QuantityConversion.cpp)
set(definition "double UnitConverter::${conversion}(double value)")
set(expected refused)
if(VARIANT STREQUAL "return-type-changed")
  edit_source("${copy}" ${header} "${declaration}" "static float ${conversion}(double value);")
  edit_source("${copy}" ${definitions} "${definition}" "float UnitConverter::${conversion}(double value)")
elseif(VARIANT STREQUAL "parameter-type-changed")
  edit_source("${copy}" ${header} "${declaration}" "static double ${conversion}(float value);")
  edit_source("${copy}" ${definitions} "${definition}" "double UnitConverter::${conversion}(float value)")
elseif(VARIANT STREQUAL "export-removed")
  edit_source("${copy}" src/exports.txt "${line}" "")
elseif(VARIANT STREQUAL "Utf8String-grown")
  edit_source("${copy}" host/include/CorvaneM02/Utf8String.h "struct Utf8String : std::string {\n"
    "struct Utf8String : std::string {\n    int encoding = 0;\n")
elseif(VARIANT STREQUAL "DVec3d-grown")
  edit_source("${copy}" host/include/CorvaneGeomM02/DVec3d.h "    double z;\n" "    double z;\n    double w;\n")
elseif(VARIANT STREQUAL "export-added")
  add_export("${copy}" 1.1.0)
  set(expected kept)
else()
  message(FATAL_ERROR "no variant ${VARIANT}")
endif()

build_library("${copy}" "${WORK_DIR}/build" "${BUILD_TYPE}" "${CXX}" "${TOOLCHAIN}" "${GENERATOR}"
  -DBUILDINGSHARED_INSTALL=OFF)
include("${WORK_DIR}/build/release_facts.cmake")
execute_process(COMMAND ${CMAKE_COMMAND} "-DRECORD=${RECORD}" "-DLIBRARY=${WORK_DIR}/build/${LIBRARY_FILE}"
                        "-DABIDIFF=${ABIDIFF}" -P ${CMAKE_CURRENT_LIST_FILE}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(outcome kept)
if(NOT status EQUAL 0)
  # (cmake wraps the message's lines where its paths are long)
  if(NOT err MATCHES "abidiff[ \n]+status[ \n]+(4|12):")
    message(FATAL_ERROR "the check failed on ${VARIANT} otherwise than by refusing it:\n${out}${err}")
  endif()
  set(outcome refused)
endif()
if(NOT outcome STREQUAL expected)
  message(FATAL_ERROR "the ABI check ${outcome} ${VARIANT}, which it should have ${expected}:\n${out}${err}")
endif()
message(STATUS "${VARIANT}: ${outcome}, as it should be")
