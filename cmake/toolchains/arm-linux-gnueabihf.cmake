# Cross-compiles for 32-bit ARM Linux with a VFP unit (Debian's armhf,
# hard-float: doubles in VFP registers) with Debian's g++-arm-linux-gnueabihf
# and runs what it builds under QEMU's user-mode emulator with Debian's armhf
# libraries as its root for the dynamic loader. Soft-float ARM (armel) is
# refused (src/ExactArithmetic.h).
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/arm-linux-gnueabihf.cmake ...   (or the armhf preset)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(BUILDINGSHARED_CROSS_TRIPLE arm-linux-gnueabihf)
set(BUILDINGSHARED_QEMU_NAME qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/Cross.cmake)
