# Cross-compiles for 64-bit IBM Z Linux (s390x, big-endian) with Debian's
# g++-s390x-linux-gnu and runs what it builds under QEMU's user-mode
# emulator with Debian's s390x libraries as its root for the dynamic loader.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/s390x-linux-gnu.cmake ...   (or the s390x preset)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(BUILDINGSHARED_CROSS_TRIPLE s390x-linux-gnu)
set(BUILDINGSHARED_QEMU_NAME qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/Cross.cmake)
