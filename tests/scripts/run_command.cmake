# The command runner and the check for tools that the test scripts share
# (package, archive, ABI, reproducibility, output checks).
#   cmake -DCOMMAND_0=<command> [-DCOMMAND_1=<arg>...] -P run_command.cmake
# runs the command with run(), and prints what it printed (the runner's own
# tests).

# The Debian package of each program that the scripts run.
set(buildingshared_tool_packages
  abidiff=abigail-tools cpack=cmake dpkg=dpkg dpkg-architecture=dpkg-dev dpkg-deb=dpkg dpkg-shlibdeps=dpkg-dev
  file=file lintian=lintian nm=binutils objcopy=binutils objdump=binutils readelf=binutils)
# tool_package(<program> <variable>): the Debian package of <program> (a
# name or a path) in <variable>, or "its Debian package" where none is known.
function(tool_package program variable)
  get_filename_component(name "${program}" NAME)
  set(package "its Debian package")
  foreach(pair IN LISTS buildingshared_tool_packages)
    if(pair MATCHES "^([^=]+)=(.+)$" AND name STREQUAL CMAKE_MATCH_1)
      set(package "Debian package ${CMAKE_MATCH_2}")
    endif()
  endforeach()
  set(${variable} "${package}" PARENT_SCOPE)
endfunction()

# need_tool(<variable> <program> <package>): <variable> names <program>, found
# on the PATH where the caller has not set it. Where it is missing, the
# script says
#   skipped: <program> not found (Debian package <package>)
# and fails: ctest reports that as Skipped (SKIP_REGULAR_EXPRESSION
# BUILDINGSHARED_SKIPPED), never as Passed.
function(need_tool variable program package)
  if(NOT ${variable})
    find_program(buildingshared_found_${variable} ${program})
    set(${variable} "${buildingshared_found_${variable}}")
  endif()
  if(NOT ${variable})
    message(STATUS "skipped: ${program} not found (Debian package ${package})")
    message(FATAL_ERROR "${program} is needed by this test")
  endif()
  set(${variable} "${${variable}}" PARENT_SCOPE)
endfunction()

# run(<command> [<arg>...]): runs a command, fails the script with its output
# if it fails, and sets `output` in the caller to what it printed. A program
# that cannot be run is named with its Debian package.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    if(status MATCHES "No such file or directory")
      list(GET ARGN 0 program)
      tool_package("${program}" package)
      message(FATAL_ERROR "${program} not found (${package}): ${command}")
    endif()
    message(FATAL_ERROR "failed (${status}): ${command}\n${out}\n${err}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

# command_from_definitions(<variable>): the command that a script runs as its
# caller wrote it, one word a definition: -DCOMMAND_0=<program>
# -DCOMMAND_1=<argument>... (check_output.cmake's command_definitions()
# makes them). A word a definition, rather than a list or words after `--`,
# since cmake takes some words after `--` as its own (-L, -N).
function(command_from_definitions variable)
  set(command "")
  set(index 0)
  while(DEFINED COMMAND_${index})
    string(REPLACE ";" "\\;" word "${COMMAND_${index}}")
    list(APPEND command "${word}")
    math(EXPR index "${index} + 1")
  endwhile()
  if(index EQUAL 0)
    message(FATAL_ERROR "no command given (-DCOMMAND_0=<program> ...)")
  endif()
  set(${variable} "${command}" PARENT_SCOPE)
endfunction()

get_filename_component(run_command_script "${CMAKE_SCRIPT_MODE_FILE}" REALPATH)
get_filename_component(run_command_file "${CMAKE_CURRENT_LIST_FILE}" REALPATH)
if(run_command_script STREQUAL run_command_file)
  command_from_definitions(command)
  run(${command})
  message(STATUS "ran: ${output}")
endif()
