# The export lists: src/exports.txt for the library, host/exports/<library>.txt
# for each stand-in. One export a line, "<version> <function>": the version
# of the library that first had it, then the function as c++filt writes it;
# lines that begin with # are comments. Included by the list files and by
# the scripts that check exports and write the Debian symbols files.

# buildingshared_read_exports(<file> <names variable> <versions variable>):
# the functions of the list, and in the same order the versions that
# brought them.
function(buildingshared_read_exports file names_var versions_var)
  file(STRINGS "${file}" lines)
  set(names)
  set(versions)
  foreach(line IN LISTS lines)
    if(line MATCHES "^#" OR line STREQUAL "")
      continue()
    endif()
    if(NOT line MATCHES "^([0-9]+\\.[0-9]+\\.[0-9]+) ([^ #].*[^ ])$")
      message(FATAL_ERROR "${file}: '${line}' is not '<version> <function>'")
    endif()
    if(CMAKE_MATCH_2 IN_LIST names)
      message(FATAL_ERROR "${file} lists ${CMAKE_MATCH_2} twice")
    endif()
    list(APPEND versions "${CMAKE_MATCH_1}")
    list(APPEND names "${CMAKE_MATCH_2}")
  endforeach()
  if(NOT names)
    message(FATAL_ERROR "${file} lists no export")
  endif()
  set(${names_var} "${names}" PARENT_SCOPE)
  set(${versions_var} "${versions}" PARENT_SCOPE)
endfunction()

# buildingshared_dynamic_symbols(<nm> <library> <mangled variable>
#                                <demangled variable>): the defined symbols
# of an ELF library's dynamic symbol table, of every type (T, W, B, D, R and
# the lower-case u and i of GNU's unique and indirect symbols alike), as
# mangled names and, in the same order, as c++filt writes them.
function(buildingshared_dynamic_symbols nm library mangled_var demangled_var)
  foreach(form mangled demangled)
    set(demangle)
    if(form STREQUAL "demangled")
      set(demangle --demangle)
    endif()
    # Symbol table order, the same in both runs: nm sorts demangled names
    # otherwise than mangled ones.
    execute_process(COMMAND ${nm} -D --defined-only --format=posix --no-sort ${demangle} "${library}"
      OUTPUT_VARIABLE table RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${nm} failed on ${library}: ${errors}")
    endif()
    # posix format: "<name> <type> <value> [<size>]"; names may hold spaces.
    string(REPLACE "\n" ";" lines "${table}")
    set(${form})
    foreach(line IN LISTS lines)
      if(line MATCHES "^(.+) [A-Za-z] [0-9a-f]+( [0-9a-f]+)?$")
        list(APPEND ${form} "${CMAKE_MATCH_1}")
      elseif(NOT line STREQUAL "")
        message(FATAL_ERROR "${nm} printed a line of no known form for ${library}: '${line}'")
      endif()
    endforeach()
  endforeach()
  list(LENGTH mangled mangled_count)
  list(LENGTH demangled demangled_count)
  if(NOT mangled_count EQUAL demangled_count)
    message(FATAL_ERROR "${nm} listed ${mangled_count} symbols of ${library}, and ${demangled_count} demangled")
  endif()
  set(${mangled_var} "${mangled}" PARENT_SCOPE)
  set(${demangled_var} "${demangled}" PARENT_SCOPE)
endfunction()

# buildingshared_compare_exports(<problems variable> <found> <listed>): a
# line for each found name that the list lacks and each listed name not
# found; empty where they are the same set.
function(buildingshared_compare_exports problems_var found listed)
  set(problems)
  foreach(name IN LISTS found)
    if(NOT name IN_LIST listed)
      string(APPEND problems "\n  exported but not listed: ${name}")
    endif()
  endforeach()
  foreach(name IN LISTS listed)
    if(NOT name IN_LIST found)
      string(APPEND problems "\n  listed but not exported: ${name}")
    endif()
  endforeach()
  set(${problems_var} "${problems}" PARENT_SCOPE)
endfunction()

# buildingshared_version_script(<list file> <output>): the GNU linker's
# version script that exports the listed functions and nothing else, so
# that everything the compiler instantiates inside the library (std::string
# members among them) stays local. Rewritten only when it changes.
function(buildingshared_version_script list output)
  buildingshared_read_exports("${list}" names versions)
  set(script "/* Made by CMake from ${list}. */\n{\n  global:\n    extern \"C++\" {\n")
  foreach(name IN LISTS names)
    string(APPEND script "      \"${name}\";\n")
  endforeach()
  string(APPEND script "    };\n  local: *;\n};\n")
  file(CONFIGURE OUTPUT "${output}" CONTENT "${script}" @ONLY)
endfunction()
