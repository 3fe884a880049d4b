# The licence notices of the compiler's run-time DLLs that the install and
# the archive carry (bundled_dlls, set by the top-level list file), beside
# the project's own LICENSE, in <docdir>/runtime/: libstdc++ and libgcc_s
# are under the GPL 3 with the GCC Runtime Library Exception, libwinpthread
# under the MIT and BSD licences, each of which asks that its notice travel
# with the copies. Each DLL's notice is the Debian copyright file of the
# package that has it (gcc-mingw-w64-x86-64-posix-runtime, which holds the
# exception's text, and mingw-w64-x86-64-dev), with the GPL 3's own text,
# to which the GCC one refers (/usr/share/common-licenses/GPL-3);
# runtime/README.txt says which notice is whose.
find_program(BUILDINGSHARED_DPKG_QUERY dpkg-query)
set(notice_dir ${PROJECT_BINARY_DIR}/runtime_notices)
set(index "The run-time DLLs of the compiler that come with BuildingShared, and their licence notices:\n\n")
set(notices)
foreach(dll IN LISTS bundled_dlls)
  get_filename_component(name "${dll}" NAME)
  get_filename_component(real "${dll}" REALPATH)
  set(package "")
  if(BUILDINGSHARED_DPKG_QUERY)
    execute_process(COMMAND ${BUILDINGSHARED_DPKG_QUERY} -S "${real}" OUTPUT_VARIABLE owner RESULT_VARIABLE status ERROR_QUIET)
    if(status EQUAL 0 AND owner MATCHES "^([^:, ]+)(:[^:, ]+)?: ")
      set(package "${CMAKE_MATCH_1}")
    endif()
  endif()
  if(NOT package OR NOT EXISTS /usr/share/doc/${package}/copyright)
    message(WARNING "no licence notice found for ${name} (${real}): no Debian package's copyright file "
      "names it, and the archive would carry it without its notice")
    continue()
  endif()
  string(APPEND index "${name}: ${package}.copyright")
  if(NOT "${package}.copyright" IN_LIST notices)
    configure_file(/usr/share/doc/${package}/copyright ${notice_dir}/${package}.copyright COPYONLY)
    list(APPEND notices ${package}.copyright)
  endif()
  file(READ /usr/share/doc/${package}/copyright copyright)
  if(copyright MATCHES "/usr/share/common-licenses/GPL-3")
    if(NOT "GPL-3" IN_LIST notices)
      configure_file(/usr/share/common-licenses/GPL-3 ${notice_dir}/GPL-3 COPYONLY)
      list(APPEND notices GPL-3)
    endif()
    string(APPEND index " and GPL-3")
  endif()
  string(APPEND index "\n")
endforeach()
file(WRITE ${notice_dir}/README.txt "${index}")
list(TRANSFORM notices PREPEND ${notice_dir}/)
install(FILES ${notice_dir}/README.txt ${notices} DESTINATION ${CMAKE_INSTALL_DOCDIR}/runtime COMPONENT licence)
