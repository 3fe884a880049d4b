# A soft-float ARM build is refused when it is configured, with the reason,
# and an ARM build with a VFP unit is not: the project is configured with
# Debian's armel compiler (arm-linux-gnueabi-g++, -mfloat-abi=soft) and then
# with the same compiler told to use VFP registers (-mfloat-abi=softfp).
#   cmake -DCXX=<arm-linux-gnueabi-g++> -DSOURCE_DIR=<tree> -DWORK_DIR=<dir> -P soft_float_refusal_test.cmake
# Without CXX (no armel compiler on this machine) the test says so and is
# skipped.
cmake_policy(VERSION 3.25)
if(NOT CXX)
  message("skipped: no arm-linux-gnueabi-g++ (Debian package g++-arm-linux-gnueabi) on this machine")
  return()
endif()
file(REMOVE_RECURSE "${WORK_DIR}")

# configure(<folder> <flags>): configures the library alone for 32-bit ARM
# Linux with CXX and <flags>; sets status and log.
function(configure folder flags)
  execute_process(COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${WORK_DIR}/${folder}" -G Ninja
                          -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=arm "-DCMAKE_CXX_COMPILER=${CXX}"
                          "-DCMAKE_CXX_FLAGS=${flags}" -DBUILDINGSHARED_TEST=OFF -DBUILDINGSHARED_BENCH=OFF
                          -DBUILDINGSHARED_EXAMPLES=OFF -DBUILDINGSHARED_HOST_STANDINS=ON
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(status "${status}" PARENT_SCOPE)
  set(log "${out}${err}" PARENT_SCOPE)
endfunction()

configure(soft "")
if(status EQUAL 0)
  message(FATAL_ERROR "a soft-float ARM build (${CXX}) was configured: nothing refused it")
endif()
if(NOT log MATCHES "soft-float ARM \\(-mfloat-abi=soft, __SOFTFP__\\) is refused: libgcc")
  message(FATAL_ERROR "the soft-float ARM build failed to configure, but not for its refusal's reason:\n${log}")
endif()

configure(vfp "-march=armv7-a -mfloat-abi=softfp -mfpu=vfpv3-d16")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "an ARM build with a VFP unit (-mfloat-abi=softfp) was refused too:\n${log}")
endif()
message(STATUS "${CXX}: soft-float refused, softfp with VFP configured")
