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

if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
endif()
