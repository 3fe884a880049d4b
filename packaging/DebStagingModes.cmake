# Run by cpack once it has installed the packages' files into its staging
# folder and before it packs them (CPACK_PRE_BUILD_SCRIPTS): the folders
# that the install made have the mode it asked for only as far as the umask
# of whoever runs cpack lets it (0700 under 077). Every member is given the
# modes that Debian's tools give it: folders and programs rwxr-xr-x, other
# files rw-r--r--, whatever that umask.
find_program(BUILDINGSHARED_CHMOD chmod REQUIRED)
execute_process(COMMAND ${BUILDINGSHARED_CHMOD} -R u=rwX,go=rX "${CPACK_TEMPORARY_DIRECTORY}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "chmod could not set the modes in ${CPACK_TEMPORARY_DIRECTORY} (${status})")
endif()
