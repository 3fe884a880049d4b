# Read by cpack for each generator (CPACK_PROJECT_CONFIG_FILE), once the
# build is done.
if(CPACK_GENERATOR STREQUAL "DEB")
  # Each runtime package depends on what its library needs of the system,
  # as dpkg-shlibdeps says from the library's dynamic symbols and the
  # installed packages' symbols files: libc6 (>= 2.14), libgcc-s1 (>= 3.0),
  # libstdc++6 (>= 11). (CPack's own CPACK_DEBIAN_PACKAGE_SHLIBDEPS would add
  # postinst and postrm scripts that call ldconfig, which the packages'
  # trigger does; and it makes packages that depend on nothing of the
  # system, saying so only in passing, where dpkg-shlibdeps is missing.)
  find_program(BUILDINGSHARED_SHLIBDEPS_PROGRAM dpkg-shlibdeps)
  if(NOT BUILDINGSHARED_SHLIBDEPS_PROGRAM)
    message(FATAL_ERROR "dpkg-shlibdeps not found (Debian package dpkg-dev): the Debian packages "
      "take their dependencies on libc6, libstdc++6 and libgcc-s1 from it")
  endif()
  set(shlibdeps_libraries)
  include("${CPACK_BUILDINGSHARED_SHLIBDEPS}")
  # dpkg-shlibdeps runs in a folder with an empty debian/control, and reads
  # the libraries of the packages' architecture (a cross build's too).
  string(RANDOM LENGTH 12 scratch)
  set(scratch "${CPACK_BUILDINGSHARED_SCRATCH}/${scratch}")
  file(MAKE_DIRECTORY "${scratch}/debian")
  file(WRITE "${scratch}/debian/control" "")
  set(search)
  foreach(dir IN LISTS CPACK_BUILDINGSHARED_SHLIBDEPS_DIRS)
    list(APPEND search "-l${dir}")
  endforeach()
  foreach(entry IN LISTS shlibdeps_libraries)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 variable)
    list(GET entry 1 library)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env "DEB_HOST_ARCH=${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}"
                            ${BUILDINGSHARED_SHLIBDEPS_PROGRAM} -O --ignore-missing-info ${search} "${library}"
      WORKING_DIRECTORY "${scratch}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0 OR NOT out MATCHES "^shlibs:Depends=([^\n]+)")
      message(FATAL_ERROR "dpkg-shlibdeps found no dependencies of ${library} (${status}):\n${out}${err}")
    endif()
    if(${variable})
      set(${variable} "${${variable}}, ${CMAKE_MATCH_1}")
    else()
      set(${variable} "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  file(REMOVE_RECURSE "${scratch}")
else()
  # Archives are laid out as the install prefix (bin/, lib/, include/), not
  # under /usr as the Debian packages are.
  set(CPACK_PACKAGING_INSTALL_PREFIX "/")
endif()
