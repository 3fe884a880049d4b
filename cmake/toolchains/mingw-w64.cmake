# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 g++, the
# posix-threads flavour (std::thread, std::mutex), and runs what it builds
# under Wine: tests and test discovery go through cmake/runners/wine-run.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64.cmake ...   (or the mingw preset)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(BUILDINGSHARED_CROSS_TRIPLE x86_64-w64-mingw32)
set(BUILDINGSHARED_CROSS_SUFFIX -posix)
include(${CMAKE_CURRENT_LIST_DIR}/Cross.cmake)
set(CMAKE_RC_COMPILER ${BUILDINGSHARED_CROSS_TRIPLE}-windres)
set(CMAKE_OBJDUMP ${BUILDINGSHARED_CROSS_TRIPLE}-objdump CACHE FILEPATH "objdump for PE files")

# The compiler's run-time DLLs (libstdc++-6, libgcc_s_seh-1, libwinpthread-1)
# stay where Debian puts them for the build's own tests, which Wine runs
# with them on WINEPATH; the install and the archive hold copies beside the
# library (CMakeLists.txt).
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
  OUTPUT_VARIABLE _stdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
  OUTPUT_VARIABLE _winpthread OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(_stdcxx_dir "${_stdcxx}" DIRECTORY)
get_filename_component(_winpthread_dir "${_winpthread}" DIRECTORY)
set(BUILDINGSHARED_RUNTIME_DIRS "${_stdcxx_dir}:${_winpthread_dir}")

# wine-run <prefix> <dll dirs> <program> [args]: a Wine prefix of the build
# tree's own, no Wine debug output, and the DLLs of the compiler and of the
# build (every program and DLL of the build lands in bin/) on WINEPATH.
set(CMAKE_CROSSCOMPILING_EMULATOR
  "${CMAKE_CURRENT_LIST_DIR}/../runners/wine-run;${CMAKE_BINARY_DIR}/wine;${CMAKE_BINARY_DIR}/bin:${BUILDINGSHARED_RUNTIME_DIRS}")
