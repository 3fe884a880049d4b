# Cross-compiles for 32-bit x86 Linux with Debian's g++-i686-linux-gnu and
# runs what it builds through the cross loader with Debian's i686 libraries
# (cmake/runners/i686-run): directly where the kernel runs i686 programs (an
# x86-64 Linux kernel does), else under QEMU's user-mode emulator.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i686-linux-gnu.cmake ...   (or the i686 preset)
# The compiler's default double arithmetic is the x87 unit's; the library's
# own sources are built with SSE2 instead (cmake/modules/Platforms.cmake).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(BUILDINGSHARED_CROSS_TRIPLE i686-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/Cross.cmake)

set(BUILDINGSHARED_I686_LOADER ${BUILDINGSHARED_CROSS_ROOT}/lib/ld-linux.so.2)
if(NOT EXISTS ${BUILDINGSHARED_I686_LOADER})
  message(FATAL_ERROR "no i686 dynamic loader at ${BUILDINGSHARED_I686_LOADER} (Debian package libc6-i386-cross)")
endif()
execute_process(COMMAND ${BUILDINGSHARED_I686_LOADER} --version
  RESULT_VARIABLE _i686_status OUTPUT_QUIET ERROR_QUIET)
if(_i686_status EQUAL 0)
  set(_i686_launcher direct)
else()
  find_program(BUILDINGSHARED_QEMU qemu-i386 REQUIRED)
  set(_i686_launcher ${BUILDINGSHARED_QEMU})
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR
  "${CMAKE_CURRENT_LIST_DIR}/../runners/i686-run;${BUILDINGSHARED_CROSS_ROOT};${_i686_launcher}")
