# The command runner that the test scripts share (package, archive,
# reproducibility, output checks).
# run(<command> [<arg>...]): runs a command, fails the script with its output
# if it ends with any status but 0 (a signal's or a missing program's
# among them), and sets `output` in the caller to what it printed.
#   cmake -P run_command.cmake -- <command> [<arg>...]
# runs the command so, and prints what it printed (the runner's own tests).
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed (${status}): ${command}\n${out}\n${err}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

# command_after_dashes(<variable>): the script's arguments after `--`, the
# command that a script runs as its callers wrote it.
function(command_after_dashes variable)
  set(command "")
  set(after OFF)
  math(EXPR last "${CMAKE_ARGC} - 1")
  foreach(index RANGE ${last})
    if(after)
      string(REPLACE ";" "\\;" argument "${CMAKE_ARGV${index}}")
      list(APPEND command "${argument}")
    elseif(CMAKE_ARGV${index} STREQUAL "--")
      set(after ON)
    endif()
  endforeach()
  set(${variable} "${command}" PARENT_SCOPE)
endfunction()

get_filename_component(run_command_script "${CMAKE_SCRIPT_MODE_FILE}" REALPATH)
get_filename_component(run_command_file "${CMAKE_CURRENT_LIST_FILE}" REALPATH)
if(run_command_script STREQUAL run_command_file)
  command_after_dashes(command)
  run(${command})
  message(STATUS "ran: ${output}")
endif()
