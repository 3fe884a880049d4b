# Cross-compiles for 32-bit x86 Linux with Debian's g++-i686-linux-gnu and
# runs what it builds under QEMU's user-mode emulator with Debian's i686
# libraries as its root for the dynamic loader.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/i686-linux-gnu.cmake ...   (or the i686 preset)
# The compiler's default double arithmetic is the x87 unit's, with excess
# precision; the library's own sources are built with SSE2 instead
# (cmake/Platforms.cmake).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(BUILDINGSHARED_CROSS_TRIPLE i686-linux-gnu)
set(BUILDINGSHARED_QEMU_NAME qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCross.cmake)

# The cross loader would read the build machine's /etc/ld.so.cache, which on
# an x86-64 machine with libc6-i386 names that package's 32-bit libraries in
# /lib32: a program then gets its C and C++ libraries from there, beside the
# cross loader, and hangs in its first pthread_create. So the emulator runs
# the cross loader itself with --inhibit-cache: it takes the libraries from
# LD_LIBRARY_PATH, the program's run path and /lib, under the -L root, only.
set(BUILDINGSHARED_I686_LOADER ${BUILDINGSHARED_CROSS_ROOT}/lib/ld-linux.so.2)
if(NOT EXISTS ${BUILDINGSHARED_I686_LOADER})
  message(FATAL_ERROR "no i686 dynamic loader at ${BUILDINGSHARED_I686_LOADER} (Debian package libc6-i386-cross)")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR
  "${BUILDINGSHARED_QEMU};-L;${BUILDINGSHARED_CROSS_ROOT};${BUILDINGSHARED_I686_LOADER};--inhibit-cache")
