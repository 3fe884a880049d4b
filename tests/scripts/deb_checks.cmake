# Not a test: the checks of a Debian package that the package and
# reproducibility scripts share, each shown refusing a faulty input by
# deb_checks_test.cmake. Each fails the script, naming what it found.

# check_modes(<package> <dpkg-deb --contents listing>): every member is
# root's, folders rwxr-xr-x, files rw-r--r-- (the packages hold data and
# shared libraries, nothing to run), links as links are.
function(check_modes name listing)
  string(REPLACE "\n" ";" lines "${listing}")
  set(wrong)
  foreach(line IN LISTS lines)
    if(line STREQUAL "")
      continue()
    endif()
    if(NOT line MATCHES "^(.)([-rwxsStT]+) ([^ ]+) +[0-9]+ [-0-9]+ [0-9:]+ (\\./[^ ]*)")
      message(FATAL_ERROR "${name}: dpkg-deb --contents printed a line of no known form: '${line}'")
    endif()
    set(type "${CMAKE_MATCH_1}")
    set(mode "${CMAKE_MATCH_2}")
    set(owner "${CMAKE_MATCH_3}")
    set(path "${CMAKE_MATCH_4}")
    set(expected "")
    if(type STREQUAL "d")
      set(expected "rwxr-xr-x")
    elseif(type STREQUAL "-")
      set(expected "rw-r--r--")
    elseif(type STREQUAL "l")
      set(expected "rwxrwxrwx")
    endif()
    if(NOT mode STREQUAL expected OR NOT owner STREQUAL "root/root")
      list(APPEND wrong "${type}${mode} ${owner} ${path}")
    endif()
  endforeach()
  if(wrong)
    list(JOIN wrong "\n  " wrong)
    message(FATAL_ERROR "${name} has members of the wrong mode or owner (folders drwxr-xr-x, files "
      "-rw-r--r--, all root/root, whatever the builder's umask):\n  ${wrong}")
  endif()
endfunction()

# check_stripped(<readelf> <file> <what>): <file> has neither debug
# sections nor a symbol table (.symtab); only its dynamic symbols remain.
function(check_stripped readelf file what)
  execute_process(COMMAND ${readelf} -S -W "${file}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${readelf} -S ${file} failed (${status}): ${err}")
  endif()
  if(NOT out MATCHES "\\.dynsym")
    message(FATAL_ERROR "${what} shows no sections (${readelf} -S):\n${out}")
  endif()
  string(REGEX MATCHALL "\\.debug_[a-z_.]+|\\.symtab|\\.strtab" kept "${out}")
  if(kept)
    list(REMOVE_DUPLICATES kept)
    list(JOIN kept " " kept)
    message(FATAL_ERROR "${what} is not stripped: it keeps ${kept}")
  endif()
endfunction()

# check_system_depends(<package> <Depends field> <dependency>...): the field
# names each <dependency> with a version, (>= <version>): the oldest
# package that has every symbol the library takes from it.
function(check_system_depends name depends)
  string(STRIP "${depends}" depends)
  foreach(dependency IN LISTS ARGN)
    string(REPLACE "+" "\\+" pattern "${dependency}")
    if(NOT depends MATCHES "(^|, )${pattern} \\(>= [0-9][^)]*\\)(,|$)")
      message(FATAL_ERROR "${name} depends on '${depends}': no ${dependency} (>= <version>), which its "
        "library needs (dpkg-shlibdeps names it)")
    endif()
  endforeach()
endfunction()

# check_lintian(<lintian command>...): the command (lintian and its
# arguments, the packages among them) exits 0 and prints no error (E:) and
# no warning (W:); each of the two fails the check on its own.
function(check_lintian)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX MATCHALL "(^|\n)[EW]: [^\n]+" findings "${out}${err}")
  if(findings)
    list(TRANSFORM findings STRIP)
    list(JOIN findings "\n  " findings)
    message(FATAL_ERROR "lintian finds errors or warnings (status ${status}):\n  ${findings}")
  endif()
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "lintian failed (status ${status}) with no error or warning line:\n${out}${err}")
  endif()
endfunction()
