# Cross-compiles for 64-bit IBM Z Linux (s390x, big-endian) with Debian's
# g++-s390x-linux-gnu and runs what it builds under QEMU's user-mode
# emulator with Debian's s390x libraries as its root for the dynamic loader.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/s390x-linux-gnu.cmake ...   (or the s390x preset)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)

set(BUILDINGSHARED_S390X_TRIPLE s390x-linux-gnu)
set(CMAKE_C_COMPILER ${BUILDINGSHARED_S390X_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${BUILDINGSHARED_S390X_TRIPLE}-g++)

list(APPEND CMAKE_FIND_ROOT_PATH /usr/${BUILDINGSHARED_S390X_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# By its full path: a test that starts another program of the build starts
# it through the emulator, with posix_spawn, which searches no PATH.
# The build machine's /etc/ld.so.cache, which the cross loader reads,
# names no s390x library: the -L root alone gives the target's.
find_program(BUILDINGSHARED_QEMU qemu-s390x REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${BUILDINGSHARED_QEMU};-L;/usr/${BUILDINGSHARED_S390X_TRIPLE}")
