# Builds the library and its packages three times, from two source folders into
# build folders of other names and lengths, one after the other, with
# SOURCE_DATE_EPOCH set, the first under umask 022 and the second, from a
# group-writable copy of the source, under umask 002 (many desktop
# accounts' default), then a third from the copy under 077; and fails
# unless the installed files and the .debs are the same to the byte and
# lintian passes the packages of each: no folder, no time and no umask of
# the build gets into them.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DCXX=... [-DTOOLCHAIN=...] [-DGENERATOR=...]
#         [-DJOBS=<n>] -P reproducible_test.cmake
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
include(${CMAKE_CURRENT_LIST_DIR}/run_command.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/deb_checks.cmake)
need_tool(DPKG_SHLIBDEPS dpkg-shlibdeps dpkg-dev)
need_tool(LINTIAN lintian lintian)
if(NOT GENERATOR)
  set(GENERATOR Ninja)
endif()
if(NOT JOBS)
  cmake_host_system_information(RESULT JOBS QUERY NUMBER_OF_LOGICAL_CORES)
endif()
set(ENV{SOURCE_DATE_EPOCH} 1767225600)

# The second source folder: a copy of the first, without its build folders.
set(copy "${WORK_DIR}/source-copied-elsewhere")
file(GLOB entries LIST_DIRECTORIES true "${SOURCE_DIR}/*")
foreach(entry IN LISTS entries)
  get_filename_component(name "${entry}" NAME)
  if(NOT name MATCHES "^(build.*|\\..*)$")
    file(COPY "${entry}" DESTINATION "${copy}")
  endif()
endforeach()
# As a checkout made under umask 002 is.
run(chmod -R g+w "${copy}")

set(options -DCMAKE_BUILD_TYPE=Release -DBUILDINGSHARED_TEST=OFF -DBUILDINGSHARED_EXAMPLES=OFF
            -DBUILDINGSHARED_BENCH=OFF -DBUILDINGSHARED_HOST_STANDINS=ON "-DCMAKE_CXX_COMPILER=${CXX}")
if(TOOLCHAIN)
  list(APPEND options "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}")
endif()
# build(<source> <folder> <umask>): configures, builds, installs into
# <folder>/prefix and makes the Debian packages in <folder>/packages, every
# step under <umask>; then lintian passes the packages, and their members
# have their modes whatever the umask.
function(build source dir mask)
  set(under sh -c "umask ${mask} && exec \"$@\"" sh)
  run(${under} ${CMAKE_COMMAND} -S "${source}" -B "${dir}" -G "${GENERATOR}" ${options})
  run(${under} ${CMAKE_COMMAND} --build "${dir}" --parallel ${JOBS})
  run(${under} ${CMAKE_COMMAND} --install "${dir}" --prefix "${dir}/prefix")
  get_filename_component(cmake_bin "${CMAKE_COMMAND}" DIRECTORY)
  run(${under} "${cmake_bin}/cpack" -G DEB -B "${dir}/packages" --config "${dir}/CPackConfig.cmake")
  file(REMOVE_RECURSE "${dir}/packages/_CPack_Packages")
  file(GLOB debs "${dir}/packages/*.deb")
  foreach(deb IN LISTS debs)
    run(dpkg-deb --contents "${deb}")
    get_filename_component(name "${deb}" NAME)
    check_modes("${name} (umask ${mask})" "${output}")
  endforeach()
  check_lintian(${LINTIAN} --fail-on error,warning ${debs})
endfunction()
set(first "${WORK_DIR}/one")
build("${SOURCE_DIR}" "${first}" 022)
# The other builds, from the copy: <folder>|<umask>.
set(others "the-second-build-folder|002" "a-third|077")
foreach(other IN LISTS others)
  string(REPLACE "|" ";" other "${other}")
  list(GET other 0 name)
  list(GET other 1 mask)
  build("${copy}" "${WORK_DIR}/${name}" ${mask})
endforeach()

# same(<other build> <umask> <folder> <glob>...): the files that the globs
# find under <folder> of the first build and of the other, the same names
# and the same bytes.
function(same second mask where)
  list(TRANSFORM ARGN PREPEND "${first}/${where}/" OUTPUT_VARIABLE globs)
  file(GLOB_RECURSE files RELATIVE "${first}/${where}" ${globs})
  list(TRANSFORM ARGN PREPEND "${second}/${where}/" OUTPUT_VARIABLE globs)
  file(GLOB_RECURSE second_files RELATIVE "${second}/${where}" ${globs})
  if(NOT files)
    message(FATAL_ERROR "no ${ARGN} in ${first}/${where}")
  endif()
  if(NOT files STREQUAL second_files)
    message(FATAL_ERROR "the builds made different files in ${where}:\n  ${files}\n  ${second_files}")
  endif()
  set(differ)
  foreach(file IN LISTS files)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${first}/${where}/${file}" "${second}/${where}/${file}"
      RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      list(APPEND differ "${file}")
    endif()
  endforeach()
  if(differ)
    list(JOIN differ "\n  " differ)
    message(FATAL_ERROR "two builds of one source from two folders, under umasks 022 and ${mask}, made different "
      "${where}/:\n  ${differ}\n"
      "(compare them with diffoscope, or readelf -n for the GNU build IDs, in ${first} and ${second})")
  endif()
  list(LENGTH files count)
  message(STATUS "${count} files of ${where}/ the same in the builds under umasks 022 and ${mask}")
endfunction()
foreach(other IN LISTS others)
  string(REPLACE "|" ";" other "${other}")
  list(GET other 0 name)
  list(GET other 1 mask)
  same("${WORK_DIR}/${name}" ${mask} prefix "*")
  same("${WORK_DIR}/${name}" ${mask} packages "*.deb")
endforeach()
