# Cross-compiles for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu and
# runs what it builds under QEMU's user-mode emulator with Debian's aarch64
# libraries as its root for the dynamic loader.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake ...   (or the aarch64 preset)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(BUILDINGSHARED_CROSS_TRIPLE aarch64-linux-gnu)
set(BUILDINGSHARED_QEMU_NAME qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/Cross.cmake)
