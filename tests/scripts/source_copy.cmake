# Not a test: what the ABI and release tests share to change the library as
# a release would, in a copy of the source tree.

# copy_source(<source dir> <copy>): what a build and the packages of the
# library alone read (no tests, examples or tools), copied afresh.
function(copy_source source copy)
  file(REMOVE_RECURSE "${copy}")
  file(MAKE_DIRECTORY "${copy}")
  foreach(entry CMakeLists.txt LICENSE abi cmake host include packaging src)
    file(COPY "${source}/${entry}" DESTINATION "${copy}")
  endforeach()
endfunction()

# edit_source(<copy> <file> <old text> <new text>): <file> of the copy with
# its one <old text> made <new text>; fails where the text is not there
# once, so that a change of the source cannot leave an edit undone.
function(edit_source copy file old new)
  file(READ "${copy}/${file}" text)
  string(FIND "${text}" "${old}" first)
  string(FIND "${text}" "${old}" last REVERSE)
  if(first EQUAL -1 OR NOT first EQUAL last)
    message(FATAL_ERROR "${file} does not hold '${old}' once: the edit of this test no longer fits it")
  endif()
  string(REPLACE "${old}" "${new}" text "${text}")
  file(WRITE "${copy}/${file}" "${text}")
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/modules/Exports.cmake)

# first_conversion(<copy> <name variable> <export variable>): the first
# operation of the copy's export list that takes one double, as the tests
# change it: its unqualified name and its line of the list.
function(first_conversion copy name_var line_var)
  buildingshared_read_exports("${copy}/src/exports.txt" names versions)
  foreach(name version IN ZIP_LISTS names versions)
    if(name MATCHES "^CorvaneM0200::Building::Shared::UnitConverter::([A-Za-z]+)\\(double\\)$")
      set(${name_var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
      set(${line_var} "${version} ${name}\n" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${copy}/src/exports.txt lists no operation of one double")
endfunction()

# add_export(<copy> <version>): a new operation, ToYards(double), as a minor
# release adds one: its declaration in the header, its definition, and its
# line in the export list at <version>.
function(add_export copy version)
  first_conversion("${copy}" conversion line)
  edit_source("${copy}" include/BuildingShared/UnitConverter.h
    "    static double ${conversion}(double value);\n"
    "    static double ${conversion}(double value);\n\n    /// Meters to yards on the grid.\n    static double ToYards(double value);\n")
  file(APPEND "${copy}/src/QuantityConversion.cpp"
    "\nnamespace CorvaneM0200::Building::Shared {\n\ndouble UnitConverter::ToYards(double value)\n{\n"
    "    return UnitConverter::${conversion}(value) / 3.0;\n}\n\n}  // namespace CorvaneM0200::Building::Shared\n")
  file(APPEND "${copy}/src/exports.txt" "${version} CorvaneM0200::Building::Shared::UnitConverter::ToYards(double)\n")
endfunction()

# build_library(<copy> <build dir> <build type> <compiler> <toolchain file> <generator>):
# the library alone configured and built afresh from the copy, with the
# stand-ins of its host/; fails with the build's output.
function(build_library copy build type compiler toolchain generator)
  file(REMOVE_RECURSE "${build}")
  set(options -DCMAKE_BUILD_TYPE=${type} -DCMAKE_CXX_COMPILER=${compiler} -DBUILDINGSHARED_HOST_STANDINS=ON
    -DBUILDINGSHARED_TEST=OFF -DBUILDINGSHARED_EXAMPLES=OFF -DBUILDINGSHARED_TOOLS=OFF -DBUILDINGSHARED_BENCH=OFF
    ${ARGN})
  if(toolchain)
    list(APPEND options "-DCMAKE_TOOLCHAIN_FILE=${toolchain}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -S "${copy}" -B "${build}" -G "${generator}" ${options}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(status EQUAL 0)
    execute_process(COMMAND ${CMAKE_COMMAND} --build "${build}"
      RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  endif()
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the library did not build from ${copy}:\n${out}\n${err}")
  endif()
endfunction()
