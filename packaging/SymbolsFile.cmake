# Writes the Debian symbols file of a shared library from its dynamic
# symbols, as nm reads them from the built file, and its export list, which
# gives each symbol the version that brought it. A symbol that the list
# lacks is left out, for the export and package tests to report.
#   cmake -DLIBRARY=<file> -DNM=<nm> -DEXPORTS=<list> -DSONAME=<soname> -DPACKAGE=<package>
#         [-DBUILD_DEPENDS=<development package>] -DOUTPUT=<file> -P SymbolsFile.cmake
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/modules/Exports.cmake)

buildingshared_read_exports("${EXPORTS}" names versions)
buildingshared_dynamic_symbols("${NM}" "${LIBRARY}" mangled demangled)
set(lines)
foreach(symbol name IN ZIP_LISTS mangled demangled)
  list(FIND names "${name}" at)
  if(at GREATER -1)
    list(GET versions ${at} version)
    list(APPEND lines " ${symbol}@Base ${version}\n")
  endif()
endforeach()
list(SORT lines)
list(JOIN lines "" lines)
set(text "${SONAME} ${PACKAGE} #MINVER#\n")
if(BUILD_DEPENDS)
  string(APPEND text "* Build-Depends-Package: ${BUILD_DEPENDS}\n")
endif()
file(WRITE "${OUTPUT}" "${text}${lines}")
