# Run by cpack after it has made the packages (CPACK_POST_BUILD_SCRIPTS):
# CPack writes each member of a .deb's ar archive (debian-binary,
# control.tar.gz, data.tar.gz) with the mode of its own scratch file, which
# the umask of whoever runs cpack decides (100664 under 002). The mode field
# of each member's header is set to 100644, as dpkg-deb writes it, so that
# the packages are the same bytes under any umask.
find_program(BUILDINGSHARED_DD dd REQUIRED)
set(mode_file "${CPACK_TOPLEVEL_DIRECTORY}/ar-member-mode")
file(WRITE "${mode_file}" "100644  ")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  file(SIZE "${package}" size)
  file(READ "${package}" magic LIMIT 8)
  if(NOT magic STREQUAL "!<arch>\n")
    message(FATAL_ERROR "${package} is not an ar archive")
  endif()
  # Each member: a 60-byte header (name 16, time 12, owner 6, group 6,
  # mode 8, size 10, "`\n"), then its bytes, padded to an even count.
  set(at 8)
  while(at LESS size)
    file(READ "${package}" header OFFSET ${at} LIMIT 60)
    string(SUBSTRING "${header}" 40 8 mode)
    string(SUBSTRING "${header}" 48 12 member_size)
    if(NOT mode MATCHES "^100[0-7][0-7][0-7]  $" OR NOT member_size MATCHES "^([0-9]+) *`\n$")
      message(FATAL_ERROR "${package}: no ar member header at byte ${at}: '${header}'")
    endif()
    set(member_size ${CMAKE_MATCH_1})
    if(NOT mode STREQUAL "100644  ")
      math(EXPR mode_at "${at} + 40")
      execute_process(COMMAND ${BUILDINGSHARED_DD} "of=${package}" bs=1 seek=${mode_at} conv=notrunc status=none
        INPUT_FILE "${mode_file}" RESULT_VARIABLE status)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR "dd could not set the mode of ${package}'s member at byte ${at} (${status})")
      endif()
    endif()
    math(EXPR at "${at} + 60 + ${member_size} + ${member_size} % 2")
  endwhile()
endforeach()
