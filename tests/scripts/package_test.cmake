# Builds the Debian packages with CPack and checks what each one holds.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DBUILD_TYPE=... -DHOST_BUILT_HERE=ON|OFF
#         -DHOST_DEB_PACKAGES=<runtime>;<development> -P package_test.cmake
# The library's two packages hold none of the host framework's files and
# depend on its packages by the configured names; with the stand-ins built
# here, those names are the stand-ins' own two packages.
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

include(${CMAKE_CURRENT_LIST_DIR}/run_command.cmake)

run(cpack -G DEB -B "${WORK_DIR}" --config "${BUILD_DIR}/CPackConfig.cmake")
list(GET HOST_DEB_PACKAGES 0 host_runtime)
list(GET HOST_DEB_PACKAGES 1 host_development)
# The exported targets' file for the build type.
string(TOLOWER "${BUILD_TYPE}" config)
if(NOT config)
  set(config noconfig)
endif()

# check_package(<name> <file>...): the one package <name>, holding every
# <file> under /usr and, in `listing`, nothing but those and its folders.
function(check_package name)
  file(GLOB deb "${WORK_DIR}/${name}_*.deb")
  list(LENGTH deb count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one package ${name}, found: '${deb}' in ${WORK_DIR}")
  endif()
  run(dpkg-deb --contents "${deb}")
  set(listing "${output}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(held)
  foreach(line IN LISTS lines)
    # "<mode> <owner> <size> <date> <time> ./usr/<path>[ -> <target>]"; folders end in /.
    if(line MATCHES " \\./usr/([^ ]*[^/ ])( -> .*)?$")
      list(APPEND held "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(expected ${ARGN})
  list(SORT held)
  list(SORT expected)
  if(NOT held STREQUAL expected)
    string(REPLACE ";" "\n  " held_lines "${held}")
    string(REPLACE ";" "\n  " expected_lines "${expected}")
    message(FATAL_ERROR "${name} holds\n  ${held_lines}\nexpected\n  ${expected_lines}")
  endif()
  set(deb "${deb}" PARENT_SCOPE)
endfunction()

function(expect_depends name pattern)
  file(GLOB deb "${WORK_DIR}/${name}_*.deb")
  run(dpkg-deb --field "${deb}" Depends)
  string(STRIP "${output}" depends)
  string(REPLACE "." "\\." pattern "${pattern}")
  string(REPLACE "+" "\\+" pattern "${pattern}")
  string(REPLACE "(" "\\(" pattern "${pattern}")
  string(REPLACE ")" "\\)" pattern "${pattern}")
  if(NOT depends MATCHES "(^|, )${pattern}(,|$)")
    message(FATAL_ERROR "${name} depends on '${depends}', not on ${ARGV1}")
  endif()
endfunction()

check_package(libbuildingshared1
  "lib/libBuildingShared.so.1" "lib/libBuildingShared.so.1.0.0")
run(dpkg-deb -x "${deb}" "${WORK_DIR}/runtime")
if(NOT OBJDUMP)
  set(OBJDUMP objdump)
endif()
run(${OBJDUMP} -p "${WORK_DIR}/runtime/usr/lib/libBuildingShared.so.1.0.0")
if(NOT output MATCHES "SONAME +libBuildingShared\\.so\\.1\n")
  message(FATAL_ERROR "libBuildingShared.so.1.0.0 lacks the SONAME libBuildingShared.so.1:\n${output}")
endif()
expect_depends(libbuildingshared1 "${host_runtime}")

# Every package is for the machine whose code the library holds, named as
# dpkg names it, whatever machine built it: known here from the ELF file.
run(${OBJDUMP} -f "${WORK_DIR}/runtime/usr/lib/libBuildingShared.so.1.0.0")
set(deb_architectures "elf64-x86-64=amd64" "elf32-i386=i386" "elf64-littleaarch64=arm64" "elf64-s390=s390x"
                      "elf64-powerpcle=ppc64el" "elf64-littleriscv=riscv64" "elf32-littlearm=arm")
set(architecture)
foreach(pair IN LISTS deb_architectures)
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 format)
  if(output MATCHES "file format ${format}\n")
    list(GET pair 1 architecture)
  endif()
endforeach()
# 32-bit ARM: armhf where the ELF header's flags say the hard-float ABI
# (doubles in VFP registers), armel where they say the soft-float one.
if(architecture STREQUAL "arm")
  run(${OBJDUMP} -p "${WORK_DIR}/runtime/usr/lib/libBuildingShared.so.1.0.0")
  if(output MATCHES "\\[hard-float ABI\\]")
    set(architecture armhf)
  elseif(output MATCHES "\\[soft-float ABI\\]")
    set(architecture armel)
  else()
    message(FATAL_ERROR "libBuildingShared.so.1.0.0 states no ARM float ABI:\n${output}")
  endif()
endif()
if(NOT architecture)
  message(FATAL_ERROR "no Debian architecture known here for libBuildingShared.so.1.0.0:\n${output}")
endif()

check_package(libbuildingshared-dev
  "include/BuildingShared/UnitConverter.h" "include/BuildingShared/Version.h" "lib/libBuildingShared.so"
  "lib/cmake/BuildingShared/BuildingSharedConfig.cmake"
  "lib/cmake/BuildingShared/BuildingSharedConfigVersion.cmake"
  "lib/cmake/BuildingShared/BuildingSharedTargets.cmake"
  "lib/cmake/BuildingShared/BuildingSharedTargets-${config}.cmake"
  "lib/pkgconfig/buildingshared.pc")
expect_depends(libbuildingshared-dev "libbuildingshared1 (= 1.0.0)")
expect_depends(libbuildingshared-dev "${host_development}")

file(GLOB debs RELATIVE "${WORK_DIR}" "${WORK_DIR}/*.deb")
if(HOST_BUILT_HERE)
  check_package(${host_runtime}
    "lib/libCorvaneM02.so.1" "lib/libCorvaneM02.so.1.0.0"
    "lib/libCorvaneGeomM02.so.1" "lib/libCorvaneGeomM02.so.1.0.0")
  check_package(${host_development}
    "include/CorvaneM02/Utf8String.h" "include/CorvaneGeomM02/DVec3d.h"
    "lib/libCorvaneM02.so" "lib/libCorvaneGeomM02.so"
    "lib/cmake/CorvaneM02/CorvaneM02Config.cmake" "lib/cmake/CorvaneM02/CorvaneM02ConfigVersion.cmake"
    "lib/cmake/CorvaneM02/CorvaneM02Targets.cmake" "lib/cmake/CorvaneM02/CorvaneM02Targets-${config}.cmake"
    "lib/cmake/CorvaneGeomM02/CorvaneGeomM02Config.cmake"
    "lib/cmake/CorvaneGeomM02/CorvaneGeomM02ConfigVersion.cmake"
    "lib/cmake/CorvaneGeomM02/CorvaneGeomM02Targets.cmake"
    "lib/cmake/CorvaneGeomM02/CorvaneGeomM02Targets-${config}.cmake")
  expect_depends(${host_development} "${host_runtime} (= 1.0.0)")
  list(LENGTH debs count)
  if(NOT count EQUAL 4)
    message(FATAL_ERROR "expected four packages, found: ${debs}")
  endif()
else()
  list(LENGTH debs count)
  if(NOT count EQUAL 2)
    message(FATAL_ERROR "against an installed host framework, expected the library's two packages only: ${debs}")
  endif()
endif()
foreach(deb IN LISTS debs)
  run(dpkg-deb -f "${WORK_DIR}/${deb}" Architecture)
  string(STRIP "${output}" field)
  if(NOT field STREQUAL architecture)
    message(FATAL_ERROR "${deb} says Architecture: ${field}; its library is built for ${architecture}")
  endif()
endforeach()
message(STATUS "the library's and the host framework's packages hold what they should, for ${architecture}: ${debs}")
