# The library against a host framework installed on its own: the stand-ins
# are built from host/ alone and installed into a prefix; the library alone
# (no tests, examples or benchmarks) is then configured with
# BUILDINGSHARED_HOST_STANDINS=OFF against that prefix and built, the install
# and package checks of the tree run on that build, and a consumer of the
# installed library finds both through find_package(BuildingShared). A
# host's own config files, named by <Package>_DIR, serve as well. AUTO is
# checked both ways: it takes the installed framework when the prefix has
# it, and builds the stand-ins itself when nothing is installed.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DCXX=... -DBUILD_TYPE=... -P host_framework_test.cmake
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/nothing-installed")
set(host_prefix "${WORK_DIR}/host-prefix")
set(library_prefix "${WORK_DIR}/library-prefix")
if(NOT BUILD_TYPE)
  set(BUILD_TYPE Release)
endif()
# Few jobs: ctest -j runs this beside other tests.
set(jobs 4)

include(${CMAKE_CURRENT_LIST_DIR}/run_command.cmake)

run(${CMAKE_COMMAND} -S "${SOURCE_DIR}/host" -B "${WORK_DIR}/host-build" -G Ninja
    "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}")
run(${CMAKE_COMMAND} --build "${WORK_DIR}/host-build" --parallel ${jobs})
run(${CMAKE_COMMAND} --install "${WORK_DIR}/host-build" --prefix "${host_prefix}")
foreach(file IN ITEMS lib/cmake/CorvaneM02/CorvaneM02Config.cmake lib/cmake/CorvaneGeomM02/CorvaneGeomM02Config.cmake
                      include/CorvaneM02/Utf8String.h include/CorvaneGeomM02/DVec3d.h)
  if(NOT EXISTS "${host_prefix}/${file}")
    message(FATAL_ERROR "host/ on its own did not install ${file}")
  endif()
endforeach()

# configure(<folder> <expected message> <argument>...): configures the
# library and checks what configure says of the host framework.
function(configure dir expected)
  run(${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${WORK_DIR}/${dir}" -G Ninja
      "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}" -DBUILDINGSHARED_TEST=OFF
      -DBUILDINGSHARED_EXAMPLES=OFF -DBUILDINGSHARED_BENCH=OFF ${ARGN})
  if(NOT output MATCHES "-- Host framework: ${expected}")
    message(FATAL_ERROR "configuring with ${ARGN} did not say 'Host framework: ${expected}':\n${output}")
  endif()
endfunction()

configure(auto-nothing-installed "the stand-ins of host/, built here \\(BUILDINGSHARED_HOST_STANDINS=AUTO\\)"
  "-DCMAKE_PREFIX_PATH=${WORK_DIR}/nothing-installed")
configure(auto-installed "installed CorvaneM02 from ${host_prefix}/[^ ]*, CorvaneGeomM02 from ${host_prefix}/"
  "-DCMAKE_PREFIX_PATH=${host_prefix}")
# A host names its framework's Debian packages; the library's packages
# must depend on those (its package check, run below, looks). A list
# cannot pass through run(), so it goes in an initial cache.
file(WRITE "${WORK_DIR}/host-packages.cmake"
  "set(BUILDINGSHARED_HOST_DEB_PACKAGES \"libhostframework3;libhostframework-dev\" CACHE STRING \"\")\n")
configure(library "installed CorvaneM02 from ${host_prefix}/"
  -C "${WORK_DIR}/host-packages.cmake" -DBUILDINGSHARED_HOST_STANDINS=OFF "-DCMAKE_PREFIX_PATH=${host_prefix}")

# A framework without CMake packages, served by a config file of the host's
# own per library, as the README shows, and <Package>_DIR pointing at it.
set(handwritten "${WORK_DIR}/handwritten")
foreach(host CorvaneM02 CorvaneGeomM02)
  file(WRITE "${handwritten}/${host}Config.cmake"
    "add_library(${host}::${host} SHARED IMPORTED)\n"
    "set_target_properties(${host}::${host} PROPERTIES\n"
    "  IMPORTED_LOCATION ${host_prefix}/lib/lib${host}.so.1\n"
    "  INTERFACE_INCLUDE_DIRECTORIES ${host_prefix}/include)\n")
endforeach()
configure(handwritten-config "installed CorvaneM02 from ${handwritten}, CorvaneGeomM02 from ${handwritten}"
  -DBUILDINGSHARED_HOST_STANDINS=OFF "-DCorvaneM02_DIR=${handwritten}" "-DCorvaneGeomM02_DIR=${handwritten}")
run(${CMAKE_COMMAND} --build "${WORK_DIR}/handwritten-config" --parallel ${jobs})

run(${CMAKE_COMMAND} --build "${WORK_DIR}/library" --parallel ${jobs})
# The tree's install check (consumers by find_package, pkg-config and
# add_subdirectory) and package check, on this build. The host's package
# names are a list, kept whole by its escaped separator.
run(${CMAKE_COMMAND} -DBUILD_DIR=${WORK_DIR}/library -DSOURCE_DIR=${SOURCE_DIR} -DWORK_DIR=${WORK_DIR}/install-check
    -DCXX=${CXX} -DHOST_BUILT_HERE=OFF -DPREFIX_PATH=${host_prefix} -P ${CMAKE_CURRENT_LIST_DIR}/install_test.cmake)
run(${CMAKE_COMMAND} -DBUILD_DIR=${WORK_DIR}/library -DWORK_DIR=${WORK_DIR}/package-check -DBUILD_TYPE=${BUILD_TYPE}
    -DHOST_BUILT_HERE=OFF "-DHOST_DEB_PACKAGES=libhostframework3\\;libhostframework-dev"
    -P ${CMAKE_CURRENT_LIST_DIR}/package_test.cmake)
run(${CMAKE_COMMAND} --install "${WORK_DIR}/library" --prefix "${library_prefix}")
file(GLOB_RECURSE strays RELATIVE "${library_prefix}" "${library_prefix}/*Corvane*")
if(strays)
  message(FATAL_ERROR "the library's install holds host framework files: ${strays}")
endif()

# A consumer finds both through BuildingShared's package.
run(${CMAKE_COMMAND} -E env "CMAKE_PREFIX_PATH=${library_prefix}:${host_prefix}"
    ${CMAKE_COMMAND} -S "${CMAKE_CURRENT_LIST_DIR}/consumer" -B "${WORK_DIR}/consumer" -G Ninja "-DCMAKE_CXX_COMPILER=${CXX}"
    "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}")
foreach(package IN ITEMS BuildingShared CorvaneM02 CorvaneGeomM02)
  file(STRINGS "${WORK_DIR}/consumer/CMakeCache.txt" dir REGEX "^${package}_DIR:")
  if(package STREQUAL "BuildingShared")
    set(expected_prefix "${library_prefix}")
  else()
    set(expected_prefix "${host_prefix}")
  endif()
  if(NOT dir MATCHES "=${expected_prefix}/")
    message(FATAL_ERROR "the consumer found ${package} at '${dir}', not under ${expected_prefix}")
  endif()
endforeach()
run(${CMAKE_COMMAND} --build "${WORK_DIR}/consumer")
# The library finds its own folder's libraries ($ORIGIN); the framework's
# folder is the loader's business, as on a host.
run(${CMAKE_COMMAND} -E env "LD_LIBRARY_PATH=${host_prefix}/lib" "${WORK_DIR}/consumer/app")
if(NOT output STREQUAL "3.3\n")
  message(FATAL_ERROR "the consumer printed '${output}', expected ToFeet(1), 3.3")
endif()
message(STATUS "library built, checked and installed against the stand-ins installed from host/; AUTO builds them when none is installed")
