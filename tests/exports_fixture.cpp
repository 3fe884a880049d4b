// The export check's fixture: a library that exports listed_function and,
// as EXPORTS_FIXTURE_<kind> says, one function more, plain or indirect
// (a GNU ifunc, which nm shows as a lower-case i).
extern "C" {

int listed_function()
{
    return 1;
}

#if defined(EXPORTS_FIXTURE_FUNCTION)
int extra_function()
{
    return 2;
}
#elif defined(EXPORTS_FIXTURE_INDIRECT)
static int extra_target()
{
    return 3;
}
// Hidden rather than static: clang takes an ifunc's resolver only by a
// name of external linkage.
__attribute__((visibility("hidden"))) int (*resolve_extra())()
{
    return extra_target;
}
int extra_indirect() __attribute__((ifunc("resolve_extra")));
#endif
}
