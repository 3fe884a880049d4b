# A script, not a test's properties: what the program must print is read from
# the README when the test runs and compared byte for byte.
# The README's two programs, checked against the README: the Quick start's
# example run and the "Using it" program, each with the output block that
# the README shows after it (the section's ```text block).
#   cmake -DREADME=... -DSECTION=<heading> -DSOURCE=<file> -P readme_test.cmake
#       compares the section's ```cpp block with the source file;
#   cmake -DREADME=... -DSECTION=<heading> -DPROGRAM=... [-DQUICK_START=ON]
#         [-DWORKING_DIR=...] [-DEMULATOR=...] -P readme_test.cmake
#       runs PROGRAM and compares what it prints with the section's output
#       block; with QUICK_START, with the arguments of the example program
#       on the Quick start's first line, in WORKING_DIR.
cmake_policy(VERSION 3.25)

file(READ "${README}" readme)
string(FIND "${readme}" "\n## ${SECTION}\n" start)
if(start EQUAL -1)
  message(FATAL_ERROR "${README} has no section '## ${SECTION}'")
endif()
string(SUBSTRING "${readme}" ${start} -1 section)
string(SUBSTRING "${section}" 1 -1 rest)
string(FIND "${rest}" "\n## " next)
if(NOT next EQUAL -1)
  string(SUBSTRING "${rest}" 0 ${next} section)
endif()

# fenced(<language> <variable>): the section's first block fenced as
# ```<language>, without its fences.
function(fenced language variable)
  string(FIND "${section}" "\n```${language}\n" open)
  if(open EQUAL -1)
    message(FATAL_ERROR "the README's '${SECTION}' has no ```${language} block")
  endif()
  string(LENGTH "\n```${language}\n" fence)
  math(EXPR open "${open} + ${fence}")
  string(SUBSTRING "${section}" ${open} -1 body)
  string(FIND "${body}" "\n```" close)
  string(SUBSTRING "${body}" 0 ${close} body)
  set(${variable} "${body}\n" PARENT_SCOPE)
endfunction()

if(SOURCE)
  fenced(cpp shown)
  file(READ "${SOURCE}" source)
  if(NOT shown STREQUAL source)
    message(FATAL_ERROR "the README's '${SECTION}' program differs from ${SOURCE}:\n${shown}")
  endif()
  return()
endif()

set(arguments)
if(QUICK_START)
  # The first line's last command runs the example: its arguments are
  # the README's, relative to the source tree.
  fenced(sh commands)
  string(REGEX MATCH "^[^\n]*" first "${commands}")
  if(NOT first MATCHES "&& *[^ ]*tools/parcel/parcel +([^&]*)$")
    message(FATAL_ERROR "the Quick start's first line does not end by running the example: ${first}")
  endif()
  string(STRIP "${CMAKE_MATCH_1}" arguments)
  separate_arguments(arguments UNIX_COMMAND "${arguments}")
endif()
if(NOT WORKING_DIR)
  set(WORKING_DIR .)
endif()
execute_process(COMMAND ${EMULATOR} "${PROGRAM}" ${arguments} WORKING_DIRECTORY "${WORKING_DIR}"
  RESULT_VARIABLE status OUTPUT_VARIABLE printed ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ${arguments} failed (${status}):\n${printed}\n${errors}")
endif()
string(REPLACE "\r\n" "\n" printed "${printed}")
fenced(text shown)
if(NOT printed STREQUAL shown)
  message(FATAL_ERROR "${PROGRAM} ${arguments} printed\n${printed}\nwhere the README's '${SECTION}' shows\n${shown}")
endif()
message(STATUS "${PROGRAM} ${arguments} printed what the README's '${SECTION}' shows")
