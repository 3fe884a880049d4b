# The library refuses to be built with excess precision: its source,
# compiled by an x86 g++ told to do double arithmetic on the x87 unit
# (__FLT_EVAL_METHOD__ 2), stops at its guard with the guard's message, and
# compiles with SSE2 arithmetic, so that nothing else stops it.
#   cmake -DCXX=<g++> -DSOURCE=<file> "-DINCLUDES=<dir>;..." -P x87_refusal_test.cmake
# Without CXX (no x86 g++ on this machine) the test says so and is skipped.
cmake_policy(VERSION 3.25)
if(NOT CXX)
  message("skipped: ${SKIP_REASON}")
  return()
endif()

set(compile "${CXX}" -std=c++20 -fsyntax-only)
foreach(dir IN LISTS INCLUDES)
  list(APPEND compile "-I${dir}")
endforeach()

execute_process(COMMAND ${compile} -mfpmath=387 "${SOURCE}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0)
  message(FATAL_ERROR "${SOURCE} compiled with x87 arithmetic (-mfpmath=387) by ${CXX}: no guard refused it")
endif()
if(NOT err MATCHES "keeps excess precision")
  message(FATAL_ERROR "${SOURCE} did not compile with -mfpmath=387, but not for its guard's reason:\n${out}${err}")
endif()

execute_process(COMMAND ${compile} -msse2 -mfpmath=sse "${SOURCE}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SOURCE} did not compile with SSE2 arithmetic (-msse2 -mfpmath=sse) either:\n${out}${err}")
endif()
message(STATUS "${CXX} refuses ${SOURCE} with -mfpmath=387 and compiles it with -msse2 -mfpmath=sse")
