# What the cross toolchain files share (not a toolchain file itself):
# Debian's cross compiler for BUILDINGSHARED_CROSS_TRIPLE (with the
# BUILDINGSHARED_CROSS_SUFFIX that MinGW-w64's posix-threads flavour has),
# its libraries' root /usr/<triple> for finding and for the emulator, and,
# where BUILDINGSHARED_QEMU_NAME names one, QEMU's user-mode emulator with
# that root for the dynamic loader. The emulator is found by its full path:
# a test that starts another program of the build starts it through the
# emulator, with posix_spawn, which searches no PATH.
if(NOT CMAKE_SYSTEM_NAME)
  set(CMAKE_SYSTEM_NAME Linux)
endif()
set(CMAKE_C_COMPILER ${BUILDINGSHARED_CROSS_TRIPLE}-gcc${BUILDINGSHARED_CROSS_SUFFIX})
set(CMAKE_CXX_COMPILER ${BUILDINGSHARED_CROSS_TRIPLE}-g++${BUILDINGSHARED_CROSS_SUFFIX})
set(BUILDINGSHARED_CROSS_ROOT /usr/${BUILDINGSHARED_CROSS_TRIPLE})

# Added to, so that a consumer's own roots (-DCMAKE_FIND_ROOT_PATH=<prefix>)
# stay searched.
list(APPEND CMAKE_FIND_ROOT_PATH ${BUILDINGSHARED_CROSS_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The build machine's /etc/ld.so.cache, which the cross loader reads, names
# none of the target's libraries: the -L root alone gives them.
if(BUILDINGSHARED_QEMU_NAME)
  find_program(BUILDINGSHARED_QEMU ${BUILDINGSHARED_QEMU_NAME} REQUIRED)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${BUILDINGSHARED_QEMU};-L;${BUILDINGSHARED_CROSS_ROOT}")
endif()
