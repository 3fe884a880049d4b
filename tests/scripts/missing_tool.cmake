# Not a test of its own: the stand-in for a test whose tool was not found
# when the build was configured (a cross compiler, say).
#   cmake -DTOOL=<program> -DPACKAGE=<Debian package> -P missing_tool.cmake
# It says so in the one form that ctest's SKIP_REGULAR_EXPRESSION
# (BUILDINGSHARED_SKIPPED, tests/CMakeLists.txt) reports as Skipped, and
# fails, so that the test can never pass without its check.
message(STATUS "skipped: ${TOOL} not found (Debian package ${PACKAGE})")
message(FATAL_ERROR "${TOOL} is needed by this test")
