# Installs the debug information of LIBRARY (an unstripped ELF file) as
# <prefix>/lib/debug/.build-id/<first two hex digits>/<rest>.debug, where
# gdb and Debian's -dbgsym packages keep it; run by install(CODE) with
# LIBRARY, READELF and OBJCOPY set.
execute_process(COMMAND ${READELF} -n "${LIBRARY}" OUTPUT_VARIABLE notes RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT notes MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
  message(FATAL_ERROR "${LIBRARY} has no GNU build ID (${READELF} -n: ${status})")
endif()
set(debug_file "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/lib/debug/.build-id/${CMAKE_MATCH_1}/${CMAKE_MATCH_2}.debug")
get_filename_component(debug_dir "${debug_file}" DIRECTORY)
file(MAKE_DIRECTORY "${debug_dir}")
message(STATUS "Installing: ${debug_file}")
execute_process(COMMAND ${OBJCOPY} --only-keep-debug "${LIBRARY}" "${debug_file}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJCOPY} --only-keep-debug ${LIBRARY} failed (${status})")
endif()
file(CHMOD "${debug_file}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
