# The Debian packages (cpack -G DEB), included by the top-level list file
# after the install rules:
#
# | package | holds |
# |---|---|
# | libbuildingshared1 | the library, its soname's link; symbols, shlibs and ldconfig trigger |
# | libbuildingshared-dev | headers, link-time name, CMake package, .pc |
# | libcorvanem02-1, libcorvanegeomm02-1 | each stand-in library (built here only); symbols, shlibs and ldconfig trigger |
# | libcorvanem02-dev, libcorvanegeomm02-dev | each stand-in's headers and CMake package |
# | <runtime package>-dbgsym | its library's debug information, by GNU build ID |
#
# The libraries go to usr/lib/<multiarch triplet>, stripped, and then every
# package is Multi-Arch: same (below). The runtime packages depend on what
# dpkg-shlibdeps finds that their libraries need. Every package carries
# usr/share/doc/<package>/copyright (from LICENSE, in Debian's
# machine-readable form) and changelog.Debian.gz. The library's packages
# depend on the host framework's by the names of
# BUILDINGSHARED_HOST_DEB_PACKAGES.

set(BUILDINGSHARED_DEB_REVISION 1)
set(deb_version ${PROJECT_VERSION}-${BUILDINGSHARED_DEB_REVISION})
set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(packaging_out ${PROJECT_BINARY_DIR}/packaging)

list(LENGTH BUILDINGSHARED_HOST_DEB_PACKAGES host_package_count)
if(NOT host_package_count EQUAL 2)
  message(FATAL_ERROR "BUILDINGSHARED_HOST_DEB_PACKAGES holds two dependency lists, runtime;development, "
    "not '${BUILDINGSHARED_HOST_DEB_PACKAGES}'")
endif()
list(GET BUILDINGSHARED_HOST_DEB_PACKAGES 0 host_runtime_packages)
list(GET BUILDINGSHARED_HOST_DEB_PACKAGES 1 host_development_packages)

# Configured again when LICENSE or a changelog changes.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE
  ${packaging_dir}/buildingshared.changelog ${packaging_dir}/corvane-standins.changelog)

# The copyright file: LICENSE's text as the Expat licence of every file.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
if(NOT license MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(Permission.*[^\n])\n*$")
  message(FATAL_ERROR "LICENSE holds no 'Copyright (c) ...' line followed by the MIT licence's text")
endif()
set(copyright_holders "${CMAKE_MATCH_1}")
string(REGEX REPLACE "\n\n" "\n.\n" license_text "${CMAKE_MATCH_2}")
string(REGEX REPLACE "\n" "\n " license_text "${license_text}")
file(WRITE ${packaging_out}/copyright
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: ${PROJECT_NAME}\n"
  "Upstream-Contact: ${CPACK_PACKAGE_CONTACT}\n"
  "\n"
  "Files: *\n"
  "Copyright: ${copyright_holders}\n"
  "License: Expat\n"
  "\n"
  "License: Expat\n"
  " ${license_text}\n")

# The changelogs, gzip -n -9 as Debian's tools compress them (no name, no
# time stamp: the same bytes from every build). Each names the version of
# the packages that it comes with.
find_program(BUILDINGSHARED_GZIP gzip REQUIRED)
foreach(source buildingshared corvane-standins)
  set(changelog ${packaging_dir}/${source}.changelog)
  file(STRINGS ${changelog} first_line LIMIT_COUNT 1)
  if(NOT first_line MATCHES "^${source} \\(${deb_version}\\) ")
    if(source STREQUAL "buildingshared")
      message(FATAL_ERROR "packaging/${source}.changelog begins '${first_line}': its latest entry "
        "is for ${source} (${deb_version}), the version of the packages built here")
    endif()
    # The stand-ins' packages come from the same cpack run, so they take
    # the library's version: a release of the library that leaves them as
    # they were gets an entry of its own here, signed and dated as the
    # library's latest.
    file(STRINGS ${packaging_dir}/buildingshared.changelog signature REGEX "^ -- " LIMIT_COUNT 1)
    file(READ ${changelog} entries)
    set(changelog ${packaging_out}/${source}.changelog)
    string(CONCAT entries "${source} (${deb_version}) unstable; urgency=medium\n\n"
      "  * Built with BuildingShared ${PROJECT_VERSION}; the stand-ins are unchanged.\n\n"
      "${signature}\n\n" "${entries}")
    set(written "")
    if(EXISTS ${changelog})
      file(READ ${changelog} written)
    endif()
    if(NOT written STREQUAL entries)
      file(WRITE ${changelog} "${entries}")
    endif()
  endif()
  add_custom_command(OUTPUT ${packaging_out}/${source}/changelog.Debian.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${packaging_out}/${source}
    COMMAND ${BUILDINGSHARED_GZIP} -n -9 -c ${changelog} > ${packaging_out}/${source}/changelog.Debian.gz
    DEPENDS ${changelog}
    COMMENT "Compressing ${source}'s changelog")
  list(APPEND changelogs ${packaging_out}/${source}/changelog.Debian.gz)
endforeach()
add_custom_target(BuildingSharedDebianChangelogs ALL DEPENDS ${changelogs})

# deb_package(<component> <package> <source> <section> <summary> <description>
#             [LIBRARY <target> [EXPORTS <list> BUILD_DEPENDS <package>]] [DEPENDS <dependencies>] [CONTROL <file>...]):
# the component's package, with its doc files (installed only into the
# packages: EXCLUDE_FROM_ALL, so cmake --install leaves them out). The
# package of a LIBRARY runs ldconfig by its trigger
# and has a shlibs file (later versions of the same soname serve), and a
# <package>-dbgsym package, component <component>_dbgsym, holds the
# library's debug information. Its symbols file is made after the link
# from the library's dynamic symbols and the export list EXPORTS
# (SymbolsFile.cmake), which gives each its version; BUILD_DEPENDS names
# the development package whose users its symbols serve.
#
# Multi-Arch: same lets the packages of several architectures be installed
# together, which needs every file that two of them share to be the same:
# the libraries, the CMake packages and the .pc file in the multiarch
# folder (lib/<triplet>), the headers and the doc files the same bytes on
# every architecture. Where the libraries go to another folder (a user's
# -DCMAKE_INSTALL_LIBDIR=lib), the packages of two architectures would
# share their paths: they say nothing of Multi-Arch.
set(multi_arch "")
if(CMAKE_LIBRARY_ARCHITECTURE AND CMAKE_INSTALL_LIBDIR STREQUAL "lib/${CMAKE_LIBRARY_ARCHITECTURE}")
  set(multi_arch "\nMulti-Arch: same")
endif()
# dpkg-shlibdeps finds the host framework's libraries where the build has
# them: they give no dependency of their own (the packages name the host's
# packages by BUILDINGSHARED_HOST_DEB_PACKAGES).
if(BUILDINGSHARED_HOST_BUILT_HERE)
  set(CPACK_BUILDINGSHARED_SHLIBDEPS_DIRS ${PROJECT_BINARY_DIR})
else()
  set(CPACK_BUILDINGSHARED_SHLIBDEPS_DIRS)
  foreach(host CorvaneM02 CorvaneGeomM02)
    get_target_property(location ${host}::${host} LOCATION)
    get_filename_component(location "${location}" DIRECTORY)
    list(APPEND CPACK_BUILDINGSHARED_SHLIBDEPS_DIRS "${location}")
  endforeach()
endif()
# A cross build's system libraries are those of Debian's cross toolchain
# packages (libc6-arm64-cross and the like) in /usr/<triplet>/lib, which
# name their libraries' packages for the target (libc6:arm64,
# libgcc-s1-arm64-cross): the packages depend on them by their names on
# the target (libc6, libgcc-s1).
set(CPACK_BUILDINGSHARED_CROSS_ROOT "")
if(CMAKE_CROSSCOMPILING AND BUILDINGSHARED_CROSS_ROOT)
  set(CPACK_BUILDINGSHARED_CROSS_ROOT ${BUILDINGSHARED_CROSS_ROOT})
  list(APPEND CPACK_BUILDINGSHARED_SHLIBDEPS_DIRS ${BUILDINGSHARED_CROSS_ROOT}/lib)
endif()
set(CPACK_BUILDINGSHARED_SCRATCH ${packaging_out}/shlibdeps)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_COMPONENTS_ALL)
function(deb_package component package source section summary description)
  cmake_parse_arguments(PARSE_ARGV 6 arg "" "LIBRARY;EXPORTS;BUILD_DEPENDS;DEPENDS" "CONTROL")
  set(CPACK_COMPONENTS_ALL ${CPACK_COMPONENTS_ALL} ${component} PARENT_SCOPE)
  string(TOUPPER "${component}" var)
  set(CPACK_DEBIAN_${var}_PACKAGE_NAME ${package} PARENT_SCOPE)
  set(CPACK_DEBIAN_${var}_PACKAGE_SECTION ${section} PARENT_SCOPE)
  set(CPACK_DEBIAN_${var}_PACKAGE_DEPENDS "${arg_DEPENDS}" PARENT_SCOPE)
  # The summary, then the extended description (CPack begins each of its
  # lines with a space).
  set(CPACK_DEBIAN_${var}_DESCRIPTION "${summary}\n${description}" PARENT_SCOPE)
  # CPack 3.25 writes no Multi-Arch field of its own: it follows the Source
  # field on that field's line.
  if(arg_LIBRARY)
    set(CPACK_DEBIAN_${var}_PACKAGE_SOURCE "${source}${multi_arch}" PARENT_SCOPE)
    # What the library needs of the system (libc6, libstdc++6, libgcc-s1,
    # each at the version of the newest symbol that it takes from it) is
    # added to its Depends by dpkg-shlibdeps when cpack runs
    # (cmake/modules/CPackPlatform.cmake).
    set_property(GLOBAL APPEND_STRING PROPERTY BUILDINGSHARED_SHLIBDEPS
      "list(APPEND shlibdeps_libraries \"CPACK_DEBIAN_${var}_PACKAGE_DEPENDS|$<TARGET_FILE:${arg_LIBRARY}>\")\n")
    get_target_property(soversion ${arg_LIBRARY} SOVERSION)
    get_target_property(version ${arg_LIBRARY} VERSION)
    file(WRITE ${packaging_out}/${package}/shlibs "lib${arg_LIBRARY} ${soversion} ${package} (>= ${version})\n")
    list(APPEND arg_CONTROL ${packaging_out}/${package}/shlibs ${packaging_dir}/triggers)
    if(arg_EXPORTS)
      set(symbols ${packaging_out}/${package}/symbols)
      add_custom_command(OUTPUT ${symbols}
        COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:${arg_LIBRARY}> -DNM=${CMAKE_NM} -DEXPORTS=${arg_EXPORTS}
                -DSONAME=$<TARGET_SONAME_FILE_NAME:${arg_LIBRARY}> -DPACKAGE=${package}
                "-DBUILD_DEPENDS=${arg_BUILD_DEPENDS}" -DOUTPUT=${symbols} -P ${packaging_dir}/SymbolsFile.cmake
        DEPENDS ${arg_LIBRARY} ${arg_EXPORTS} ${packaging_dir}/SymbolsFile.cmake ${PROJECT_SOURCE_DIR}/cmake/modules/Exports.cmake
        COMMENT "Writing ${package}'s symbols file")
      add_custom_target(${package}_symbols ALL DEPENDS ${symbols})
      list(APPEND arg_CONTROL ${symbols})
    endif()
    # The debug information: the build tree's library, unstripped, gives it.
    set(dbgsym ${component}_dbgsym)
    string(TOUPPER "${dbgsym}" dbgsym_var)
    set(CPACK_COMPONENTS_ALL ${CPACK_COMPONENTS_ALL} ${component} ${dbgsym} PARENT_SCOPE)
    set(CPACK_DEBIAN_${dbgsym_var}_PACKAGE_NAME ${package}-dbgsym PARENT_SCOPE)
    set(CPACK_DEBIAN_${dbgsym_var}_PACKAGE_SECTION debug PARENT_SCOPE)
    set(CPACK_DEBIAN_${dbgsym_var}_PACKAGE_DEPENDS "${package} (= ${deb_version})" PARENT_SCOPE)
    set(CPACK_DEBIAN_${dbgsym_var}_PACKAGE_SOURCE "${source}${multi_arch}" PARENT_SCOPE)
    set(CPACK_DEBIAN_${dbgsym_var}_DESCRIPTION
      "debug symbols for ${package}\nThe debug information of lib${arg_LIBRARY}.so.${soversion}, by its GNU build ID,\nfor debuggers." PARENT_SCOPE)
    install(CODE "set(LIBRARY \"$<TARGET_FILE:${arg_LIBRARY}>\")
      set(READELF \"${CMAKE_READELF}\")
      set(OBJCOPY \"${CMAKE_OBJCOPY}\")
      set(SCRATCH \"${packaging_out}/debug/${arg_LIBRARY}\")
      include(\"${packaging_dir}/InstallDebugFile.cmake\")" COMPONENT ${dbgsym} EXCLUDE_FROM_ALL)
    deb_doc_files(${dbgsym} ${package}-dbgsym ${source})
  else()
    set(CPACK_DEBIAN_${var}_PACKAGE_SOURCE "${source}${multi_arch}" PARENT_SCOPE)
  endif()
  set(CPACK_DEBIAN_${var}_PACKAGE_CONTROL_EXTRA "${arg_CONTROL}" PARENT_SCOPE)
  deb_doc_files(${component} ${package} ${source})
endfunction()
function(deb_doc_files component package source)
  install(FILES ${packaging_out}/copyright ${packaging_out}/${source}/changelog.Debian.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component} EXCLUDE_FROM_ALL)
  install(FILES ${packaging_dir}/lintian-overrides RENAME ${package}
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides COMPONENT ${component} EXCLUDE_FROM_ALL)
endfunction()

set(library_runtime libbuildingshared${PROJECT_VERSION_MAJOR})
deb_package(runtime ${library_runtime} buildingshared libs "${PROJECT_DESCRIPTION}"
  "Lengths, areas and volumes between metric units and feet on a grid of\n0.05, display text such as 1,234,567.89, and surveyor's bearings such as\nn26.57e, for the modules of a building-design application. This package\nholds the shared library, libBuildingShared.so.1."
  LIBRARY BuildingShared EXPORTS ${PROJECT_SOURCE_DIR}/src/exports.txt BUILD_DEPENDS libbuildingshared-dev
  DEPENDS "${host_runtime_packages}")
deb_package(development libbuildingshared-dev buildingshared libdevel "${PROJECT_DESCRIPTION} (development files)"
  "Lengths, areas and volumes between metric units and feet, display text\nand surveyor's bearings. This package holds the header\nBuildingShared/UnitConverter.h, the CMake package BuildingShared and the\npkg-config file buildingshared."
  DEPENDS "${library_runtime} (= ${deb_version}), ${host_development_packages}")

if(BUILDINGSHARED_HOST_BUILT_HERE)
  # A runtime package per stand-in, named by its soname as Debian names
  # them (libCorvaneM02.so.1: libcorvanem02-1), and a development package.
  foreach(host CorvaneM02 CorvaneGeomM02)
    string(TOLOWER "${host}" name)
    if(host STREQUAL "CorvaneM02")
      set(what "text type, Utf8String")
    else()
      set(what "vector type, DVec3d")
    endif()
    deb_package(${host}_runtime lib${name}-1 corvane-standins libs "Stand-in for the host framework's ${what}"
      "A stand-in for the host framework's library ${host}, with only what\nBuildingShared uses of it: the ${what}. This package holds the\nshared library, lib${host}.so.1."
      LIBRARY ${host} EXPORTS ${PROJECT_SOURCE_DIR}/host/exports/${host}.txt BUILD_DEPENDS lib${name}-dev)
    deb_package(${host}_development lib${name}-dev corvane-standins libdevel
      "Stand-in for the host framework's ${what} (development files)"
      "A stand-in for the host framework's library ${host}, with only what\nBuildingShared uses of it. This package holds its header and the CMake\npackage ${host}."
      DEPENDS "lib${name}-1 (= ${deb_version})")
  endforeach()
endif()

# The libraries of the runtime packages, for dpkg-shlibdeps at cpack time.
set(CPACK_BUILDINGSHARED_SHLIBDEPS ${packaging_out}/shlibdeps.cmake)
get_property(shlibdeps GLOBAL PROPERTY BUILDINGSHARED_SHLIBDEPS)
file(GENERATE OUTPUT ${CPACK_BUILDINGSHARED_SHLIBDEPS} CONTENT "${shlibdeps}")

# The members' modes, and those of the archive's own members, as Debian's
# tools give them, whatever the umask.
set(CPACK_PRE_BUILD_SCRIPTS ${packaging_dir}/DebStagingModes.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${packaging_dir}/DebArchiveModes.cmake)

set(CPACK_DEBIAN_PACKAGE_RELEASE ${BUILDINGSHARED_DEB_REVISION})
# CPack puts CPACK_PACKAGE_DESCRIPTION_SUMMARY before every package's own
# description unless it is CPack's default: each package has a summary of
# its own here.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
# The target's binutils, which read and strip a cross build's libraries.
set(CPACK_OBJCOPY_EXECUTABLE ${CMAKE_OBJCOPY})
set(CPACK_READELF_EXECUTABLE ${CMAKE_READELF})
