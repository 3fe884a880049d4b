# GoogleTest built with the cross compiler from Debian's source package
# (googletest, in /usr/src/googletest), where the build machine's libgtest
# cannot be linked. Gives the targets of find_package(GTest) that the tests
# use: GTest::gtest and GTest::gtest_main.
# Only the googletest project of the sources is built.
set(BUILDINGSHARED_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
  "GoogleTest sources to build with the cross compiler")
if(NOT EXISTS ${BUILDINGSHARED_GOOGLETEST_SOURCE}/googletest/CMakeLists.txt)
  message(FATAL_ERROR "no GoogleTest sources in ${BUILDINGSHARED_GOOGLETEST_SOURCE} "
                      "(Debian package googletest)")
endif()

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(${BUILDINGSHARED_GOOGLETEST_SOURCE}/googletest ${PROJECT_BINARY_DIR}/googletest
                 EXCLUDE_FROM_ALL SYSTEM)

foreach(name gtest gtest_main)
  # Our warning flags are for our code, not for GoogleTest's.
  target_compile_options(${name} PRIVATE -w)
  if(NOT TARGET GTest::${name})
    add_library(GTest::${name} ALIAS ${name})
  endif()
endforeach()
