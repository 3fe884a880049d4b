// The display text of an arbitrary double: an optional minus sign, digits
// grouped by three with ",", a point and two digits, or inf, -inf, nan; and
// with the commas taken out it reads back to the value's two-decimal
// rounding. The text is the same when the calling thread's locale has the
// digit 6 for its decimal separator, where printf's whole numbers lose a
// last 6.
#include <BuildingShared/UnitConverter.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "locales.h"

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Sign, a leading group of 1 to 3 digits (no leading zero unless it is the
// only digit), groups of ",ddd", then ".dd".
bool WellFormed(const std::string& text)
{
    std::size_t i = (text[0] == '-') ? 1 : 0;
    const std::size_t lead_start = i;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
    }
    const std::size_t lead = i - lead_start;
    if (lead < 1 || lead > 3 || (lead > 1 && text[lead_start] == '0')) {
        return false;
    }
    while (i < text.size() && text[i] == ',') {
        if (i + 4 > text.size() || !IsDigit(text[i + 1]) || !IsDigit(text[i + 2]) || !IsDigit(text[i + 3])) {
            return false;
        }
        i += 4;
    }
    return i + 3 == text.size() && text[i] == '.' && IsDigit(text[i + 1]) && IsDigit(text[i + 2]);
}

#if defined(BUILDINGSHARED_FUZZ_LOCPATH)
/// LOCPATH set to the build tree's locales for its lifetime, then as it was.
class BuildTreeLocales {
public:
    // NOLINTBEGIN(concurrency-mt-unsafe): the fuzzer runs no other thread
    BuildTreeLocales() : had_(std::getenv("LOCPATH") != nullptr), kept_(had_ ? std::getenv("LOCPATH") : "")
    {
        static_cast<void>(setenv("LOCPATH", BUILDINGSHARED_FUZZ_LOCPATH, 1));
    }
    ~BuildTreeLocales() { static_cast<void>(had_ ? setenv("LOCPATH", kept_.c_str(), 1) : unsetenv("LOCPATH")); }
    // NOLINTEND(concurrency-mt-unsafe)
    BuildTreeLocales(const BuildTreeLocales&) = delete;
    BuildTreeLocales& operator=(const BuildTreeLocales&) = delete;

private:
    bool had_;
    std::string kept_;
};

/// The locale with the separator 6, loaded once from the build tree.
locale_t DigitLocale()
{
    static const testing_support::LoadedLocales locale = [] {
        const BuildTreeLocales from_the_build_tree;
        return testing_support::LoadedLocales{testing_support::kDigitSixSeparatorLocale};
    }();
    if (locale.loaded().empty()) {
        static_cast<void>(std::fprintf(stderr, "cannot load %s from %s\n", testing_support::kDigitSixSeparatorLocale,
                                       BUILDINGSHARED_FUZZ_LOCPATH));
        std::abort();
    }
    return locale.loaded().front();
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    double value = 0;
    if (size != sizeof value) {
        return 0;
    }
    std::memcpy(&value, data, sizeof value);
    const std::string text = CorvaneM0200::Building::Shared::UnitConverter::PrepareNumberForDisplay(value);
#if defined(BUILDINGSHARED_FUZZ_LOCPATH)
    {
        const testing_support::ThreadLocale in(DigitLocale());
        const std::string digit_text = CorvaneM0200::Building::Shared::UnitConverter::PrepareNumberForDisplay(value);
        if (digit_text != text) {
            std::abort();
        }
    }
#endif

    if (std::isnan(value) || std::isinf(value)) {
        const char* expected = std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
        if (text != expected) {
            std::abort();
        }
        return 0;
    }
    if (!WellFormed(text)) {
        std::abort();
    }
    std::string plain;
    for (const char c : text) {
        if (c != ',') {
            plain += c;
        }
    }
    char rounded[512];
    static_cast<void>(std::snprintf(rounded, sizeof rounded, "%.2f", value));
    const double expected = std::strtod(rounded, nullptr);
    const double got = std::strtod(plain.c_str(), nullptr);
    // Equal values; a sign only where a digit is not zero.
    if (got != expected || (text[0] == '-') != (expected != 0.0 && std::signbit(value))) {
        std::abort();
    }
    return 0;
}
