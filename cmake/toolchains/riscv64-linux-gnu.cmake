# Cross-compiles for 64-bit RISC-V Linux with Debian's g++-riscv64-linux-gnu
# and runs what it builds under QEMU's user-mode emulator with Debian's
# riscv64 libraries as its root for the dynamic loader.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/riscv64-linux-gnu.cmake ...   (or the riscv64 preset)
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(BUILDINGSHARED_CROSS_TRIPLE riscv64-linux-gnu)
set(BUILDINGSHARED_QEMU_NAME qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/Cross.cmake)
