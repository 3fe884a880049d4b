# Cross-compiles for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu and
# runs what it builds under QEMU's user-mode emulator with Debian's aarch64
# libraries as its root for the dynamic loader.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake ...   (or the aarch64 preset)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(BUILDINGSHARED_AARCH64_TRIPLE aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${BUILDINGSHARED_AARCH64_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${BUILDINGSHARED_AARCH64_TRIPLE}-g++)

# Added to, so that a consumer's own roots (-DCMAKE_FIND_ROOT_PATH=<prefix>)
# stay searched.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${BUILDINGSHARED_AARCH64_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# By its full path: a test that starts another program of the build starts
# it through the emulator, with posix_spawn, which searches no PATH.
find_program(BUILDINGSHARED_QEMU qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${BUILDINGSHARED_QEMU};-L;/usr/${BUILDINGSHARED_AARCH64_TRIPLE}")
