// LeakSanitizer's suppressions for the test programs that switch locales.
// glibc's newlocale (2.36) copies LOCPATH's folders into a path list with
// argz_add_sep and never frees it; the tests find their locales through
// LOCPATH, so each newlocale leaks that list. Only that allocation is let
// through: a locale_t that a test fails to free still counts as a leak.
extern "C" const char*
__lsan_default_suppressions();  // NOLINT(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)

extern "C" const char*
__lsan_default_suppressions()  // NOLINT(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
{
    return "leak:argz_add_sep\n";
}
