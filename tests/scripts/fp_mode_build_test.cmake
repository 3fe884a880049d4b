# Builds of the library with options that would change its results or the
# floating-point mode of the process that loads it: each is refused, with
# its reason, at configure time or by the check of the built library; and
# contraction in CMAKE_CXX_FLAGS, which the library's own options undo,
# gives a library that passes that check.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DCXX=... [-DTOOLCHAIN=...]
#         "-DCONTRACT_FLAGS=<options>" -P fp_mode_build_test.cmake
# CONTRACT_FLAGS are the target's options for fused multiply-add
# instructions with contraction (-march=haswell -ffp-contract=fast on x86).
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

# A wrapper, as some build systems put in front of the compiler or the
# linker: it runs the command it is given with its options appended last.
function(make_wrapper name)
  list(JOIN ARGN " " options)
  file(WRITE "${WORK_DIR}/${name}" "#!/bin/sh\nexec \"$@\" ${options}\n")
  file(CHMOD "${WORK_DIR}/${name}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()
make_wrapper(append-contraction ${CONTRACT_FLAGS})
list(JOIN CONTRACT_FLAGS " " contract_flags)
make_wrapper(append-unsafe-math -funsafe-math-optimizations)
make_wrapper(append-fast-math -ffast-math)
make_wrapper(append-finite-math -ffinite-math-only)

set(configure_args -G "${GENERATOR}" -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_COMPILER=${CXX}"
  -DBUILDINGSHARED_TEST=OFF -DBUILDINGSHARED_EXAMPLES=OFF -DBUILDINGSHARED_BENCH=OFF
  -DBUILDINGSHARED_INSTALL=OFF -DBUILDINGSHARED_HOST_STANDINS=ON)
if(TOOLCHAIN)
  list(APPEND configure_args "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}")
endif()

# The GNU driver links fast-math start-up code only where the target has
# it (x86, ARM and aarch64 among them; not s390x, POWER or RISC-V): elsewhere linking
# with -funsafe-math-optimizations gives a library that passes its check.
execute_process(COMMAND "${CXX}" -print-file-name=crtfastmath.o
  OUTPUT_VARIABLE crtfastmath OUTPUT_STRIP_TRAILING_WHITESPACE)
if(IS_ABSOLUTE "${crtfastmath}" AND EXISTS "${crtfastmath}")
  set(unsafe_link_refusal "build|writes the floating-point control register")
else()
  set(unsafe_link_refusal "none|")
endif()

# <case name>|<configure option>|<stage that refuses: configure or build, or
# none>|<what the refusal says>
list(APPEND cases
  "fast-math-first|-DCMAKE_CXX_FLAGS=-ffast-math -O2|configure|CMAKE_CXX_FLAGS holds -ffast-math"
  "ofast-for-release|-DCMAKE_CXX_FLAGS_RELEASE=-Ofast -DNDEBUG|configure|CMAKE_CXX_FLAGS_RELEASE holds -Ofast"
  "unsafe-math-at-link|-DCMAKE_SHARED_LINKER_FLAGS=-funsafe-math-optimizations -Wl,-O1|configure|CMAKE_SHARED_LINKER_FLAGS holds -funsafe-math-optimizations"
  "finite-math-undone-later|-DCMAKE_CXX_FLAGS=-ffinite-math-only -fno-fast-math|configure|CMAKE_CXX_FLAGS holds -ffinite-math-only"
  "wrapper-appends-contraction|-DCMAKE_CXX_COMPILER_LAUNCHER=${WORK_DIR}/append-contraction|build|holds fused multiply-adds"
  "wrapper-appends-fast-math|-DCMAKE_CXX_COMPILER_LAUNCHER=${WORK_DIR}/append-fast-math|build|do not build it with fast-math"
  "wrapper-appends-finite-math|-DCMAKE_CXX_COMPILER_LAUNCHER=${WORK_DIR}/append-finite-math|build|finite-math-only"
  "linker-wrapper-appends-unsafe-math|-DCMAKE_CXX_LINKER_LAUNCHER=${WORK_DIR}/append-unsafe-math|${unsafe_link_refusal}"
  "contraction-in-the-flags|-DCMAKE_CXX_FLAGS=${contract_flags}|none|")

foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 1 option)
  list(GET case 2 stage)
  list(GET case 3 reason)
  set(build "${WORK_DIR}/${name}")
  execute_process(COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${build}" ${configure_args} "${option}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(status EQUAL 0 AND NOT stage STREQUAL "configure")
    execute_process(COMMAND ${CMAKE_COMMAND} --build "${build}" --target BuildingShared
      RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(done "built")
  else()
    set(done "configured")
  endif()
  string(REGEX REPLACE "[ \n]+" " " said "${out}${err}")  # the reason may be wrapped over lines
  if(stage STREQUAL "none")
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${name}: the library with ${option} was not ${done}:\n${out}${err}")
    endif()
  elseif(status EQUAL 0)
    message(FATAL_ERROR "${name}: the library with ${option} was ${done}; it should be refused at ${stage}")
  elseif(NOT said MATCHES "${reason}")
    message(FATAL_ERROR "${name}: the library with ${option} was not ${done}, but not because "
      "it '${reason}':\n${out}${err}")
  endif()
  if(stage STREQUAL "none")
    message(STATUS "${name}: ${option}: built, and the built library passed its check")
  else()
    message(STATUS "${name}: ${option}: refused at ${stage}, saying '${reason}'")
  endif()
endforeach()
