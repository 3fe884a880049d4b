# What the Linux cross toolchain files share: Debian's cross compiler for
# BUILDINGSHARED_CROSS_TRIPLE, its libraries' root /usr/<triple> for finding
# and for the emulator, and, where BUILDINGSHARED_QEMU_NAME names one, QEMU's
# user-mode emulator by its full path (a test that starts another program of
# the build starts it through the emulator, with posix_spawn, which searches
# no PATH). The file that includes this one sets CMAKE_CROSSCOMPILING_EMULATOR
# from BUILDINGSHARED_QEMU and BUILDINGSHARED_CROSS_ROOT.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${BUILDINGSHARED_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${BUILDINGSHARED_CROSS_TRIPLE}-g++)
set(BUILDINGSHARED_CROSS_ROOT /usr/${BUILDINGSHARED_CROSS_TRIPLE})

# Added to, so that a consumer's own roots (-DCMAKE_FIND_ROOT_PATH=<prefix>)
# stay searched.
list(APPEND CMAKE_FIND_ROOT_PATH ${BUILDINGSHARED_CROSS_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(BUILDINGSHARED_QEMU_NAME)
  find_program(BUILDINGSHARED_QEMU ${BUILDINGSHARED_QEMU_NAME} REQUIRED)
endif()
