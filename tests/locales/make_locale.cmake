# Makes one locale for the tests in the build tree with localedef, into the
# folder OUTPUT (its name is the locale's name when LOCPATH points at its
# parent): from SOURCE (a locale source file, or a name of
# /usr/share/i18n/locales) and the UTF-8 charmap, with the extra OPTIONS.
# localedef -c writes the locale despite warnings and then exits with 1;
# only a locale that was not written is an error.
file(REMOVE_RECURSE "${OUTPUT}")
file(MAKE_DIRECTORY "${OUTPUT}")
separate_arguments(options UNIX_COMMAND "${OPTIONS}")
execute_process(
  COMMAND "${LOCALEDEF}" --no-archive -c ${options} -i "${SOURCE}" -f UTF-8 "${OUTPUT}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT (result EQUAL 0 OR result EQUAL 1) OR NOT EXISTS "${OUTPUT}/LC_NUMERIC")
  message(FATAL_ERROR "localedef made no locale ${OUTPUT} from ${SOURCE} (exit ${result}):\n${output}")
endif()
