# Installs the debug information of LIBRARY (an unstripped ELF file) as
# <prefix>/lib/debug/.build-id/<first two hex digits>/<rest>.debug, where
# gdb and Debian's -dbgsym packages keep it; run by install(CODE) with
# LIBRARY, READELF, OBJCOPY and SCRATCH (a folder of the build) set.
execute_process(COMMAND ${READELF} -n "${LIBRARY}" OUTPUT_VARIABLE notes RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT notes MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
  message(FATAL_ERROR "${LIBRARY} has no GNU build ID (${READELF} -n: ${status})")
endif()
# objcopy writes the file in a folder of its own in SCRATCH (two cpack runs
# of one build may install at once); file(INSTALL) puts it in place with the
# modes of a data file and of folders (the install's default folder
# permissions), whatever the umask, and honours DESTDIR.
string(RANDOM LENGTH 12 run)
set(debug_file "${SCRATCH}/${run}/${CMAKE_MATCH_2}.debug")
set(debug_dir "${CMAKE_INSTALL_PREFIX}/lib/debug/.build-id/${CMAKE_MATCH_1}")
file(MAKE_DIRECTORY "${SCRATCH}/${run}")
execute_process(COMMAND ${OBJCOPY} --only-keep-debug "${LIBRARY}" "${debug_file}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJCOPY} --only-keep-debug ${LIBRARY} failed (${status})")
endif()
file(INSTALL "${debug_file}" DESTINATION "${debug_dir}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(REMOVE_RECURSE "${SCRATCH}/${run}")
