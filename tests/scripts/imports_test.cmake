# Fails if an ELF library calls a C library function that keeps its state
# for all threads at once (REFUSED), that is, has it among the undefined
# symbols of its dynamic symbol table (nm -D); and unless it calls each of
# EXPECTED, so that a listing that shows nothing is not taken as clean.
# The bearing operations read the thread's decimal separator with
# nl_langinfo, never with localeconv, whose one buffer every thread fills:
# that race shows only now and then, even under ThreadSanitizer.
#   cmake -DLIBRARY=<library> -DNM=<nm> -DREFUSED=<name>,... -DEXPECTED=<name>,... -P imports_test.cmake
cmake_policy(VERSION 3.25)
execute_process(COMMAND ${NM} -D --undefined-only --format=posix "${LIBRARY}"
  OUTPUT_VARIABLE table RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}: ${errors}")
endif()
# posix format: "<name>[@<version>] <type>", one a line.
string(REPLACE "\n" ";" lines "${table}")
set(imports)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ @]+)(@[^ ]*)? [A-Za-z]")
    list(APPEND imports "${CMAKE_MATCH_1}")
  endif()
endforeach()
string(REPLACE "," ";" refused "${REFUSED}")
string(REPLACE "," ";" expected "${EXPECTED}")
set(problems)
foreach(name IN LISTS refused)
  if(name IN_LIST imports)
    string(APPEND problems "\n  calls ${name}")
  endif()
endforeach()
foreach(name IN LISTS expected)
  if(NOT name IN_LIST imports)
    string(APPEND problems "\n  does not call ${name}")
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "${LIBRARY}:${problems}")
endif()
message(STATUS "${LIBRARY} calls ${EXPECTED} and none of ${REFUSED}")
