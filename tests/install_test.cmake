# Installs the built tree into a scratch prefix, then builds and runs a
# small consumer three ways: find_package, pkg-config and add_subdirectory.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DCXX=... -P install_test.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")
set(consumer "${SOURCE_DIR}/tests/consumer")

cmake_policy(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/run_command.cmake)

function(expect_feet program)
  run(${CMAKE_COMMAND} -E env "LD_LIBRARY_PATH=${libdir}" ${program})
  if(NOT output STREQUAL "3.3\n")
    message(FATAL_ERROR "${program} printed '${output}', expected ToFeet(1), 3.3")
  endif()
endfunction()

run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}")
file(GLOB_RECURSE pc_files "${prefix}/*/buildingshared.pc")
list(LENGTH pc_files pc_count)
if(NOT pc_count EQUAL 1)
  message(FATAL_ERROR "expected one buildingshared.pc under ${prefix}, found: ${pc_files}")
endif()
get_filename_component(pkgconfig_dir "${pc_files}" DIRECTORY)
get_filename_component(libdir "${pkgconfig_dir}" DIRECTORY)

# find_package against the installed prefix.
run(${CMAKE_COMMAND} -S "${consumer}" -B "${WORK_DIR}/find_package" -G Ninja
    "-DCMAKE_PREFIX_PATH=${prefix}" "-DCMAKE_CXX_COMPILER=${CXX}" -DCMAKE_BUILD_TYPE=Release)
run(${CMAKE_COMMAND} --build "${WORK_DIR}/find_package")
expect_feet("${WORK_DIR}/find_package/app")

# pkg-config against the same prefix.
run(${CMAKE_COMMAND} -E env "PKG_CONFIG_PATH=${pkgconfig_dir}" pkg-config --cflags --libs buildingshared)
string(STRIP "${output}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
run(${CXX} -std=c++20 "${consumer}/main.cpp" ${flags} -o "${WORK_DIR}/pkgconfig_app")
expect_feet("${WORK_DIR}/pkgconfig_app")

# The source tree as a subdirectory of another project.
run(${CMAKE_COMMAND} -S "${consumer}" -B "${WORK_DIR}/subdirectory" -G Ninja
    "-DBUILDINGSHARED_SOURCE_DIR=${SOURCE_DIR}" "-DCMAKE_CXX_COMPILER=${CXX}" -DCMAKE_BUILD_TYPE=Release)
run(${CMAKE_COMMAND} --build "${WORK_DIR}/subdirectory")
expect_feet("${WORK_DIR}/subdirectory/app")
message(STATUS "find_package, pkg-config and add_subdirectory consumers print ToFeet(1)")
