// The locales in which the bearing fuzz targets compare the library with the
// reference: the C locale, a comma locale and one with a two-byte separator.
// Those that are not installed are left out.
#pragma once

#include <locale.h>

#include <vector>

namespace fuzz_support {

/// The locales found, each freed when the process ends.
struct Locales {
    std::vector<locale_t> found;

    Locales()
    {
        for (const char* name : {"C", "de_DE.UTF-8", "ps_AF.UTF-8"}) {
            const locale_t locale = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
            if (locale != static_cast<locale_t>(nullptr)) {
                found.push_back(locale);
            }
        }
    }
    ~Locales()
    {
        for (const locale_t locale : found) {
            freelocale(locale);
        }
    }
    Locales(const Locales&) = delete;
    Locales& operator=(const Locales&) = delete;
};

inline const std::vector<locale_t>& BearingLocales()
{
    static const Locales locales;
    return locales.found;
}

/// Calls `check` once in each locale, switched for the calling thread.
template <typename Check>
void InEachLocale(Check check)
{
    for (const locale_t locale : BearingLocales()) {
        const locale_t previous = uselocale(locale);
        check();
        static_cast<void>(uselocale(previous));
    }
}

}  // namespace fuzz_support
