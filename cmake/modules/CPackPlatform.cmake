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
  # cross_libstdcxx_version(<library>): in `depends`, an unversioned
  # libstdc++6 (the cross toolchain's shlibs file names no version) gets the
  # version of the newest GLIBCXX version node that <library> needs, as the
  # build machine's libstdc++6 symbols file dates it (GLIBCXX_3.4.29: 11).
  function(cross_libstdcxx_version library)
    if(NOT depends MATCHES "(^|, )libstdc\\+\\+6(,|$)")
      return()
    endif()
    execute_process(COMMAND ${CPACK_READELF_EXECUTABLE} -V "${library}" OUTPUT_VARIABLE versions RESULT_VARIABLE status)
    file(GLOB symbols_file /var/lib/dpkg/info/libstdc++6.symbols /var/lib/dpkg/info/libstdc++6:*.symbols)
    if(NOT status EQUAL 0 OR NOT symbols_file)
      message(FATAL_ERROR "no version for libstdc++6 in ${library}'s Depends: ${CPACK_READELF_EXECUTABLE} -V "
        "failed (${status}) or the build machine has no libstdc++6 symbols file (${symbols_file})")
    endif()
    list(GET symbols_file 0 symbols_file)
    file(STRINGS "${symbols_file}" dated REGEX "^ GLIBCXX_[0-9.]+@GLIBCXX_[0-9.]+ ")
    string(REGEX MATCHALL "Name: GLIBCXX_[0-9.]+" needed "${versions}")
    set(newest "")
    foreach(node IN LISTS needed)
      string(REPLACE "Name: " "" node "${node}")
      foreach(line IN LISTS dated)
        if(line MATCHES "^ ${node}@${node} ([^ ]+)$" AND CMAKE_MATCH_1 VERSION_GREATER newest)
          set(newest "${CMAKE_MATCH_1}")
        endif()
      endforeach()
    endforeach()
    if(newest)
      string(REGEX REPLACE "(^|, )libstdc\\+\\+6(,|$)" "\\1libstdc++6 (>= ${newest})\\2" depends "${depends}")
      set(depends "${depends}" PARENT_SCOPE)
    endif()
  endfunction()

  set(shlibdeps_libraries)
  include("${CPACK_BUILDINGSHARED_SHLIBDEPS}")
  # dpkg-shlibdeps runs in a folder with an empty debian/control, for the
  # packages' architecture (a cross build's too).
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
    set(host_arch)
    if(CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
      set(host_arch "DEB_HOST_ARCH=${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${host_arch}
                            ${BUILDINGSHARED_SHLIBDEPS_PROGRAM} -O --ignore-missing-info ${search} "${library}"
      WORKING_DIRECTORY "${scratch}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0 OR NOT out MATCHES "^shlibs:Depends=([^\n]+)")
      message(FATAL_ERROR "dpkg-shlibdeps found no dependencies of ${library} (${status}):\n${out}${err}")
    endif()
    set(depends "${CMAKE_MATCH_1}")
    if(CPACK_BUILDINGSHARED_CROSS_ROOT)
      string(REPLACE ":${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}" "" depends "${depends}")
      string(REPLACE "-${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}-cross" "" depends "${depends}")
      cross_libstdcxx_version("${library}")
    endif()
    if(${variable})
      set(${variable} "${${variable}}, ${depends}")
    else()
      set(${variable} "${depends}")
    endif()
  endforeach()
  file(REMOVE_RECURSE "${scratch}")
else()
  # Archives are laid out as the install prefix (bin/, lib/, include/), not
  # under /usr as the Debian packages are.
  set(CPACK_PACKAGING_INSTALL_PREFIX "/")
endif()
