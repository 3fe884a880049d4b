# Cross-compiles for 64-bit IBM Z Linux (s390x, big-endian) with Debian's
# g++-s390x-linux-gnu and runs what it builds under QEMU's user-mode
# emulator with Debian's s390x libraries as its root for the dynamic loader.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/s390x-linux-gnu.cmake ...   (or the s390x preset)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(BUILDINGSHARED_CROSS_TRIPLE s390x-linux-gnu)
set(BUILDINGSHARED_QEMU_NAME qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCross.cmake)

# The build machine's /etc/ld.so.cache, which the cross loader reads,
# names no s390x library: the -L root alone gives the target's.
set(CMAKE_CROSSCOMPILING_EMULATOR "${BUILDINGSHARED_QEMU};-L;${BUILDINGSHARED_CROSS_ROOT}")
