# A user's CMAKE_INSTALL_LIBDIR is kept, never replaced by the multiarch
# folder: given on the command line (the library built, installed and
# packaged: the libraries, the CMake package and the .pc file in
# <prefix>/lib, the packages' in usr/lib and saying nothing of Multi-Arch,
# which two architectures' files at one path would break), and held by a
# build folder's cache with GNUInstallDirs' own help text (configured only).
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DCXX=... [-DGENERATOR=...] -P libdir_test.cmake
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
include(${CMAKE_CURRENT_LIST_DIR}/run_command.cmake)
need_tool(DPKG_SHLIBDEPS dpkg-shlibdeps dpkg-dev)
if(NOT GENERATOR)
  set(GENERATOR Ninja)
endif()
set(options -G "${GENERATOR}" -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_COMPILER=${CXX}" -DBUILDINGSHARED_TEST=OFF
            -DBUILDINGSHARED_EXAMPLES=OFF -DBUILDINGSHARED_BENCH=OFF -DBUILDINGSHARED_TOOLS=OFF
            -DBUILDINGSHARED_HOST_STANDINS=ON)

# expect_cached_lib(<build folder> <case>): its cache keeps lib.
function(expect_cached_lib dir case)
  file(STRINGS "${dir}/CMakeCache.txt" entry REGEX "^CMAKE_INSTALL_LIBDIR:")
  if(NOT entry MATCHES "^CMAKE_INSTALL_LIBDIR:[A-Z]+=lib$")
    message(FATAL_ERROR "${case}: the build folder's cache says '${entry}', not the lib that it was given")
  endif()
endfunction()

# The cache of a build folder configured before, with GNUInstallDirs' entry.
set(cached "${WORK_DIR}/cached")
file(WRITE "${WORK_DIR}/gnuinstalldirs-cache.cmake"
  "set(CMAKE_INSTALL_LIBDIR lib CACHE PATH \"Object code libraries (lib)\")\n")
run(${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${cached}" ${options} -C "${WORK_DIR}/gnuinstalldirs-cache.cmake")
expect_cached_lib("${cached}" "a cache with GNUInstallDirs' lib")

set(build "${WORK_DIR}/given")
set(prefix "${WORK_DIR}/prefix")
run(${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${build}" ${options} -DCMAKE_INSTALL_LIBDIR=lib)
expect_cached_lib("${build}" "-DCMAKE_INSTALL_LIBDIR=lib")
run(${CMAKE_COMMAND} --build "${build}" --parallel 4)
run(${CMAKE_COMMAND} --install "${build}" --prefix "${prefix}")
# The libraries' file names, the build's own (from project()).
include("${build}/release_facts.cmake")
foreach(file lib/${LIBRARY_FILE} lib/libBuildingShared.so lib/libCorvaneM02.so.${HOST_VERSION}
             lib/cmake/BuildingShared/BuildingSharedConfig.cmake lib/pkgconfig/buildingshared.pc)
  if(NOT EXISTS "${prefix}/${file}")
    file(GLOB_RECURSE installed RELATIVE "${prefix}" "${prefix}/*")
    list(JOIN installed "\n  " installed)
    message(FATAL_ERROR "-DCMAKE_INSTALL_LIBDIR=lib: the install lacks ${file}; it holds\n  ${installed}")
  endif()
endforeach()
file(GLOB elsewhere "${prefix}/lib/*-*-*")
if(elsewhere)
  message(FATAL_ERROR "-DCMAKE_INSTALL_LIBDIR=lib: the install has ${elsewhere}")
endif()

get_filename_component(cmake_bin "${CMAKE_COMMAND}" DIRECTORY)
run("${cmake_bin}/cpack" -G DEB -B "${WORK_DIR}/packages" --config "${build}/CPackConfig.cmake")
file(GLOB runtime "${WORK_DIR}/packages/libbuildingshared1_*.deb")
run(dpkg-deb --contents "${runtime}")
string(REPLACE "." "\\." file_pattern "${LIBRARY_FILE}")
if(NOT output MATCHES " \\./usr/lib/${file_pattern}\n")
  message(FATAL_ERROR "-DCMAKE_INSTALL_LIBDIR=lib: libbuildingshared1 holds\n${output}")
endif()
file(GLOB debs "${WORK_DIR}/packages/*.deb")
foreach(deb IN LISTS debs)
  # (dpkg-deb says "no" where the field is missing.)
  run(dpkg-deb -f "${deb}" Multi-Arch)
  if(NOT output STREQUAL "no\n")
    message(FATAL_ERROR "${deb} says Multi-Arch: ${output}with its libraries in usr/lib, which every "
      "architecture's package would share")
  endif()
endforeach()
message(STATUS "CMAKE_INSTALL_LIBDIR=lib kept: in the cache, the install and the packages")
