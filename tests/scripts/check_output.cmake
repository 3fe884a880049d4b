# A script, not a test's properties: what an example prints is compared to
# the byte with a file, which no regular expression says.
#   cmake -DPROGRAM=... -DEXPECTED=... [-DEMULATOR=...] -P check_output.cmake
# runs PROGRAM and compares what it prints (a Windows program's line ends
# taken as "\n") with the file EXPECTED.
cmake_policy(VERSION 3.25)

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
