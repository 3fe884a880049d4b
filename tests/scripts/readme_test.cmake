# Checks the README's two programs against the README: the "Using it"
# program is examples/using_it.cpp, and it and the Quick start's example run
# print the output block that the README shows after them (the section's
# ```text block).
#   cmake -DREADME=... -DSECTION=<heading> -DSOURCE=<file> -P readme_test.cmake
#       compares the section's ```cpp block with the source file;
#   cmake -DREADME=... -DSECTION=<heading> [-DQUICK_START=ON] -DCOMMAND_0=<program>... -P readme_test.cmake
#       runs the program (an emulator first where there is one) and compares
#       what it prints with the section's output block (check_output.cmake);
#       with QUICK_START, with the arguments of the example program on the
#       Quick start's first line, which are relative to the source tree: the
#       test runs in it.
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/check_output.cmake)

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
command_from_definitions(program)
fenced(text shown)
check_output(COMMAND ${program} ${arguments} PRINTS "${shown}" SHOWN_IN "the README's '${SECTION}'")
