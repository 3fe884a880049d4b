# The command runner that the test scripts share (package, archive,
# reproducibility, output checks).
# run(<command> [<arg>...]): runs a command, fails the script with its output
# if it ends with any status but 0 (a signal's or a missing program's
# among them), and sets `output` in the caller to what it printed.
#   cmake -DCOMMAND_0=<command> [-DCOMMAND_1=<arg>...] -P run_command.cmake
# runs the command so, and prints what it printed (the runner's own tests).
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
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
