# An example's check.
#   cmake -DPROGRAM=... -DEXPECTED=... [-DEMULATOR=...] -P check_output.cmake
#       runs PROGRAM and compares what it prints, to the byte (a Windows
#       program's line ends taken as "\n"), with the file EXPECTED;
#   cmake -DREADME=... -DPROGRAM=<source> -P check_output.cmake
#       compares the README's "Using it" program with the source PROGRAM.
cmake_policy(VERSION 3.25)

if(README)
  # The first ```cpp block after the heading, without its fences.
  file(READ "${README}" readme)
  string(FIND "${readme}" "\n## Using it\n" start)
  if(start EQUAL -1)
    message(FATAL_ERROR "${README} has no section '## Using it'")
  endif()
  string(SUBSTRING "${readme}" ${start} -1 section)
  string(FIND "${section}" "\n```cpp\n" open)
  if(open EQUAL -1)
    message(FATAL_ERROR "the README's 'Using it' has no ```cpp block")
  endif()
  math(EXPR open "${open} + 8")
  string(SUBSTRING "${section}" ${open} -1 body)
  string(FIND "${body}" "\n```" close)
  math(EXPR close "${close} + 1")
  string(SUBSTRING "${body}" 0 ${close} shown)
  file(READ "${PROGRAM}" source)
  if(NOT shown STREQUAL source)
    message(FATAL_ERROR "the README's 'Using it' program differs from ${PROGRAM}:\n${shown}")
  endif()
  message(STATUS "the README's 'Using it' program is ${PROGRAM}")
  return()
endif()

execute_process(COMMAND ${EMULATOR} "${PROGRAM}" RESULT_VARIABLE status OUTPUT_VARIABLE printed ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed (${status}):\n${printed}\n${errors}")
endif()
string(REPLACE "\r\n" "\n" printed "${printed}")
file(READ "${EXPECTED}" expected)
if(NOT printed STREQUAL expected)
  message(FATAL_ERROR "${PROGRAM} printed\n${printed}\nwhere ${EXPECTED} holds\n${expected}")
endif()
message(STATUS "${PROGRAM} printed what ${EXPECTED} holds")
