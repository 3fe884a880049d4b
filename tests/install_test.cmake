# Installs the built tree into a scratch prefix, then builds and runs a
# small consumer: with find_package and with pkg-config, and natively also
# as a subdirectory of another project. A cross build's consumers are built
# with its toolchain file and run under its emulator; a Windows consumer
# finds the DLLs in the prefix's bin/ and the compiler's run-time DLLs
# (RUNTIME_DIRS), nothing of the build tree.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DCXX=...
#         [-DTOOLCHAIN=... -DEMULATOR=... -DRUNTIME_DIRS=... -DWINDOWS=1] -P install_test.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")
set(consumer "${SOURCE_DIR}/tests/consumer")

cmake_policy(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/run_command.cmake)

set(cross_options)
if(TOOLCHAIN)
  list(APPEND cross_options "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}")
endif()

run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}")
file(GLOB_RECURSE pc_files "${prefix}/*/buildingshared.pc")
list(LENGTH pc_files pc_count)
if(NOT pc_count EQUAL 1)
  message(FATAL_ERROR "expected one buildingshared.pc under ${prefix}, found: ${pc_files}")
endif()
get_filename_component(pkgconfig_dir "${pc_files}" DIRECTORY)
get_filename_component(libdir "${pkgconfig_dir}" DIRECTORY)
get_filename_component(cmake_package_dir "${libdir}/cmake/BuildingShared" ABSOLUTE)

if(WINDOWS)
  # The DLLs in bin/, their import libraries in lib/.
  foreach(name BuildingShared CorvaneM02 CorvaneGeomM02)
    foreach(file "bin/lib${name}.dll" "lib/lib${name}.dll.a")
      if(NOT EXISTS "${prefix}/${file}")
        message(FATAL_ERROR "the install lacks ${file}")
      endif()
    endforeach()
  endforeach()
  list(GET EMULATOR 0 wine_run)
  list(GET EMULATOR 1 wine_prefix)
  set(launch "${wine_run}" "${wine_prefix}" "${prefix}/bin:${RUNTIME_DIRS}")
  set(suffix ".exe")
else()
  set(launch ${CMAKE_COMMAND} -E env "LD_LIBRARY_PATH=${libdir}" ${EMULATOR})
  set(suffix "")
endif()

function(expect_feet program)
  run(${launch} "${program}${suffix}")
  string(REPLACE "\r\n" "\n" output "${output}")
  if(NOT output STREQUAL "3.3\n")
    message(FATAL_ERROR "${program} printed '${output}', expected ToFeet(1), 3.3")
  endif()
endfunction()

# find_package against the installed prefix. A cross toolchain searches
# its own system root for packages, so the package's folder is named.
run(${CMAKE_COMMAND} -S "${consumer}" -B "${WORK_DIR}/find_package" -G Ninja ${cross_options}
    "-DCMAKE_PREFIX_PATH=${prefix}" "-DBuildingShared_DIR=${cmake_package_dir}"
    "-DCMAKE_CXX_COMPILER=${CXX}" -DCMAKE_BUILD_TYPE=Release)
run(${CMAKE_COMMAND} --build "${WORK_DIR}/find_package")
expect_feet("${WORK_DIR}/find_package/app")

# pkg-config against the same prefix.
run(${CMAKE_COMMAND} -E env "PKG_CONFIG_PATH=${pkgconfig_dir}" pkg-config --cflags --libs buildingshared)
string(STRIP "${output}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
run(${CXX} -std=c++20 "${consumer}/main.cpp" ${flags} -o "${WORK_DIR}/pkgconfig_app${suffix}")
expect_feet("${WORK_DIR}/pkgconfig_app")

if(TOOLCHAIN)
  message(STATUS "find_package and pkg-config consumers print ToFeet(1) under ${EMULATOR}")
  return()
endif()

# The source tree as a subdirectory of another project.
run(${CMAKE_COMMAND} -S "${consumer}" -B "${WORK_DIR}/subdirectory" -G Ninja
    "-DBUILDINGSHARED_SOURCE_DIR=${SOURCE_DIR}" "-DCMAKE_CXX_COMPILER=${CXX}" -DCMAKE_BUILD_TYPE=Release)
run(${CMAKE_COMMAND} --build "${WORK_DIR}/subdirectory")
expect_feet("${WORK_DIR}/subdirectory/app")
message(STATUS "find_package, pkg-config and add_subdirectory consumers print ToFeet(1)")
