# Installs the built tree into a scratch prefix, then builds and runs a
# small consumer: with find_package and with pkg-config, and natively also
# as a subdirectory of another project. The consumer sets no C++ standard:
# the library's target gives it the C++17 that the header needs. A C++17
# application, given only BuildingShared_DIR, finds the host framework
# through BuildingShared's package, compiles as C++17 and prints the version
# from the version header.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DCXX=...
#         -DHOST_BUILT_HERE=ON|OFF [-DPREFIX_PATH=<where the host framework is>]
#         [-DTOOLCHAIN=... -DEMULATOR=... -DRUNTIME_DIRS=... -DWINDOWS=1] -P install_test.cmake
# With HOST_BUILT_HERE the stand-ins are installed beside the library; else
# the host framework is an installed one under PREFIX_PATH, which the
# install must leave alone. A cross build's consumers are built with its
# toolchain file and run under its emulator; a Windows consumer finds the
# DLLs in the prefix's bin/ and the compiler's run-time DLLs (RUNTIME_DIRS),
# nothing of the build tree.
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")
set(consumer "${CMAKE_CURRENT_LIST_DIR}/consumer")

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

# Where the host framework's libraries and CMake packages are.
file(GLOB_RECURSE host_files RELATIVE "${prefix}" "${prefix}/*Corvane*")
if(HOST_BUILT_HERE)
  set(host_prefix "${prefix}")
  if(NOT host_files)
    message(FATAL_ERROR "the stand-ins built here were not installed into ${prefix}")
  endif()
else()
  if(host_files)
    message(FATAL_ERROR "an install against an installed host framework holds its files: ${host_files}")
  endif()
  set(host_prefix)
  foreach(dir IN LISTS PREFIX_PATH)
    file(GLOB_RECURSE found "${dir}/*/libCorvaneM02.so*")
    if(found AND NOT host_prefix)
      set(host_prefix "${dir}")
      list(GET found 0 host_library)
      get_filename_component(host_libdir "${host_library}" DIRECTORY)
    endif()
  endforeach()
  if(NOT host_prefix)
    message(FATAL_ERROR "no libCorvaneM02 under PREFIX_PATH '${PREFIX_PATH}'")
  endif()
endif()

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
  set(run_path "${libdir}")
  if(host_libdir)
    string(APPEND run_path ":${host_libdir}")
  endif()
  set(launch ${CMAKE_COMMAND} -E env "LD_LIBRARY_PATH=${run_path}" ${EMULATOR})
  set(suffix "")
endif()

function(expect_feet program)
  run(${launch} "${program}${suffix}")
  string(REPLACE "\r\n" "\n" output "${output}")
  if(NOT output STREQUAL "3.3\n")
    message(FATAL_ERROR "${program} printed '${output}', expected ToFeet(1), 3.3")
  endif()
endfunction()

# expect_host_found(<build folder>): the consumer found the host framework's
# two packages under host_prefix.
function(expect_host_found build)
  foreach(host CorvaneM02 CorvaneGeomM02)
    file(STRINGS "${build}/CMakeCache.txt" dir REGEX "^${host}_DIR:")
    if(NOT dir MATCHES "=${host_prefix}/")
      message(FATAL_ERROR "the consumer in ${build} found ${host} at '${dir}', not under ${host_prefix}")
    endif()
  endforeach()
endfunction()

# find_package against the installed prefix; BuildingShared's package finds
# the host framework's two packages for the consumer. A cross toolchain
# searches for packages only under its roots, to which the consumer adds
# the prefix.
# (The search path goes in the environment: a list would not survive run().)
if(TOOLCHAIN)
  list(APPEND cross_options "-DCMAKE_FIND_ROOT_PATH=${prefix}")
endif()
string(REPLACE ";" ":" search_path "${prefix};${PREFIX_PATH}")
run(${CMAKE_COMMAND} -E env "CMAKE_PREFIX_PATH=${search_path}"
    ${CMAKE_COMMAND} -S "${consumer}" -B "${WORK_DIR}/find_package" -G Ninja ${cross_options}
    "-DCMAKE_CXX_COMPILER=${CXX}" -DCMAKE_BUILD_TYPE=Release)
expect_host_found("${WORK_DIR}/find_package")
run(${CMAKE_COMMAND} --build "${WORK_DIR}/find_package")
expect_feet("${WORK_DIR}/find_package/app")

# The C++17 application, named BuildingShared_DIR alone. Stand-ins installed
# beside the library are found in its prefix; a framework installed
# elsewhere, on the search path as a host would have it.
string(REPLACE ";" ":" search_path "${PREFIX_PATH}")
if(HOST_BUILT_HERE)
  set(search_path "")
endif()
run(${CMAKE_COMMAND} -E env "CMAKE_PREFIX_PATH=${search_path}"
    ${CMAKE_COMMAND} -S "${CMAKE_CURRENT_LIST_DIR}/consumer17" -B "${WORK_DIR}/cxx17" -G Ninja ${cross_options}
    "-DBuildingShared_DIR=${libdir}/cmake/BuildingShared" "-DCMAKE_CXX_COMPILER=${CXX}" -DCMAKE_BUILD_TYPE=Release)
expect_host_found("${WORK_DIR}/cxx17")
run(${CMAKE_COMMAND} --build "${WORK_DIR}/cxx17")
file(READ "${WORK_DIR}/cxx17/compile_commands.json" commands)
if(commands MATCHES "-std=[^ ]*(20|2a)")
  message(FATAL_ERROR "the C++17 application was compiled with a C++20 flag:\n${commands}")
endif()
file(STRINGS "${libdir}/cmake/BuildingShared/BuildingSharedConfigVersion.cmake" version
  REGEX "^set\\(PACKAGE_VERSION \"")
string(REGEX REPLACE "^set\\(PACKAGE_VERSION \"([0-9]+)\\.([0-9]+)\\.([0-9]+)\"\\).*" "\\1;\\2;\\3" version "${version}")
list(GET version 0 major)
list(GET version 1 minor)
list(GET version 2 patch)
math(EXPR number "${major} * 10000 + ${minor} * 100 + ${patch}")
run(${launch} "${WORK_DIR}/cxx17/app17${suffix}")
string(REPLACE "\r\n" "\n" output "${output}")
if(NOT output STREQUAL "3.3\nBuildingShared ${major}.${minor}.${patch} (${number}), C++ 201703\n")
  message(FATAL_ERROR "the C++17 application printed '${output}', expected ToFeet(1), 3.3, version "
    "${major}.${minor}.${patch} (${number}) and C++ 201703")
endif()

# pkg-config against the same prefix. A .pc file cannot carry a language
# level, so this consumer names the header's C++17, as the pkg-config
# command line of docs/building.md does.
run(${CMAKE_COMMAND} -E env "PKG_CONFIG_PATH=${pkgconfig_dir}" pkg-config --cflags --libs buildingshared)
string(STRIP "${output}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
run(${CXX} -std=c++17 "${consumer}/main.cpp" ${flags} -o "${WORK_DIR}/pkgconfig_app${suffix}")
expect_feet("${WORK_DIR}/pkgconfig_app")

if(TOOLCHAIN)
  message(STATUS "find_package, C++17 and pkg-config consumers print ToFeet(1) under ${EMULATOR}")
  return()
endif()

# The source tree as a subdirectory of another project.
string(REPLACE ";" ":" search_path "${PREFIX_PATH}")
run(${CMAKE_COMMAND} -E env "CMAKE_PREFIX_PATH=${search_path}"
    ${CMAKE_COMMAND} -S "${consumer}" -B "${WORK_DIR}/subdirectory" -G Ninja
    "-DBUILDINGSHARED_SOURCE_DIR=${SOURCE_DIR}" "-DCMAKE_CXX_COMPILER=${CXX}" -DCMAKE_BUILD_TYPE=Release)
run(${CMAKE_COMMAND} --build "${WORK_DIR}/subdirectory")
expect_feet("${WORK_DIR}/subdirectory/app")
message(STATUS "find_package, C++17, pkg-config and add_subdirectory consumers print ToFeet(1)")
