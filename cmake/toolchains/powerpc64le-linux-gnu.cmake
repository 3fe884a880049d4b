# Cross-compiles for 64-bit little-endian POWER Linux (Debian's ppc64el) with
# Debian's g++-powerpc64le-linux-gnu and runs what it builds under QEMU's
# user-mode emulator with Debian's ppc64el libraries as its root for the
# dynamic loader.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/powerpc64le-linux-gnu.cmake ...   (or the ppc64el preset)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(BUILDINGSHARED_CROSS_TRIPLE powerpc64le-linux-gnu)
set(BUILDINGSHARED_QEMU_NAME qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/Cross.cmake)
