# Builds the Windows archive with CPack (cpack -G ZIP) and checks that it
# holds the DLLs, their import libraries, the headers and the CMake package
# at its top, as the install prefix does.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -P archive_test.cmake
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

include(${CMAKE_CURRENT_LIST_DIR}/run_command.cmake)

run(cpack -G ZIP -B "${WORK_DIR}" --config "${BUILD_DIR}/CPackConfig.cmake")
file(GLOB archive "${WORK_DIR}/*.zip")
list(LENGTH archive count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one .zip, found: ${archive}")
endif()
file(ARCHIVE_EXTRACT INPUT "${archive}" DESTINATION "${WORK_DIR}/contents")
file(GLOB top "${WORK_DIR}/contents/*")
list(LENGTH top count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected the archive to hold one folder, found: ${top}")
endif()
foreach(file
    bin/libBuildingShared.dll bin/libCorvaneM02.dll bin/libCorvaneGeomM02.dll
    lib/libBuildingShared.dll.a lib/libCorvaneM02.dll.a lib/libCorvaneGeomM02.dll.a
    include/BuildingShared/UnitConverter.h include/BuildingShared/Version.h
    include/CorvaneM02/Utf8String.h include/CorvaneGeomM02/DVec3d.h
    lib/cmake/BuildingShared/BuildingSharedConfig.cmake
    lib/cmake/BuildingShared/BuildingSharedTargets.cmake
    lib/pkgconfig/buildingshared.pc)
  if(NOT EXISTS "${top}/${file}")
    file(GLOB_RECURSE listing RELATIVE "${top}" "${top}/*")
    list(JOIN listing "\n  " listing)
    message(FATAL_ERROR "the archive lacks ${file}; it holds:\n  ${listing}")
  endif()
endforeach()
message(STATUS "${archive} holds the DLLs, import libraries, headers and CMake package")
