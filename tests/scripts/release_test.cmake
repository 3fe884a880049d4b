# A release made as docs/building.md says, in a copy of the tree, then
# built, packaged and checked: KIND=patch raises the patch version and adds
# a changelog entry; KIND=minor raises the minor version, adds a changelog
# entry and a new export (its declaration, its definition, its line in the
# export list). Each must pass the export, package and ABI tests unchanged.
#   cmake -DKIND=patch|minor -DSOURCE_DIR=<tree> -DWORK_DIR=<folder> -DBUILD_TYPE=... -DCXX=<compiler>
#         [-DTOOLCHAIN=<file>] -DGENERATOR=...
#         -DABIDIFF=<abidiff> -DNM=... -DOBJDUMP=... -DREADELF=... -P release_test.cmake
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/source_copy.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/run_command.cmake)
# The package and ABI tests' tools, before any build.
need_tool(LINTIAN lintian lintian)
need_tool(DPKG_SHLIBDEPS dpkg-shlibdeps dpkg-dev)
need_tool(ABIDIFF abidiff abigail-tools)

set(copy "${WORK_DIR}/source")
copy_source("${SOURCE_DIR}" "${copy}")

# The version, from project(): the one place that holds it.
file(READ "${copy}/CMakeLists.txt" lists)
if(NOT lists MATCHES "project\\(BuildingShared\n  VERSION ([0-9]+)\\.([0-9]+)\\.([0-9]+)\n")
  message(FATAL_ERROR "CMakeLists.txt's project() holds no 'VERSION <major>.<minor>.<patch>' line")
endif()
set(old "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${CMAKE_MATCH_3}")
if(KIND STREQUAL "patch")
  math(EXPR patch "${CMAKE_MATCH_3} + 1")
  set(new "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${patch}")
  set(change "A fix that leaves the ABI as it was.")
elseif(KIND STREQUAL "minor")
  math(EXPR minor "${CMAKE_MATCH_2} + 1")
  set(new "${CMAKE_MATCH_1}.${minor}.0")
  set(change "A new operation, ToYards.")
  add_export("${copy}" ${new})
else()
  message(FATAL_ERROR "KIND is patch or minor, not '${KIND}'")
endif()
edit_source("${copy}" CMakeLists.txt "project(BuildingShared\n  VERSION ${old}\n" "project(BuildingShared\n  VERSION ${new}\n")
set(changelog "${copy}/packaging/buildingshared.changelog")
file(READ "${changelog}" entries)
if(NOT entries MATCHES "\n( -- [^\n]+  )[^\n]+\n")
  message(FATAL_ERROR "packaging/buildingshared.changelog has no ' -- <maintainer>  <date>' line")
endif()
# Signed by the same maintainer, dated now (lintian refuses an entry no
# later than the one before).
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE "${changelog}" "buildingshared (${new}-1) unstable; urgency=medium\n\n  * ${change}\n\n"
  "${CMAKE_MATCH_1}${date}\n\n${entries}")
message(STATUS "${old} raised to ${new}, in ${copy}")

set(build "${WORK_DIR}/build")
build_library("${copy}" "${build}" "${BUILD_TYPE}" "${CXX}" "${TOOLCHAIN}" "${GENERATOR}")
include("${build}/release_facts.cmake")
# The host framework's package names that the copy's packages depend on.
file(STRINGS "${build}/CMakeCache.txt" host_packages REGEX "^BUILDINGSHARED_HOST_DEB_PACKAGES:")
string(REGEX REPLACE "^[^=]*=" "" host_packages "${host_packages}")
string(REPLACE "\\;" ";" host_packages "${host_packages}")
if(NOT LIBRARY_VERSION STREQUAL new)
  message(FATAL_ERROR "the build of ${copy} says version ${LIBRARY_VERSION}, not ${new}")
endif()

set(scripts ${CMAKE_CURRENT_LIST_DIR})
run(${CMAKE_COMMAND} "-DLIBRARY=${build}/${LIBRARY_FILE}" "-DEXPORTS=${copy}/src/exports.txt" "-DNM=${NM}"
  -P ${scripts}/exports_test.cmake)
# Called directly, not by run(), whose arguments would split the two lists.
execute_process(COMMAND ${CMAKE_COMMAND} "-DBUILD_DIR=${build}" "-DWORK_DIR=${WORK_DIR}/packages"
  "-DBUILD_TYPE=${BUILD_TYPE}" "-DHOST_DEB_PACKAGES=${host_packages}" "-DOBJDUMP=${OBJDUMP}" "-DNM=${NM}"
  "-DREADELF=${READELF}" -P ${scripts}/package_test.cmake
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the package test failed on the ${KIND} release ${new}:\n${out}${err}")
endif()
message(STATUS "package test: ${out}")
string(REGEX MATCH "[0-9]+$" soversion "${LIBRARY_SONAME}")
include("${build}/CPackConfig.cmake")
run(${CMAKE_COMMAND} "-DRECORD=${copy}/abi/libBuildingShared.so.${soversion}.${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}.abi"
  "-DLIBRARY=${build}/${LIBRARY_FILE}" "-DABIDIFF=${ABIDIFF}" -P ${scripts}/abi_test.cmake)
message(STATUS "ABI test: ${output}")
if(output MATCHES "skipped: ")
  message(STATUS "the ${KIND} release ${new} passes the export and package tests; the ABI test "
    "skipped: ${output}")
  return()
endif()
message(STATUS "the ${KIND} release ${new} builds, and passes the export, package and ABI tests")
