# Checks that a program prints what it must: to the byte what a file holds
# (the examples), or a message (the refusals of the threats' checks); and
# that it ends with the status it must, 0 unless it is to fail.
#   cmake -DEXPECTED=<file> -DCOMMAND_0=<program> [-DCOMMAND_1=<argument>...] -P check_output.cmake
#       standard output must be the file's bytes (a Windows program's "\r\n"
#       is read as "\n", as execute_process reads every program's), and the
#       program must succeed;
#   cmake -DSAYS=<text> [-DFAILS=ON] -DCOMMAND_0=<program> [-DCOMMAND_1=<argument>...] -P check_output.cmake
#       standard output and error together must hold <text>, each run of
#       spaces and line breaks in either taken as one space (so that a
#       message matches however CMake wraps it); with FAILS the program must
#       fail (any status but 0), else succeed.
# The program's command is given a word a definition, an emulator first
# where there is one. readme_test.cmake includes this file for
# check_output(); a list file includes it for output_test(), which makes
# such a test, and command_definitions().
include_guard(GLOBAL)
cmake_policy(VERSION 3.25)

if(NOT CMAKE_SCRIPT_MODE_FILE)
  # command_definitions(<variable> <program> [<argument>...]): the command
  # as this script and run_command.cmake take it, -DCOMMAND_<n>=<word>.
  function(command_definitions variable)
    set(definitions "")
    set(index 0)
    foreach(word IN LISTS ARGN)
      list(APPEND definitions "-DCOMMAND_${index}=${word}")
      math(EXPR index "${index} + 1")
    endforeach()
    set(${variable} "${definitions}" PARENT_SCOPE)
  endfunction()

  # output_test(<test> {SAYS <text> [FAILS] | EXPECTED <file>} [TIMEOUT <seconds>]
  #             [ENVIRONMENT <variable>=<value>...] COMMAND <program> [<argument>...]):
  # a test that runs the program through this script.
  function(output_test test)
    cmake_parse_arguments(PARSE_ARGV 1 output "FAILS" "SAYS;EXPECTED;TIMEOUT" "ENVIRONMENT;COMMAND")
    if(DEFINED output_EXPECTED)
      set(check -DEXPECTED=${output_EXPECTED})
    else()
      set(check "-DSAYS=${output_SAYS}")
      if(output_FAILS)
        list(APPEND check -DFAILS=ON)
      endif()
    endif()
    if(NOT output_TIMEOUT)
      set(output_TIMEOUT 120)
    endif()
    command_definitions(command ${output_COMMAND})
    add_test(NAME ${test} COMMAND ${CMAKE_COMMAND} ${check} ${command} -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE})
    set_tests_properties(${test} PROPERTIES TIMEOUT ${output_TIMEOUT})
    if(output_ENVIRONMENT)
      set_tests_properties(${test} PROPERTIES ENVIRONMENT "${output_ENVIRONMENT}")
    endif()
  endfunction()
  return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/run_command.cmake)  # command_from_definitions()

# one_space(<variable>): the text in <variable> with each run of white space
# as one space, and none at either end.
function(one_space variable)
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${${variable}}")
  string(STRIP "${text}" text)
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# check_output(COMMAND <program> [<argument>...]
#              {PRINTS <text> [SHOWN_IN <where the text is from>] | SAYS <text> [FAILS]}):
# runs the program and fails the script unless it ends and prints as told.
function(check_output)
  cmake_parse_arguments(PARSE_ARGV 0 check "FAILS" "PRINTS;SHOWN_IN;SAYS" "COMMAND")
  if(NOT check_COMMAND)
    message(FATAL_ERROR "check_output: no program to run")
  endif()
  list(JOIN check_COMMAND " " command)
  execute_process(COMMAND ${check_COMMAND} RESULT_VARIABLE status OUTPUT_VARIABLE printed ERROR_VARIABLE errors)
  if(check_FAILS)
    if(status EQUAL 0)
      message(FATAL_ERROR "${command} succeeded, where it must fail:\n${printed}\n${errors}")
    endif()
  elseif(NOT status EQUAL 0)
    message(FATAL_ERROR "${command} failed (${status}):\n${printed}\n${errors}")
  endif()
  if(DEFINED check_PRINTS)
    if(NOT printed STREQUAL check_PRINTS)
      message(FATAL_ERROR "${command} printed\n${printed}\nwhere ${check_SHOWN_IN} holds\n${check_PRINTS}")
    endif()
    message(STATUS "${command} printed what ${check_SHOWN_IN} holds")
  elseif(DEFINED check_SAYS)
    set(said "${printed}\n${errors}")
    one_space(said)
    set(expected "${check_SAYS}")
    one_space(expected)
    string(FIND "${said}" "${expected}" found)
    if(found EQUAL -1)
      message(FATAL_ERROR "${command} ended with status ${status} without saying\n  ${expected}\n"
        "It printed:\n${printed}\n${errors}")
    endif()
    message(STATUS "${command} ended with status ${status}, saying: ${expected}")
  else()
    message(FATAL_ERROR "check_output: neither PRINTS nor SAYS given")
  endif()
endfunction()

get_filename_component(check_output_script "${CMAKE_SCRIPT_MODE_FILE}" REALPATH)
get_filename_component(check_output_file "${CMAKE_CURRENT_LIST_FILE}" REALPATH)
if(NOT check_output_script STREQUAL check_output_file)
  return()
endif()
command_from_definitions(command)
if(DEFINED EXPECTED)
  file(READ "${EXPECTED}" expected)
  check_output(COMMAND ${command} PRINTS "${expected}" SHOWN_IN "${EXPECTED}")
elseif(FAILS)
  check_output(COMMAND ${command} SAYS "${SAYS}" FAILS)
else()
  check_output(COMMAND ${command} SAYS "${SAYS}")
endif()
