# What differs between the systems the library is built for, kept out of
# the main list file. Included by the top-level project before any target.

if(WIN32)
  # Programs and DLLs of the build side by side in bin/, as they are
  # installed: the Windows loader looks for a DLL beside the program first.
  if(BUILDINGSHARED_TOP_LEVEL AND NOT CMAKE_RUNTIME_OUTPUT_DIRECTORY)
    set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
  endif()
  # Archives (cpack -G ZIP) hold the prefix's tree itself, bin/ and lib/ at
  # their top, where the Debian packages have /usr.
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/CPackPlatform.cmake)
endif()

# 32-bit x86: g++ and clang do double arithmetic on the x87 unit by default,
# with 80-bit intermediates, and the results would differ from every other
# platform's. The library's own sources (and the tree's tests, which model
# its arithmetic) take SSE2's double arithmetic instead; an application
# built for the x87 unit still gets the library's exact results.
# BuildingSharedExactArithmetic takes these options (CMakeLists.txt).
set(BUILDINGSHARED_X86 OFF)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^([iI][3-6]86|x86|X86|x86_64|AMD64|amd64)$")
  set(BUILDINGSHARED_X86 ON)
endif()
set(BUILDINGSHARED_ARITHMETIC_OPTIONS)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND BUILDINGSHARED_X86 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(BUILDINGSHARED_ARITHMETIC_OPTIONS -msse2 -mfpmath=sse)
endif()

# 32-bit ARM without a floating-point unit (-mfloat-abi=soft, Debian's
# armel) does double arithmetic in libgcc's integer routines, and their
# addition and subtraction (__aeabi_dadd, __aeabi_dsub) round wrongly where
# the exponents are 33 apart and the result falls below the larger operand's
# power of two: the 32 low bits shifted out of the smaller operand are kept
# as one sticky bit, and the one-bit normalising shift then takes a zero as
# the rounding bit: 1 - 0x1.8000000000001p-33 gives 0x1.fffffffe7ffffp-1,
# one unit in the last place below the correctly rounded 0x1.fffffffe8p-1.
# (The same machine code run by an interpreter of its own, not QEMU, gives
# the same wrong bits: the fault is libgcc's, not the emulator's.) So a
# soft-float build is refused; an ARM build with a VFP unit (armhf, or
# -mfloat-abi=softfp) does its arithmetic in hardware and gives x86-64's
# bits.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^arm")
  include(CheckCXXSymbolExists)
  check_cxx_symbol_exists(__SOFTFP__ "" BUILDINGSHARED_ARM_SOFT_FLOAT)
  if(BUILDINGSHARED_ARM_SOFT_FLOAT)
    message(FATAL_ERROR "soft-float ARM (-mfloat-abi=soft, __SOFTFP__) is refused: libgcc's double addition and "
      "subtraction misround where the exponents are 33 apart, so results would differ from every other "
      "platform's. Build with a VFP unit: armhf (arm-linux-gnueabihf) or -mfloat-abi=softfp -mfpu=vfpv3-d16.")
  endif()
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
