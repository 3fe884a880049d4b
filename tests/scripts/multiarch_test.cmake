# The packages of two architectures install side by side: the build's own
# (amd64) and those of the library built alone for arm64 with the aarch64
# cross toolchain (cmake/toolchains/aarch64-linux-gnu.cmake, as the aarch64
# preset), all of them installed by one `dpkg --root` into a scratch root of
# its own (no chroot, no maintainer script: the packages have none, and
# nothing of the machine's own dpkg database is touched). Every package must
# then be installed for both architectures, each library in its own
# multiarch folder; dpkg refuses the install where two packages of one name
# share a path whose bytes differ, and keeps only one architecture of a
# package that is not Multi-Arch: same. (The system's libraries are not in
# the scratch root: dependencies are not checked here.)
#   cmake -DSOURCE_DIR=... -DBUILD_DIR=<the amd64 build> -DWORK_DIR=... [-DGENERATOR=...]
#         -P multiarch_test.cmake
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
include(${CMAKE_CURRENT_LIST_DIR}/run_command.cmake)
need_tool(AARCH64_CXX aarch64-linux-gnu-g++ g++-aarch64-linux-gnu)
need_tool(QEMU qemu-aarch64 qemu-user)
need_tool(DPKG_SHLIBDEPS dpkg-shlibdeps dpkg-dev)
if(NOT GENERATOR)
  set(GENERATOR Ninja)
endif()
get_filename_component(cmake_bin "${CMAKE_COMMAND}" DIRECTORY)
set(cpack "${cmake_bin}/cpack")

run("${cpack}" -G DEB -B "${WORK_DIR}/amd64" --config "${BUILD_DIR}/CPackConfig.cmake")
set(cross "${WORK_DIR}/arm64-build")
run(${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${cross}" -G "${GENERATOR}" -DCMAKE_BUILD_TYPE=Release
    "-DCMAKE_TOOLCHAIN_FILE=${SOURCE_DIR}/cmake/toolchains/aarch64-linux-gnu.cmake" -DBUILDINGSHARED_TEST=OFF
    -DBUILDINGSHARED_EXAMPLES=OFF -DBUILDINGSHARED_BENCH=OFF -DBUILDINGSHARED_TOOLS=OFF -DBUILDINGSHARED_HOST_STANDINS=ON)
run(${CMAKE_COMMAND} --build "${cross}" --parallel 4)
run("${cpack}" -G DEB -B "${WORK_DIR}/arm64" --config "${cross}/CPackConfig.cmake")
file(GLOB amd64_debs "${WORK_DIR}/amd64/*_amd64.deb")
file(GLOB arm64_debs "${WORK_DIR}/arm64/*_arm64.deb")
list(LENGTH amd64_debs amd64_count)
list(LENGTH arm64_debs arm64_count)
if(amd64_count EQUAL 0 OR NOT amd64_count EQUAL arm64_count)
  message(FATAL_ERROR "expected as many amd64 as arm64 packages: ${amd64_debs} and ${arm64_debs}")
endif()

# The scratch root: an empty dpkg database that knows arm64 too; dpkg's log
# in the work folder.
set(root "${WORK_DIR}/root")
file(MAKE_DIRECTORY "${root}/var/lib/dpkg/info" "${root}/var/lib/dpkg/updates")
file(TOUCH "${root}/var/lib/dpkg/status" "${root}/var/lib/dpkg/available")
set(dpkg dpkg "--root=${root}" "--log=${WORK_DIR}/dpkg.log" --force-not-root)
run(${dpkg} --add-architecture arm64)
run(${dpkg} --force-script-chrootless --force-depends --install ${amd64_debs} ${arm64_debs})

# Every package installed for both architectures.
run(dpkg-query "--root=${root}" --show "--showformat=\${binary:Package} \${db:Status-Abbrev}\\n")
set(installed "${output}")
foreach(deb IN LISTS amd64_debs)
  get_filename_component(name "${deb}" NAME)
  string(REGEX REPLACE "_.*" "" name "${name}")
  foreach(arch amd64 arm64)
    string(REPLACE "+" "\\+" pattern "${name}")
    if(NOT installed MATCHES "(^|\n)${pattern}:${arch} ii *\n")
      message(FATAL_ERROR "${name}:${arch} is not installed beside the other architecture's; dpkg says:\n${installed}")
    endif()
  endforeach()
endforeach()
# The library's file name, the build's own (from project()).
include("${BUILD_DIR}/release_facts.cmake")
foreach(file usr/lib/x86_64-linux-gnu/${LIBRARY_FILE} usr/lib/aarch64-linux-gnu/${LIBRARY_FILE}
             usr/lib/x86_64-linux-gnu/libBuildingShared.so usr/lib/aarch64-linux-gnu/libBuildingShared.so
             usr/include/BuildingShared/UnitConverter.h)
  if(NOT EXISTS "${root}/${file}")
    message(FATAL_ERROR "the scratch root lacks ${file} after installing both architectures' packages")
  endif()
endforeach()
# dpkg's own check of what it installed: every file as its package has it.
run(${dpkg} --verify)
if(NOT output STREQUAL "")
  message(FATAL_ERROR "dpkg --verify finds installed files changed:\n${output}")
endif()
list(LENGTH amd64_debs count)
message(STATUS "${count} packages of amd64 and of arm64 installed side by side")
