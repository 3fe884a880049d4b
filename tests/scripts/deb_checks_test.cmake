# The package checks pass sound packages, so only faulty inputs show that a
# check still looks: a member of the wrong mode, a library that keeps its
# symbol table, a Depends without a versioned libstdc++6, lintian's warning
# lines and its failing status, each alone.
#   cmake -DLIBRARY=<an unstripped ELF library> -DREADELF=... -DOBJCOPY=... -DWORK_DIR=...
#         -P deb_checks_test.cmake
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/deb_checks.cmake)

set(good_listing
  "drwxr-xr-x root/root         0 2026-01-01 00:00 ./usr/\n"
  "drwxr-xr-x root/root         0 2026-01-01 00:00 ./usr/lib/debug/.build-id/02/\n"
  "-rw-r--r-- root/root    199736 2026-01-01 00:00 ./usr/lib/debug/.build-id/02/7987.debug\n"
  "lrwxrwxrwx root/root         0 2026-01-01 00:00 ./usr/lib/libX.so.1 -> libX.so.1.2.3\n")
string(CONCAT good_listing ${good_listing})
set(system_depends libc6 libstdc++6 libgcc-s1)

# The case that this cmake runs: its fixture made, its check called.
if(CASE)
  if(CASE STREQUAL "modes/sound")
    check_modes(fixture "${good_listing}")
  elseif(CASE STREQUAL "modes/debug-file-executable")
    string(REPLACE "-rw-r--r-- root/root    199736" "-rwxr-xr-x root/root    199736" listing "${good_listing}")
    check_modes(fixture "${listing}")
  elseif(CASE STREQUAL "modes/folder-group-writable")
    string(REPLACE "drwxr-xr-x root/root         0 2026-01-01 00:00 ./usr/\n"
                   "drwxrwxr-x root/root         0 2026-01-01 00:00 ./usr/\n" listing "${good_listing}")
    check_modes(fixture "${listing}")
  elseif(CASE STREQUAL "modes/not-root")
    string(REPLACE "root/root    199736" "1000/1000    199736" listing "${good_listing}")
    check_modes(fixture "${listing}")
  elseif(CASE MATCHES "^stripped/(.*)$")
    set(how "${CMAKE_MATCH_1}")
    set(copy "${WORK_DIR}/${how}.so")
    set(objcopy_options "")
    if(how STREQUAL "all")
      set(objcopy_options --strip-all)
    elseif(how STREQUAL "debug-only")
      set(objcopy_options --strip-debug)
    endif()
    file(MAKE_DIRECTORY "${WORK_DIR}")
    execute_process(COMMAND ${OBJCOPY} ${objcopy_options} "${LIBRARY}" "${copy}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${OBJCOPY} ${objcopy_options} ${LIBRARY} failed (${status})")
    endif()
    check_stripped(${READELF} "${copy}" "the library (${how})")
  elseif(CASE STREQUAL "depends/sound")
    check_system_depends(fixture "libhost1, libc6 (>= 2.14), libgcc-s1 (>= 3.0), libstdc++6 (>= 11)\n"
      ${system_depends})
  elseif(CASE STREQUAL "depends/no-libstdc++6")
    check_system_depends(fixture "libhost1, libc6 (>= 2.14), libgcc-s1 (>= 3.0)" ${system_depends})
  elseif(CASE STREQUAL "depends/libstdc++6-unversioned")
    check_system_depends(fixture "libc6 (>= 2.14), libgcc-s1 (>= 3.0), libstdc++6" ${system_depends})
  elseif(CASE STREQUAL "depends/libgcc-s1-missing")
    check_system_depends(fixture "libc6 (>= 2.14), libstdc++6 (>= 11)" ${system_depends})
  elseif(CASE MATCHES "^lintian/")
    # A stand-in for lintian: a shell that prints what lintian might and
    # exits with a status.
    set(said_clean "N: 0 hints overridden")
    set(lintian_sh_status-0 "echo '${said_clean}'\nexit 0")
    set(lintian_sh_warning-status-0 "echo 'W: libx1: some-warning-tag [usr/lib/x]'\nexit 0")
    set(lintian_sh_error-status-0 "echo 'E: libx1: some-error-tag'\nexit 0")
    set(lintian_sh_silent-status-2 "echo '${said_clean}'\nexit 2")
    string(REGEX REPLACE "^lintian/" "" how "${CASE}")
    check_lintian(sh -c "${lintian_sh_${how}}" lintian --fail-on error,warning fixture.deb)
  else()
    message(FATAL_ERROR "no case '${CASE}'")
  endif()
  message(STATUS "passed the check")
  return()
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
# <case>|<what the check says, or "passed the check">
set(cases
  "modes/sound|passed the check"
  "modes/debug-file-executable|-rwxr-xr-x root/root ./usr/lib/debug/.build-id/02/7987.debug"
  "modes/folder-group-writable|drwxrwxr-x root/root ./usr/"
  "modes/not-root|1000/1000 ./usr/lib/debug"
  "stripped/all|passed the check"
  "stripped/debug-only|keeps .symtab .strtab"
  "stripped/none|keeps .debug_"
  "depends/sound|passed the check"
  "depends/no-libstdc++6|no libstdc++6 (>= <version>)"
  "depends/libstdc++6-unversioned|no libstdc++6 (>= <version>)"
  "depends/libgcc-s1-missing|no libgcc-s1 (>= <version>)"
  "lintian/status-0|passed the check"
  "lintian/warning-status-0|finds errors or warnings (status 0): W: libx1: some-warning-tag"
  "lintian/error-status-0|finds errors or warnings (status 0): E: libx1: some-error-tag"
  "lintian/silent-status-2|lintian failed (status 2) with no error or warning line")
set(failed)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 1 said)
  execute_process(COMMAND ${CMAKE_COMMAND} -DCASE=${name} "-DLIBRARY=${LIBRARY}" "-DREADELF=${READELF}"
                          "-DOBJCOPY=${OBJCOPY}" "-DWORK_DIR=${WORK_DIR}" -P "${CMAKE_CURRENT_LIST_FILE}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # The message as said, whatever cmake's wrapping and indenting of it.
  string(REGEX REPLACE "[ \n]+" " " text "${out}${err}")
  string(FIND "${text}" "${said}" at)
  if(said STREQUAL "passed the check")
    set(expected_status 0)
  else()
    set(expected_status 1)
  endif()
  if(at EQUAL -1 OR NOT status EQUAL expected_status)
    list(APPEND failed "${name}: status ${status}, expected ${expected_status} and '${said}':\n${out}${err}")
  else()
    message(STATUS "${name}: ${said}")
  endif()
endforeach()
if(failed)
  list(JOIN failed "\n" failed)
  message(FATAL_ERROR "the package checks let faults through or refused sound inputs:\n${failed}")
endif()
