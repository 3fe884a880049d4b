# Fails unless a library's dynamic symbol table (an ELF library's, read with
# nm -D) or export table (a DLL's, read with objdump -p) holds exactly the
# functions of its export list (src/exports.txt, host/exports/<library>.txt):
# no helper, no constant, no template code, and none of them missing.
# With PREFIX, only the exports whose names begin with it are compared: a
# library of default visibility, as the stand-ins are, also exports what
# the compiler instantiates in it (std::string's members in a debug build,
# a sanitizer's type names), which is none of its interface.
#   cmake -DLIBRARY=<shared library or .dll> -DEXPORTS=<list> [-DPREFIX=<name prefix>] [-DNM=<nm>]
#         [-DOBJDUMP=<objdump>] -P exports_test.cmake
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/modules/Exports.cmake)

if(NOT NM)
  set(NM nm)
endif()
if(NOT OBJDUMP)
  set(OBJDUMP objdump)
endif()

buildingshared_read_exports("${EXPORTS}" listed versions)
set(found)
if(LIBRARY MATCHES "\\.dll$")
  # A DLL: the names of its export table, as objdump -p lists them after
  # "[Ordinal/Name Pointer] Table", one "[<n>] <mangled name>" a line.
  execute_process(COMMAND ${OBJDUMP} -p "${LIBRARY}"
    OUTPUT_VARIABLE table RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p failed on ${LIBRARY}: ${errors}")
  endif()
  string(REGEX REPLACE ".*\\[Ordinal/Name Pointer\\] Table[^\n]*\n" "" table "${table}")
  string(REGEX REPLACE "\n[ \t]*\n.*" "" table "${table}")
  string(REPLACE "\n" ";" lines "${table}")
  set(mangled)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*\\[ *[0-9]+\\] (.+)$")
      list(APPEND mangled "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(mangled)
    execute_process(COMMAND c++filt ${mangled} OUTPUT_VARIABLE names RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "c++filt failed")
    endif()
    string(STRIP "${names}" names)
    string(REPLACE "\n" ";" found "${names}")
  endif()
else()
  buildingshared_dynamic_symbols("${NM}" "${LIBRARY}" mangled found)
  # A constructor is exported twice (complete and base object), one name.
  list(REMOVE_DUPLICATES found)
endif()

if(PREFIX)
  string(REGEX REPLACE "([][.*+?^$()|\\])" "\\\\\\1" prefix_pattern "${PREFIX}")
  list(FILTER found INCLUDE REGEX "^${prefix_pattern}")
endif()
buildingshared_compare_exports(problems "${found}" "${listed}")
if(problems)
  message(FATAL_ERROR "the exports of ${LIBRARY} are not those of ${EXPORTS}:${problems}")
endif()
list(LENGTH found count)
message(STATUS "${count} exported functions, all of them listed in ${EXPORTS}")
