# Included by tests/install after its consumers: the parcel program built as
# a user of the installed library builds a program, as a project of its own
# (tools/parcel) that finds the library with find_package, against the
# prefix that Install.IntoAPrefix fills; it must print the README's Quick
# start report. Native builds only: a cross build's consumers show the
# same finding of the package.
if(CMAKE_CROSSCOMPILING)
  return()
endif()
set(parcel_build ${work}/Install/ParcelAsAProjectOfItsOwn)
add_test(NAME Install.ParcelAsAProjectOfItsOwn
  COMMAND ${CMAKE_CTEST_COMMAND} --build-and-test ${PROJECT_SOURCE_DIR}/tools/parcel ${parcel_build}
          --build-generator ${CMAKE_GENERATOR}
          --build-options -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
          --test-command ${CMAKE_COMMAND} -E chdir ${PROJECT_SOURCE_DIR}
                         ${CMAKE_COMMAND} -DREADME=${PROJECT_SOURCE_DIR}/README.md "-DSECTION=Quick start"
                         -DQUICK_START=ON -DCOMMAND_0=${parcel_build}/parcel
                         -P ${PROJECT_SOURCE_DIR}/tests/scripts/readme_test.cmake)
set_tests_properties(Install.ParcelAsAProjectOfItsOwn PROPERTIES FIXTURES_REQUIRED installed TIMEOUT 300
  ENVIRONMENT "CMAKE_PREFIX_PATH=${search_path};LD_LIBRARY_PATH=${host_libraries}"
  PASS_REGULAR_EXPRESSION "printed what the README's 'Quick start' holds")
