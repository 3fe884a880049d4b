# The library's ABI against the one recorded for its soname (abi/): abidiff
# (libabigail) compares the exported functions' symbols and every type that
# they reach, as the library's debug information (DWARF) describes them:
# those of its header and of the host framework's headers that it was built
# with. (No header filter: the debug information names the headers by the
# build's mapped paths, ./include/..., which such a filter would not match.) Any change but an addition is refused: a removed
# or renamed export, a parameter or return type changed, a layout changed
# of a type that crosses the boundary. Those need a new soname.
#   cmake -DRECORD=<abi/....abi> -DLIBRARY=<libBuildingShared.so.1.0.0> -DABIDIFF=<abidiff> -P abi_test.cmake
# With -DVARIANTS=<work folder> instead of LIBRARY, it shows the rule on
# copies of the record, each changed as a release might change the library:
# an export removed and a parameter's type changed are refused, a new
# internal function and a new export pass.
cmake_policy(VERSION 3.25)
if(NOT ABIDIFF)
  message(FATAL_ERROR "abidiff was not found (Debian package abigail-tools)")
endif()

if(NOT EXISTS "${RECORD}")
  message(STATUS "skipped: no ABI recorded for this architecture (${RECORD})")
  return()
endif()

# abi_compare(<old> <new> <status variable> <report variable>): abidiff's
# status, 0 where the new ABI has all of the old one unchanged.
function(abi_compare old new status_var report_var)
  execute_process(COMMAND ${ABIDIFF} --no-added-syms "${old}" "${new}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${status_var} "${status}" PARENT_SCOPE)
  set(${report_var} "${out}${err}" PARENT_SCOPE)
endfunction()

if(NOT VARIANTS)
  abi_compare("${RECORD}" "${LIBRARY}" status report)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${LIBRARY} does not keep the ABI recorded in ${RECORD} (abidiff status ${status}: "
      "4, a change; 12, an incompatible one; 1 or 2, abidiff failed). Such a change needs a new soname "
      "(docs/building.md):\n${report}")
  endif()
  message(STATUS "${LIBRARY} keeps the ABI of ${RECORD}")
  return()
endif()

file(REMOVE_RECURSE "${VARIANTS}")
file(MAKE_DIRECTORY "${VARIANTS}")
file(READ "${RECORD}" abi)
# ToFeet's declaration, <member-function ...> to </member-function>, and
# its ELF symbol's line.
set(mangled _ZN12CorvaneM02008Building6Shared13UnitConverter6ToFeetEd)
string(FIND "${abi}" "<function-decl name='ToFeet' mangled-name='${mangled}'" at)
string(SUBSTRING "${abi}" 0 ${at} before)
string(FIND "${before}" "<member-function" begin REVERSE)
string(SUBSTRING "${abi}" ${at} -1 after)
string(FIND "${after}" "</member-function>" length)
math(EXPR length "${at} - ${begin} + ${length} + 18")
string(SUBSTRING "${abi}" ${begin} ${length} declaration)
math(EXPR end "${begin} + ${length}")
string(SUBSTRING "${abi}" 0 ${begin} head)
string(SUBSTRING "${abi}" ${end} -1 tail)
if(at EQUAL -1 OR begin EQUAL -1 OR NOT declaration MATCHES "</member-function>$"
   OR NOT abi MATCHES "(    <elf-symbol name='${mangled}'[^\n]*\n)")
  message(FATAL_ERROR "${RECORD} holds no declaration and ELF symbol of ToFeet as this test expects")
endif()
set(symbol "${CMAKE_MATCH_1}")
foreach(type double float)
  if(NOT abi MATCHES "<type-decl name='${type}' size-in-bits='[0-9]+' id='([^']+)'/>")
    message(FATAL_ERROR "${RECORD} declares no type ${type}")
  endif()
  set(${type} "${CMAKE_MATCH_1}")
endforeach()

# ToFeet(double) removed.
string(REPLACE "${symbol}" "" removed "${head}${tail}")
# ToFeet's parameter a float.
string(REPLACE "<parameter type-id='${double}'/>" "<parameter type-id='${float}'/>" changed "${declaration}")
set(parameter_changed "${head}${changed}${tail}")
# A function of the library's own, which no symbol exports.
string(REPLACE " elf-symbol-id='${mangled}'" "" internal "${declaration}")
string(REPLACE "ToFeet" "RoundToGrid" internal "${internal}")
string(REPLACE "6RoundToGrid" "11RoundToGrid" internal "${internal}")
set(internal_added "${head}${declaration}\n${internal}${tail}")
# A new export, ToYards(double).
string(REPLACE "6ToFeet" "7ToYards" yards "${declaration}")
string(REPLACE "'ToFeet'" "'ToYards'" yards "${yards}")
string(REPLACE "6ToFeet" "7ToYards" yards_symbol "${symbol}")
string(REPLACE "${symbol}" "${symbol}${yards_symbol}" export_added "${head}${declaration}\n${yards}${tail}")

set(failures)
foreach(case "removed;refused" "parameter_changed;refused" "internal_added;passed" "export_added;passed")
  list(GET case 0 name)
  list(GET case 1 expected)
  file(WRITE "${VARIANTS}/${name}.abi" "${${name}}")
  abi_compare("${RECORD}" "${VARIANTS}/${name}.abi" status report)
  if(status EQUAL 0)
    set(outcome passed)
  elseif(status EQUAL 4 OR status EQUAL 12)
    set(outcome refused)
  else()
    message(FATAL_ERROR "abidiff failed (${status}) on ${VARIANTS}/${name}.abi:\n${report}")
  endif()
  if(NOT outcome STREQUAL expected)
    string(APPEND failures "\n${name}: ${outcome} (status ${status}), expected ${expected}:\n${report}")
  endif()
  message(STATUS "${name}: ${outcome}")
endforeach()
if(failures)
  message(FATAL_ERROR "the ABI check judged changes wrongly:${failures}")
endif()
