# Checks that the benchmark program's --benchmark_format=json prints one
# JSON object alone, with one row for each benchmark that the program lists.
#   cmake -DBENCH=<BuildingSharedBench> -P json_output_test.cmake
execute_process(COMMAND ${BENCH} --benchmark_list_tests OUTPUT_VARIABLE listed RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "--benchmark_list_tests failed (${status})")
endif()
string(STRIP "${listed}" listed)
string(REPLACE "\n" ";" listed "${listed}")
execute_process(COMMAND ${BENCH} --benchmark_min_time=0.001 --benchmark_format=json
  OUTPUT_VARIABLE json RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "--benchmark_format=json failed (${status})")
endif()
# CMake's parser stops at the end of the first value: whatever follows it
# (a table) is looked for here.
string(STRIP "${json}" stripped)
if(NOT stripped MATCHES "^{.*}$")
  message(FATAL_ERROR "standard output holds more than one JSON object:\n${json}")
endif()
string(JSON rows ERROR_VARIABLE error LENGTH "${json}" benchmarks)
if(error)
  message(FATAL_ERROR "standard output is not the JSON of the rows: ${error}\n${json}")
endif()
set(names "")
math(EXPR last "${rows} - 1")
foreach(row RANGE ${last})
  string(JSON name GET "${json}" benchmarks ${row} name)
  list(APPEND names "${name}")
endforeach()
if(NOT names STREQUAL listed)
  message(FATAL_ERROR "the JSON rows\n  ${names}\nare not the benchmarks\n  ${listed}")
endif()
message(STATUS "${rows} rows, every benchmark")
