# What differs between the systems the library is built for, kept out of
# the main list file. Included by the top-level project before any target.

if(WIN32)
  # Programs and DLLs of the build side by side in bin/, as they are
  # installed: the Windows loader looks for a DLL beside the program first.
  if(BUILDINGSHARED_TOP_LEVEL AND NOT CMAKE_RUNTIME_OUTPUT_DIRECTORY)
    set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
  endif()
endif()
# What cpack does for each generator: archives (cpack -G ZIP) hold the
# prefix's tree itself, bin/ and lib/ at their top, where the Debian
# packages have /usr; the Debian packages need dpkg-shlibdeps.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/CPackPlatform.cmake)

# 32-bit x86 computes with SSE2, not the x87 unit's excess precision
# (docs/threats.md); BuildingSharedExactArithmetic takes these options.
set(BUILDINGSHARED_X86 OFF)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^([iI][3-6]86|x86|X86|x86_64|AMD64|amd64)$")
  set(BUILDINGSHARED_X86 ON)
endif()
set(BUILDINGSHARED_ARITHMETIC_OPTIONS)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND BUILDINGSHARED_X86 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(BUILDINGSHARED_ARITHMETIC_OPTIONS -msse2 -mfpmath=sse)
endif()

# The Debian packages are for the target's architecture, named as dpkg
# names it; left to CPack (dpkg --print-architecture) for any other. 32-bit
# ARM is two Debian architectures, told apart by the float ABI: armhf passes
# doubles in VFP registers (__ARM_PCS_VFP), armel in integer ones.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
      set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE i386)
    else()
      set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
    endif()
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^[iI][3-6]86$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE i386)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^arm")
    include(CheckCXXSymbolExists)
    check_cxx_symbol_exists(__ARM_PCS_VFP "" BUILDINGSHARED_ARM_HARD_FLOAT)
    if(BUILDINGSHARED_ARM_HARD_FLOAT)
      set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE armhf)
    else()
      set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE armel)
    endif()
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(ppc64le|powerpc64le)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ppc64el)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(riscv64|s390x)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${CMAKE_SYSTEM_PROCESSOR})
  endif()
endif()
