// The locales in which the bearing fuzz targets compare the library with the
// reference: the C locale, the comma locale and the one with a two-byte
// separator of the tests (locales.h), each set for the calling thread. Those
// that are not installed are left out.
#pragma once

#include "locales.h"

namespace fuzz_support {

constexpr const char* kBearingLocales[] = {"C", testing_support::kCommaLocale,
                                           testing_support::kTwoByteSeparatorLocale};

/// Calls `check` once in each of the locales that can be loaded.
template <typename Check>
void InEachLocale(Check check)
{
    for (const char* name : kBearingLocales) {
        const testing_support::ThreadLocale locale(name);
        if (locale.ok()) {
            check();
        }
    }
}

}  // namespace fuzz_support
