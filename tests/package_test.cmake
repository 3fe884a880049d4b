# Builds the Debian packages with CPack and checks what each one holds.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -P package_test.cmake
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

include(${CMAKE_CURRENT_LIST_DIR}/run_command.cmake)

run(cpack -G DEB -B "${WORK_DIR}" --config "${BUILD_DIR}/CPackConfig.cmake")

function(check_package pattern)
  file(GLOB deb "${WORK_DIR}/${pattern}")
  list(LENGTH deb count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one package ${pattern}, found: ${deb}")
  endif()
  run(dpkg-deb --contents "${deb}")
  set(listing "${output}")
  foreach(file IN LISTS ARGN)
    string(REGEX REPLACE "([.+])" "\\\\\\1" escaped "${file}")
    if(NOT listing MATCHES " \\./usr/${escaped}( |\n)")
      message(FATAL_ERROR "${pattern} lacks /usr/${file}:\n${listing}")
    endif()
  endforeach()
  set(listing "${listing}" PARENT_SCOPE)
  set(deb "${deb}" PARENT_SCOPE)
endfunction()

check_package("libbuildingshared1_*.deb"
  "lib/libBuildingShared.so.1" "lib/libBuildingShared.so.1.0.0"
  "lib/libCorvaneM02.so.1" "lib/libCorvaneGeomM02.so.1")
if(listing MATCHES "include/|\\.so \\->|\\.so\n|cmake/|pkgconfig/")
  message(FATAL_ERROR "the runtime package holds development files:\n${listing}")
endif()
run(dpkg-deb -x "${deb}" "${WORK_DIR}/runtime")
if(NOT OBJDUMP)
  set(OBJDUMP objdump)
endif()
run(${OBJDUMP} -p "${WORK_DIR}/runtime/usr/lib/libBuildingShared.so.1.0.0")
if(NOT output MATCHES "SONAME +libBuildingShared\\.so\\.1\n")
  message(FATAL_ERROR "libBuildingShared.so.1.0.0 lacks the SONAME libBuildingShared.so.1:\n${output}")
endif()

check_package("libbuildingshared-dev_*.deb"
  "include/BuildingShared/UnitConverter.h" "include/CorvaneM02/Utf8String.h" "include/CorvaneGeomM02/DVec3d.h"
  "lib/libBuildingShared.so" "lib/libCorvaneM02.so" "lib/libCorvaneGeomM02.so"
  "lib/cmake/BuildingShared/BuildingSharedConfig.cmake"
  "lib/cmake/BuildingShared/BuildingSharedConfigVersion.cmake"
  "lib/cmake/BuildingShared/BuildingSharedTargets.cmake"
  "lib/pkgconfig/buildingshared.pc")
if(listing MATCHES " \\./usr/lib/[^ \n]+\\.so\\.[0-9]")
  message(FATAL_ERROR "the development package holds the runtime library:\n${listing}")
endif()
run(dpkg-deb --field "${deb}" Depends)
if(NOT output MATCHES "libbuildingshared1 \\(= ")
  message(FATAL_ERROR "libbuildingshared-dev does not depend on its runtime: ${output}")
endif()
message(STATUS "runtime and development packages hold what they should")
