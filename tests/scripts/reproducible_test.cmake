# Builds the library and its packages twice, from two source folders into
# two build folders of other names and lengths, one after the other, with
# SOURCE_DATE_EPOCH set, and fails unless the installed files and the .debs
# are the same to the byte: no folder and no time of the build gets into
# them.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DCXX=... [-DTOOLCHAIN=...] [-DGENERATOR=...]
#         [-DJOBS=<n>] -P reproducible_test.cmake
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
include(${CMAKE_CURRENT_LIST_DIR}/run_command.cmake)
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

set(options -DCMAKE_BUILD_TYPE=Release -DBUILDINGSHARED_TEST=OFF -DBUILDINGSHARED_EXAMPLES=OFF
            -DBUILDINGSHARED_BENCH=OFF -DBUILDINGSHARED_HOST_STANDINS=ON "-DCMAKE_CXX_COMPILER=${CXX}")
if(TOOLCHAIN)
  list(APPEND options "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}")
endif()
# build(<source> <folder>): configures, builds, installs into <folder>/prefix
# and makes the Debian packages in <folder>/packages.
function(build source dir)
  run(${CMAKE_COMMAND} -S "${source}" -B "${dir}" -G "${GENERATOR}" ${options})
  run(${CMAKE_COMMAND} --build "${dir}" --parallel ${JOBS})
  run(${CMAKE_COMMAND} --install "${dir}" --prefix "${dir}/prefix")
  run(cpack -G DEB -B "${dir}/packages" --config "${dir}/CPackConfig.cmake")
  file(REMOVE_RECURSE "${dir}/packages/_CPack_Packages")
endfunction()
set(first "${WORK_DIR}/one")
set(second "${WORK_DIR}/the-second-build-folder")
build("${SOURCE_DIR}" "${first}")
build("${copy}" "${second}")

# same(<folder> <glob>...): the files that the globs find under <folder> of
# each build, the same names and the same bytes.
function(same where)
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
    message(FATAL_ERROR "two builds of one source from two folders made different ${where}/:\n  ${differ}\n"
      "(compare them with diffoscope, or readelf -n for the GNU build IDs, in ${first} and ${second})")
  endif()
  list(LENGTH files count)
  message(STATUS "${count} files of ${where}/ the same in both builds")
endfunction()
same(prefix "*")
same(packages "*.deb")
