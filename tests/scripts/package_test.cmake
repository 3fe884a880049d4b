# Builds the Debian packages with CPack and checks what each one holds, its
# control files, and that lintian finds no error and no warning in any.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DBUILD_TYPE=...
#         -DHOST_DEB_PACKAGES=<runtime>;<development> [-DOBJDUMP=...] [-DNM=...] [-DREADELF=...]
#         [-DLIBDIR=<the build's CMAKE_INSTALL_LIBDIR>]
#         -P package_test.cmake
# The library's two packages hold none of the host framework's files and
# depend on its packages by the configured names; with the stand-ins built
# here, those are the stand-ins' own packages, a runtime and a development
# package per library. Every library is in usr/lib/<the architecture's
# multiarch triplet>, stripped, with its debug information in the runtime
# package's -dbgsym package; every package has its copyright file and
# changelog; and each runtime package's symbols file names exactly its
# library's exports, those of its export list, each at the version that
# brought it. The versions, file names and sonames are the build's own
# (BUILD_DIR/release_facts.cmake, from project() and the export lists).
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

include(${CMAKE_CURRENT_LIST_DIR}/run_command.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/deb_checks.cmake)
need_tool(LINTIAN lintian lintian)
need_tool(DPKG_ARCHITECTURE dpkg-architecture dpkg-dev)
need_tool(DPKG_SHLIBDEPS dpkg-shlibdeps dpkg-dev)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/modules/Exports.cmake)
include("${BUILD_DIR}/release_facts.cmake")
include("${BUILD_DIR}/CPackConfig.cmake")

run(cpack -G DEB -B "${WORK_DIR}" --config "${BUILD_DIR}/CPackConfig.cmake")
list(GET HOST_DEB_PACKAGES 0 host_runtime)
list(GET HOST_DEB_PACKAGES 1 host_development)
# The exported targets' file for the build type.
string(TOLOWER "${BUILD_TYPE}" config)
if(NOT config)
  set(config noconfig)
endif()
if(NOT OBJDUMP)
  set(OBJDUMP objdump)
endif()
if(NOT NM)
  set(NM nm)
endif()
if(NOT READELF)
  set(READELF readelf)
endif()
set(version ${LIBRARY_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
string(REGEX MATCH "[0-9]+$" soversion "${LIBRARY_SONAME}")
set(runtime_package libbuildingshared${soversion})

# The library's folder in the runtime package, and the machine whose code it
# holds, named as dpkg names it, whatever machine built it: known here from
# the ELF file.
file(GLOB runtime_deb "${WORK_DIR}/${runtime_package}_*.deb")
run(dpkg-deb -x "${runtime_deb}" "${WORK_DIR}/runtime")
file(GLOB_RECURSE library "${WORK_DIR}/runtime/usr/*/${LIBRARY_FILE}")
if(NOT library)
  message(FATAL_ERROR "${runtime_package} holds no ${LIBRARY_FILE} (${runtime_deb})")
endif()
run(${OBJDUMP} -f "${library}")
set(deb_architectures "elf64-x86-64=amd64" "elf32-i386=i386" "elf64-littleaarch64=arm64" "elf64-s390=s390x"
                      "elf64-powerpcle=ppc64el" "elf64-littleriscv=riscv64" "elf32-littlearm=arm")
set(architecture)
foreach(pair IN LISTS deb_architectures)
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 format)
  if(output MATCHES "file format ${format}\n")
    list(GET pair 1 architecture)
  endif()
endforeach()
# 32-bit ARM: armhf where the ELF header's flags say the hard-float ABI
# (doubles in VFP registers), armel where they say the soft-float one.
run(${OBJDUMP} -p "${library}")
set(headers "${output}")
if(architecture STREQUAL "arm")
  if(headers MATCHES "\\[hard-float ABI\\]")
    set(architecture armhf)
  elseif(headers MATCHES "\\[soft-float ABI\\]")
    set(architecture armel)
  else()
    message(FATAL_ERROR "${LIBRARY_FILE} states no ARM float ABI:\n${headers}")
  endif()
endif()
if(NOT architecture)
  message(FATAL_ERROR "no Debian architecture known here for ${LIBRARY_FILE}:\n${output}")
endif()
string(REPLACE "." "\\." soname_pattern "${LIBRARY_SONAME}")
if(NOT headers MATCHES "SONAME +${soname_pattern}\n")
  message(FATAL_ERROR "${LIBRARY_FILE} lacks the SONAME ${LIBRARY_SONAME}:\n${headers}")
endif()
run(${DPKG_ARCHITECTURE} -a${architecture} -qDEB_HOST_MULTIARCH)
string(STRIP "${output}" triplet)
set(libdir "lib/${triplet}")
# A build that was given another CMAKE_INSTALL_LIBDIR has its libraries
# there, and its packages say nothing of Multi-Arch (which dpkg-deb shows
# as "no").
set(multi_arch same)
if(LIBDIR AND NOT LIBDIR STREQUAL libdir)
  set(libdir "${LIBDIR}")
  set(multi_arch no)
endif()
if(NOT library STREQUAL "${WORK_DIR}/runtime/usr/${libdir}/${LIBRARY_FILE}")
  message(FATAL_ERROR "${runtime_package} holds ${library}, not usr/${libdir}/${LIBRARY_FILE}: "
    "the packages of two architectures would not install side by side")
endif()

# check_package(<name> <file>...): the one package <name>, holding every
# <file> under /usr and, in `listing`, nothing but those, its folders and
# its copyright, changelog and lintian overrides.
function(check_package name)
  file(GLOB deb "${WORK_DIR}/${name}_*.deb")
  list(LENGTH deb count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one package ${name}, found: '${deb}' in ${WORK_DIR}")
  endif()
  run(dpkg-deb --contents "${deb}")
  set(listing "${output}")
  check_modes(${name} "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(held)
  foreach(line IN LISTS lines)
    # "<mode> <owner> <size> <date> <time> ./usr/<path>[ -> <target>]"; folders end in /.
    if(line MATCHES " \\./usr/([^ ]*[^/ ])( -> .*)?$")
      list(APPEND held "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(expected ${ARGN} "share/doc/${name}/copyright" "share/doc/${name}/changelog.Debian.gz"
                       "share/lintian/overrides/${name}")
  list(SORT held)
  list(SORT expected)
  if(NOT held STREQUAL expected)
    string(REPLACE ";" "\n  " held_lines "${held}")
    string(REPLACE ";" "\n  " expected_lines "${expected}")
    message(FATAL_ERROR "${name} holds\n  ${held_lines}\nexpected\n  ${expected_lines}")
  endif()
  run(dpkg-deb -f "${deb}" Version)
  string(STRIP "${output}" field)
  if(NOT field STREQUAL version)
    message(FATAL_ERROR "${name} is version ${field}, not ${version}")
  endif()
  set(deb "${deb}" PARENT_SCOPE)
endfunction()

function(expect_depends name pattern)
  file(GLOB deb "${WORK_DIR}/${name}_*.deb")
  run(dpkg-deb --field "${deb}" Depends)
  string(STRIP "${output}" depends)
  string(REPLACE "." "\\." pattern "${pattern}")
  string(REPLACE "+" "\\+" pattern "${pattern}")
  string(REPLACE "(" "\\(" pattern "${pattern}")
  string(REPLACE ")" "\\)" pattern "${pattern}")
  if(NOT depends MATCHES "(^|, )${pattern}(,|$)")
    message(FATAL_ERROR "${name} depends on '${depends}', not on ${ARGV1}")
  endif()
endfunction()

# expect_multi_arch_same(<name>): the package of two architectures installs
# side by side (their files that share a path are the same bytes): it says
# Multi-Arch: same, where its libraries are in the multiarch folder.
function(expect_multi_arch_same name)
  file(GLOB deb "${WORK_DIR}/${name}_*.deb")
  run(dpkg-deb -f "${deb}" Multi-Arch)
  string(STRIP "${output}" field)
  if(NOT field STREQUAL multi_arch)
    message(FATAL_ERROR "${name} says Multi-Arch: '${field}', not '${multi_arch}' (libraries in usr/${libdir})")
  endif()
endfunction()

# check_runtime(<name> <library> <soversion> <library version>): the runtime
# package of lib<library>.so.<soversion> is Multi-Arch: same, has the
# ldconfig trigger and a shlibs file for that soname, which later versions
# serve; its control files are left in WORK_DIR/<name>.control.
function(check_runtime name library soversion library_version)
  expect_multi_arch_same(${name})
  file(GLOB deb "${WORK_DIR}/${name}_*.deb")
  set(control "${WORK_DIR}/${name}.control")
  run(dpkg-deb --control "${deb}" "${control}")
  foreach(file triggers shlibs symbols)
    if(NOT EXISTS "${control}/${file}")
      message(FATAL_ERROR "${name} has no ${file} control file")
    endif()
  endforeach()
  file(READ "${control}/triggers" triggers)
  if(NOT triggers STREQUAL "activate-noawait ldconfig\n")
    message(FATAL_ERROR "${name}'s triggers say '${triggers}', not activate-noawait ldconfig")
  endif()
  file(READ "${control}/shlibs" shlibs)
  if(NOT shlibs STREQUAL "lib${library} ${soversion} ${name} (>= ${library_version})\n")
    message(FATAL_ERROR "${name}'s shlibs file says '${shlibs}'")
  endif()
  foreach(script postinst postrm)
    if(EXISTS "${control}/${script}")
      message(FATAL_ERROR "${name} has a ${script}: the ldconfig trigger does its work")
    endif()
  endforeach()
endfunction()

# check_dbgsym(<runtime package> <library file>): the runtime package's
# library is stripped, and <package>-dbgsym holds its debug information,
# named by its GNU build ID.
function(check_dbgsym name library)
  file(GLOB deb "${WORK_DIR}/${name}_*.deb")
  run(dpkg-deb -x "${deb}" "${WORK_DIR}/${name}.files")
  check_stripped(${READELF} "${WORK_DIR}/${name}.files/usr/${libdir}/${library}" "${name}'s ${library}")
  run(${READELF} -n "${WORK_DIR}/${name}.files/usr/${libdir}/${library}")
  if(NOT output MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
    message(FATAL_ERROR "${name}'s ${library} has no GNU build ID:\n${output}")
  endif()
  set(debug_file "lib/debug/.build-id/${CMAKE_MATCH_1}/${CMAKE_MATCH_2}.debug")
  check_package(${name}-dbgsym "${debug_file}")
  expect_depends(${name}-dbgsym "${name} (= ${version})")
  run(dpkg-deb -x "${deb}" "${WORK_DIR}/${name}-dbgsym.files")
  run(${READELF} -S "${WORK_DIR}/${name}-dbgsym.files/usr/${debug_file}")
  if(NOT output MATCHES "\\.debug_info")
    message(FATAL_ERROR "${name}-dbgsym's ${debug_file} holds no debug information:\n${output}")
  endif()
endfunction()

# check_symbols(<runtime package> <library file> <soname> <development package>
#               <export list> [<name prefix>]): the package's symbols file
# names the soname, the package and the development package, then one line
# a symbol, exactly the library's dynamic symbols (nm -D; with a prefix,
# those whose names begin with it, as exports_test.cmake takes them), each
# at its version in the export list; and those symbols are the list's
# functions.
function(check_symbols name library soname development list)
  set(symbols "${WORK_DIR}/${name}.control/symbols")
  file(STRINGS "${symbols}" lines)
  list(POP_FRONT lines first second)
  if(NOT first STREQUAL "${soname} ${name} #MINVER#" OR NOT second STREQUAL "* Build-Depends-Package: ${development}")
    message(FATAL_ERROR "${name}'s symbols file begins '${first}', '${second}', not '${soname} ${name} #MINVER#', "
      "'* Build-Depends-Package: ${development}'")
  endif()
  set(listed)
  set(listed_lines)
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^ ([^ @]+)@Base ([0-9.]+)$")
      message(FATAL_ERROR "${name}'s symbols file has a line of no known form: '${line}'")
    endif()
    list(APPEND listed "${CMAKE_MATCH_1}")
  endforeach()
  buildingshared_dynamic_symbols("${NM}" "${WORK_DIR}/${name}.files/usr/${libdir}/${library}" all_mangled all_demangled)
  buildingshared_read_exports("${list}" names versions)
  set(mangled)
  set(demangled)
  foreach(symbol function IN ZIP_LISTS all_mangled all_demangled)
    string(FIND "${function}" "${ARGV5}" at)
    if(at EQUAL 0)
      list(APPEND mangled "${symbol}")
      list(APPEND demangled "${function}")
    endif()
  endforeach()
  set(expected_lines)
  foreach(symbol function IN ZIP_LISTS mangled demangled)
    list(FIND names "${function}" at)
    set(function_version "(not in ${list})")
    if(at GREATER -1)
      list(GET versions ${at} function_version)
    endif()
    list(APPEND expected_lines " ${symbol}@Base ${function_version}")
  endforeach()
  list(SORT lines)
  list(SORT expected_lines)
  if(NOT lines STREQUAL expected_lines)
    string(REPLACE ";" "\n" lines "${lines}")
    string(REPLACE ";" "\n" expected_lines "${expected_lines}")
    message(FATAL_ERROR "${name}'s symbols file lists\n${lines}\nits library exports\n${expected_lines}")
  endif()
  list(REMOVE_DUPLICATES demangled)
  buildingshared_compare_exports(problems "${demangled}" "${names}")
  if(problems)
    message(FATAL_ERROR "${name}'s library does not export what ${list} lists:${problems}")
  endif()
endfunction()

check_package(${runtime_package} "${libdir}/${LIBRARY_SONAME}" "${libdir}/${LIBRARY_FILE}")
check_dbgsym(${runtime_package} ${LIBRARY_FILE})
expect_depends(${runtime_package} "${host_runtime}")
run(dpkg-deb -f "${runtime_deb}" Depends)
check_system_depends(${runtime_package} "${output}" libc6 libstdc++6 libgcc-s1)
check_runtime(${runtime_package} BuildingShared ${soversion} ${LIBRARY_VERSION})
check_symbols(${runtime_package} ${LIBRARY_FILE} ${LIBRARY_SONAME} libbuildingshared-dev "${LIBRARY_EXPORTS}")

# The copyright file carries LICENSE's holders and text.
file(READ "${WORK_DIR}/runtime/usr/share/doc/${runtime_package}/copyright" copyright)
if(NOT copyright MATCHES "\nCopyright: 2026 the BuildingShared authors\nLicense: Expat\n"
   OR NOT copyright MATCHES "\n Permission is hereby granted, free of charge,")
  message(FATAL_ERROR "${runtime_package}'s copyright file is not LICENSE's:\n${copyright}")
endif()

check_package(libbuildingshared-dev
  "include/BuildingShared/UnitConverter.h" "include/BuildingShared/Version.h" "${libdir}/libBuildingShared.so"
  "${libdir}/cmake/BuildingShared/BuildingSharedConfig.cmake"
  "${libdir}/cmake/BuildingShared/BuildingSharedConfigVersion.cmake"
  "${libdir}/cmake/BuildingShared/BuildingSharedTargets.cmake"
  "${libdir}/cmake/BuildingShared/BuildingSharedTargets-${config}.cmake"
  "${libdir}/pkgconfig/buildingshared.pc")
expect_depends(libbuildingshared-dev "${runtime_package} (= ${version})")
expect_depends(libbuildingshared-dev "${host_development}")
expect_multi_arch_same(libbuildingshared-dev)

file(GLOB debs RELATIVE "${WORK_DIR}" "${WORK_DIR}/*.deb")
if(HOST_BUILT_HERE)
  # A runtime and a development package per stand-in, named by its soname.
  set(header_CorvaneM02 Utf8String.h)
  set(header_CorvaneGeomM02 DVec3d.h)
  foreach(host CorvaneM02 CorvaneGeomM02)
    string(TOLOWER "${host}" name)
    string(REGEX MATCH "^[0-9]+" host_soversion "${HOST_VERSION}")
    set(host_soname lib${host}.so.${host_soversion})
    check_package(lib${name}-${host_soversion} "${libdir}/${host_soname}" "${libdir}/lib${host}.so.${HOST_VERSION}")
    check_runtime(lib${name}-${host_soversion} ${host} ${host_soversion} ${HOST_VERSION})
    check_dbgsym(lib${name}-${host_soversion} lib${host}.so.${HOST_VERSION})
    file(GLOB stand_in_deb "${WORK_DIR}/lib${name}-${host_soversion}_*.deb")
    run(dpkg-deb -f "${stand_in_deb}" Depends)
    check_system_depends(lib${name}-${host_soversion} "${output}" libc6)
    check_symbols(lib${name}-${host_soversion} lib${host}.so.${HOST_VERSION} ${host_soname} lib${name}-dev
      "${HOST_EXPORTS_DIR}/${host}.txt" CorvaneM0200::)
    check_package(lib${name}-dev "include/${host}/${header_${host}}" "${libdir}/lib${host}.so"
      "${libdir}/cmake/${host}/${host}Config.cmake" "${libdir}/cmake/${host}/${host}ConfigVersion.cmake"
      "${libdir}/cmake/${host}/${host}Targets.cmake" "${libdir}/cmake/${host}/${host}Targets-${config}.cmake")
    expect_depends(lib${name}-dev "lib${name}-${host_soversion} (= ${version})")
    expect_multi_arch_same(lib${name}-dev)
  endforeach()
  list(LENGTH debs count)
  if(NOT count EQUAL 9)
    message(FATAL_ERROR "expected nine packages, found: ${debs}")
  endif()
else()
  list(LENGTH debs count)
  if(NOT count EQUAL 3)
    message(FATAL_ERROR "against an installed host framework, expected the library's three packages only: ${debs}")
  endif()
endif()
foreach(deb IN LISTS debs)
  run(dpkg-deb -f "${WORK_DIR}/${deb}" Architecture)
  string(STRIP "${output}" field)
  if(NOT field STREQUAL architecture)
    message(FATAL_ERROR "${deb} says Architecture: ${field}; its library is built for ${architecture}")
  endif()
endforeach()

# Debian's own checker: no error and no warning in any package (overridden
# tags, each with its reason, are neither).
list(TRANSFORM debs PREPEND "${WORK_DIR}/")
check_lintian(${LINTIAN} --fail-on error,warning ${debs})
list(TRANSFORM debs REPLACE ".*/" "")
message(STATUS "the library's and the host framework's packages hold what they should, for ${architecture} "
  "in usr/${libdir}, and lintian passes them: ${debs}")
