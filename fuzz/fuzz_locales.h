// The locales in which the bearing fuzz targets compare the library with the
// reference: the C locale, and the comma locale and the one with a two-byte
// separator of the tests (locales.h), each set for the calling thread. Those
// that are not installed are left out.
#pragma once

#include "locales.h"

namespace fuzz_support {

/// The locales, loaded once for the process.
inline const testing_support::LoadedLocales& BearingLocales()
{
    static const testing_support::LoadedLocales locales{"C", testing_support::kCommaLocale,
                                                        testing_support::kTwoByteSeparatorLocale};
    return locales;
}

/// Calls `check` once in each locale, switched for the calling thread.
template <typename Check>
void InEachLocale(Check check)
{
    for (const locale_t locale : BearingLocales().loaded()) {
        const testing_support::ThreadLocale in(locale);
        check();
    }
}

}  // namespace fuzz_support
