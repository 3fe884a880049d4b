# Builds the Windows archive with CPack (cpack -G ZIP) and checks that it
# holds the DLLs, their import libraries, the headers, the CMake package and
# the licence at its top, as the install prefix does, and the licence notices
# of the compiler's DLLs that it bundles; that every DLL which a
# DLL of the archive imports is in the archive or is one of Windows' own;
# that every DLL is stripped (no debug sections, no symbol table); and that a
# program loads the library from the unpacked archive under Wine, with no
# folder of the build or of the compiler on the search path.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DOBJDUMP=<objdump for PE files>
#         -DLOADER=<fp_mode_host program> "-DEMULATOR=<wine-run;prefix;...>" -P archive_test.cmake
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

include(${CMAKE_CURRENT_LIST_DIR}/run_command.cmake)

run(cpack -G ZIP -B "${WORK_DIR}" --config "${BUILD_DIR}/CPackConfig.cmake")
file(GLOB archive "${WORK_DIR}/*.zip")
list(LENGTH archive count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one .zip, found: ${archive}")
endif()
file(ARCHIVE_EXTRACT INPUT "${archive}" DESTINATION "${WORK_DIR}/contents")
file(GLOB top "${WORK_DIR}/contents/*")
list(LENGTH top count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected the archive to hold one folder, found: ${top}")
endif()
foreach(file
    bin/libBuildingShared.dll bin/libCorvaneM02.dll bin/libCorvaneGeomM02.dll
    lib/libBuildingShared.dll.a lib/libCorvaneM02.dll.a lib/libCorvaneGeomM02.dll.a
    include/BuildingShared/UnitConverter.h include/BuildingShared/Version.h
    include/CorvaneM02/Utf8String.h include/CorvaneGeomM02/DVec3d.h
    lib/cmake/BuildingShared/BuildingSharedConfig.cmake
    lib/cmake/BuildingShared/BuildingSharedTargets.cmake
    lib/pkgconfig/buildingshared.pc share/doc/BuildingShared/LICENSE)
  if(NOT EXISTS "${top}/${file}")
    file(GLOB_RECURSE listing RELATIVE "${top}" "${top}/*")
    list(JOIN listing "\n  " listing)
    message(FATAL_ERROR "the archive lacks ${file}; it holds:\n  ${listing}")
  endif()
endforeach()

# The DLLs that every Windows has, which the archive need not hold: the
# system's own and the C runtime's.
set(windows_dlls "^(kernel32|ntdll|user32|advapi32|shell32|ole32|ws2_32|bcrypt|msvcrt|ucrtbase|api-ms-win-.*)\\.dll$")
file(GLOB_RECURSE packaged RELATIVE "${top}" "${top}/*.dll")
set(packaged_names "")
foreach(dll IN LISTS packaged)
  get_filename_component(name "${dll}" NAME)
  string(TOLOWER "${name}" name)
  list(APPEND packaged_names "${name}")
endforeach()
foreach(dll IN LISTS packaged)
  run(${OBJDUMP} -p "${top}/${dll}")
  string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${output}")
  foreach(import IN LISTS imports)
    string(REGEX REPLACE "^DLL Name: " "" import "${import}")
    string(STRIP "${import}" import)
    string(TOLOWER "${import}" name)
    if(NOT name IN_LIST packaged_names AND NOT name MATCHES "${windows_dlls}")
      list(JOIN packaged "\n  " listing)
      message(FATAL_ERROR "${dll} imports ${import}, which is neither in the archive nor one of Windows' "
        "own DLLs: a host application that loads the library from the archive fails. The archive's DLLs:\n  ${listing}")
    endif()
  endforeach()
endforeach()

# The licence notices of the compiler's DLLs, beside the project's LICENSE:
# every DLL but the project's own is named in runtime/README.txt with its
# notice files, which the archive holds and which say what that DLL's
# licence asks to be carried with it.
# <DLL>|<what its notices must say>...
set(notice_rules
  "libstdc\\+\\+-6\\.dll|GCC RUNTIME LIBRARY EXCEPTION|GNU GENERAL PUBLIC LICENSE[ \n]+Version 3"
  "libgcc_s_[a-z0-9]+-1\\.dll|GCC RUNTIME LIBRARY EXCEPTION|GNU GENERAL PUBLIC LICENSE[ \n]+Version 3"
  "libwinpthread-1\\.dll|winpthreads|Permission is hereby granted, free of charge")
set(notice_dir "${top}/share/doc/BuildingShared/runtime")
if(NOT EXISTS "${notice_dir}/README.txt")
  message(FATAL_ERROR "the archive has no share/doc/BuildingShared/runtime/README.txt naming the run-time DLLs' notices")
endif()
file(STRINGS "${notice_dir}/README.txt" notice_index)
foreach(dll IN LISTS packaged)
  get_filename_component(name "${dll}" NAME)
  if(name MATCHES "^lib(BuildingShared|CorvaneM02|CorvaneGeomM02)\\.dll$")
    continue()
  endif()
  set(files)
  foreach(line IN LISTS notice_index)
    if(line MATCHES "^([^:]+): (.+)$" AND CMAKE_MATCH_1 STREQUAL name)
      string(REPLACE " and " ";" files "${CMAKE_MATCH_2}")
    endif()
  endforeach()
  if(NOT files)
    message(FATAL_ERROR "runtime/README.txt names no licence notice of ${name}")
  endif()
  set(notices "")
  foreach(file IN LISTS files)
    if(NOT EXISTS "${notice_dir}/${file}")
      message(FATAL_ERROR "the archive lacks runtime/${file}, ${name}'s notice")
    endif()
    file(READ "${notice_dir}/${file}" text)
    string(APPEND notices "${text}")
  endforeach()
  set(ruled OFF)
  foreach(rule IN LISTS notice_rules)
    string(REPLACE "|" ";" rule "${rule}")
    list(POP_FRONT rule pattern)
    if(name MATCHES "^${pattern}$")
      set(ruled ON)
      foreach(phrase IN LISTS rule)
        if(NOT notices MATCHES "${phrase}")
          message(FATAL_ERROR "${name}'s notices (${files}) do not say '${phrase}'")
        endif()
      endforeach()
    endif()
  endforeach()
  if(NOT ruled)
    message(FATAL_ERROR "${name} is in the archive, and this test knows nothing of its licence")
  endif()
  message(STATUS "${name}: its notices ${files}")
endforeach()

# Stripped: the compiler's DLLs come with debug information that would be
# nine tenths of the archive.
foreach(dll IN LISTS packaged)
  run(${OBJDUMP} -h -t "${top}/${dll}")
  if(output MATCHES "\\.debug_[a-z]+" OR NOT output MATCHES "SYMBOL TABLE:\n+no symbols")
    file(SIZE "${top}/${dll}" size)
    message(FATAL_ERROR "${dll} (${size} bytes) is not stripped: it has debug sections or a symbol table")
  endif()
endforeach()

# The loader needs no DLL but Windows' own, and finds the library's DLLs by
# the library's folder (LOAD_WITH_ALTERED_SEARCH_PATH); under Wine (the
# EMULATOR wine-run <prefix> <folders>) no folder is added and WINEPATH is
# emptied.
# On Windows itself (no EMULATOR) the program runs directly.
# (execute_process itself, which keeps the empty list of folders.)
set(library "${top}/bin/libBuildingShared.dll")
if(EMULATOR)
  list(GET EMULATOR 0 wine_run)
  list(GET EMULATOR 1 wine_prefix)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=WINEPATH ${wine_run} "${wine_prefix}" "" "${LOADER}" "${library}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
else()
  execute_process(COMMAND "${LOADER}" "${library}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the library did not load from the unpacked archive (${status}):\n${out}${err}")
endif()
string(STRIP "${out}" out)
message(STATUS "${out}")
message(STATUS "${archive} holds the DLLs, import libraries, headers and CMake package, every DLL that "
  "they import but Windows' own, and its library loads from the unpacked archive alone")
