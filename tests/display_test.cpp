// The display text of a number: each case's text, a million values against
// a model on snprintf with the grouping added, the same text under a comma
// locale, no allocation for short texts, and an allocation failure passed to
// the caller.
#include <BuildingShared/UnitConverter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "alloc_hook.h"
#include "locales.h"
#include "support.h"

namespace {

using CorvaneM0200::Building::Shared::UnitConverter;
using testing_support::Show;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string Display(double value)
{
    return UnitConverter::PrepareNumberForDisplay(value);
}

// The rule, written as plainly as possible: the "%.2f" text in the C locale,
// a "," before each group of three digits of the whole part, and a minus
// sign only where some digit is not zero.
std::string Model(double value)
{
    if (std::isnan(value)) {
        return "nan";
    }
    char text[512];
    static_cast<void>(std::snprintf(text, sizeof text, "%.2f", value));
    std::string s = text;
    if (std::isinf(value)) {
        return s;
    }
    bool negative = false;
    if (s[0] == '-') {
        negative = true;
        s.erase(0, 1);
    }
    const std::size_t point = s.find('.');
    std::string whole = s.substr(0, point);
    const std::string decimals = s.substr(point);
    std::string grouped;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) {
            grouped += ',';
        }
        grouped += whole[i];
    }
    if (s.find_first_not_of("0.") == std::string::npos) {
        negative = false;
    }
    return (negative ? "-" : "") + grouped + decimals;
}

TEST(NumberDisplay, WritesTheTextOfEachCase)
{
    constexpr double kMax = std::numeric_limits<double>::max();
    const std::string kMaxText =
        "179,769,313,486,231,570,814,527,423,731,704,356,798,070,567,525,844,996,598,917,476,803,157,260,780,028,"
        "538,760,589,558,632,766,878,171,540,458,953,514,382,464,234,321,326,889,464,182,768,467,546,703,537,516,"
        "986,049,910,576,551,282,076,245,490,090,389,328,944,075,868,508,455,133,942,304,583,236,903,222,948,165,"
        "808,559,332,123,348,274,797,826,204,144,723,168,738,177,180,919,299,881,250,404,026,184,124,858,368.00";
    const struct {
        double value;
        std::string expected;
    } cases[] = {
        // The served range, built group by group.
        {0, "0.00"},
        {0.5, "0.50"},
        {1, "1.00"},
        {5, "5.00"},
        {50, "50.00"},
        {999, "999.00"},
        {1000, "1,000.00"},
        {1050, "1,050.00"},
        {1000001, "1,000,001.00"},
        {1234567.891, "1,234,567.89"},
        {12345678.9, "12,345,678.90"},
        {-0.0, "0.00"},
        // The decimals are the "%.2f" rounding of the stored double.
        {0.004, "0.00"},
        {0.005, "0.01"},
        {1.005, "1.00"},
        {2.675, "2.67"},
        {0.995, "0.99"},
        // Exact ties go to even, as printf does.
        {0.125, "0.12"},
        {0.375, "0.38"},
        // Inner groups keep their leading zeros, the leading group does not.
        {1010, "1,010.00"},
        {1000010, "1,000,010.00"},
        {1001000, "1,001,000.00"},
        {2147483647, "2,147,483,647.00"},
        {2147483647.99, "2,147,483,647.99"},
        // Rounding that carries into the next whole unit shows that unit.
        {0.999, "1.00"},
        {999.995, "1,000.00"},
        {999.999, "1,000.00"},
        {2147483647.999, "2,147,483,648.00"},
        // Negative values: a sign, then the grouped magnitude.
        {-5.25, "-5.25"},
        {-1000, "-1,000.00"},
        {-1234567.891, "-1,234,567.89"},
        {-0.005, "-0.01"},
        // Values that show as zero show no sign.
        {-0.001, "0.00"},
        {-0.004, "0.00"},
        {-std::numeric_limits<double>::denorm_min(), "0.00"},
        // Whole parts beyond 32 bits, up to the largest double.
        {2147483648, "2,147,483,648.00"},
        {1e20, "100,000,000,000,000,000,000.00"},
        {-1e20, "-100,000,000,000,000,000,000.00"},
        {18446744073709551616.0, "18,446,744,073,709,551,616.00"},
        {18446744073709549568.0, "18,446,744,073,709,549,568.00"},
        {9007199254740993.0, "9,007,199,254,740,992.00"},
        {kMax, kMaxText},
        // The extremes of length: the longest text of all, and the longest
        // of each way of writing the whole part, with their signs.
        {-kMax, "-" + kMaxText},
        {-18446744073709551616.0, "-18,446,744,073,709,551,616.00"},
        {-18446744073709549568.0, "-18,446,744,073,709,549,568.00"},
        {4503599627370495.5, "4,503,599,627,370,495.50"},
        {-4503599627370495.5, "-4,503,599,627,370,495.50"},
        // Not finite.
        {kInf, "inf"},
        {-kInf, "-inf"},
        {kNaN, "nan"},
        {-kNaN, "nan"},
        {std::bit_cast<double>(std::uint64_t{0x7ff0000000000001}), "nan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Display(c.value), c.expected) << Show(c.value);
    }
}

// Every value, of every magnitude, against the plain model of the rule.
TEST(NumberDisplay, AgreesWithTheModelOverAMillionValues)
{
    std::vector<double> values;
    std::mt19937_64 random(42);
    // Random bit patterns: every exponent, subnormals and NaNs included.
    values.reserve(1100000);
    for (int i = 0; i < 200000; ++i) {
        values.push_back(std::bit_cast<double>(random()));
    }
    // The served range and a little beyond, uniformly.
    std::uniform_real_distribution<double> served(-2.2e9, 2.2e9);
    for (int i = 0; i < 200000; ++i) {
        values.push_back(served(random));
    }
    // Spread by magnitude from 1e-4 to 1e20.
    std::uniform_real_distribution<double> exponent(-4.0, 20.0);
    for (int i = 0; i < 200000; ++i) {
        values.push_back(std::pow(10.0, exponent(random)) * ((i % 2 == 0) ? 1 : -1));
    }
    // Near the .xx5 ties: the doubles around k/1000 for odd k, at several
    // magnitudes, and the exact binary ties n + j/8.
    std::uniform_int_distribution<std::int64_t> whole(0, 99999999);
    for (int i = 0; i < 200000; ++i) {
        const double base = static_cast<double>(whole(random)) + static_cast<double>(2 * (random() % 500) + 1) / 1000.0;
        double v = base;
        for (int step = 0; step < 2; ++step) {
            v = std::nextafter(v, 0.0);
        }
        for (int step = 0; step < 5; ++step) {
            values.push_back(v);
            v = std::nextafter(v, kInf);
        }
    }
    for (int n = 0; n < 4096; ++n) {
        for (int j = 1; j < 8; j += 2) {
            values.push_back(n * 1000.0 + j / 8.0);
        }
    }
    // Near powers of ten and of 1000, where digits and groups are added,
    // and near the powers of two where the integer arithmetic changes.
    for (int e = -3; e <= 22; ++e) {
        const double p = std::pow(10.0, e);
        for (const double offset : {0.0, -0.005, 0.005, -0.0049, -0.0051, -1.0, 1.0}) {
            double v = p + offset;
            for (int step = 0; step < 8; ++step) {
                v = std::nextafter(v, 0.0);
            }
            for (int step = 0; step < 17; ++step) {
                values.push_back(v);
                values.push_back(-v);
                v = std::nextafter(v, kInf);
            }
        }
    }
    for (int e = 50; e <= 66; ++e) {
        double v = std::ldexp(1.0, e);
        for (int step = 0; step < 8; ++step) {
            v = std::nextafter(v, 0.0);
        }
        for (int step = 0; step < 17; ++step) {
            values.push_back(v);
            v = std::nextafter(v, kInf);
        }
    }
    ASSERT_GE(values.size(), 1000000U);
    for (const double value : values) {
        ASSERT_EQ(Display(value), Model(value)) << Show(value);
    }
}

// The text is the same in every locale: under a comma locale the point still
// separates the decimals, so that the "," separator stays readable.
TEST(NumberDisplay, IsTheSameUnderACommaLocale)
{
    std::string comma_probe;
    std::string small;
    std::string large;
    {
        const testing_support::ProcessLocale german(testing_support::kCommaLocale);
        if (!german.ok()) {
            BUILDINGSHARED_PREREQUISITE_MISSING(testing_support::WhyLocaleMissing(testing_support::kCommaLocale));
        }
        char check[16];
        static_cast<void>(std::snprintf(check, sizeof check, "%.1f", 1.5));
        comma_probe = check;
        small = Display(1234567.891);
        large = Display(1e20);
    }
    ASSERT_EQ(comma_probe, "1,5") << "the locale did not switch the decimal separator";
    EXPECT_EQ(small, "1,234,567.89");
    EXPECT_EQ(large, "100,000,000,000,000,000,000.00");
}

// The whole digits of a whole number of 2^53 or more, to the last one,
// made without printf: its significand placed in 32-bit limbs at its binary
// exponent, then divided by 10^9 again and again, nine digits a time.
std::string ExactWholeDigits(double magnitude)
{
    constexpr int kSignificandBits = 53;
    constexpr std::uint64_t kBillion = 1000000000;
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);  // 0.5 <= fraction < 1
    const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, kSignificandBits));
    const int shift = exponent - kSignificandBits;
    std::vector<std::uint32_t> limbs(static_cast<std::size_t>(exponent / 32 + 1), 0);  // lowest first
    for (int bit = 0; bit < kSignificandBits; ++bit) {
        if (((significand >> bit) & 1) != 0) {
            limbs[static_cast<std::size_t>((bit + shift) / 32)] |= std::uint32_t{1} << ((bit + shift) % 32);
        }
    }
    std::string digits;
    while (std::any_of(limbs.begin(), limbs.end(), [](std::uint32_t limb) { return limb != 0; })) {
        std::uint64_t rest = 0;
        for (auto limb = limbs.rbegin(); limb != limbs.rend(); ++limb) {
            const std::uint64_t current = (rest << 32) | *limb;
            *limb = static_cast<std::uint32_t>(current / kBillion);
            rest = current % kBillion;
        }
        std::string nine = std::to_string(rest);
        digits.insert(0, std::string(9 - nine.size(), '0') + nine);
    }
    return digits.substr(digits.find_first_not_of('0'));
}

// The display text of a whole double of 2^53 or more from ExactWholeDigits.
std::string WholeReference(double value)
{
    const std::string digits = ExactWholeDigits(std::fabs(value));
    std::string text = std::signbit(value) ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text += ',';
        }
        text += digits[i];
    }
    return text + ".00";
}

// Huge values in every binary exponent from 2^53 up, with the smallest,
// the largest and random significands, and both signs.
std::vector<double> HugeValues()
{
    std::vector<double> values;
    std::mt19937_64 random(7);
    for (int exponent = 53; exponent <= 1023; ++exponent) {
        const double low = std::ldexp(1.0, exponent);
        values.push_back(low);
        values.push_back(std::nextafter(low, kInf));
        values.push_back(std::nextafter(std::ldexp(1.0, exponent + 1), 0.0));
        for (int i = 0; i < 40; ++i) {
            const std::uint64_t significand = (std::uint64_t{1} << 52) | (random() >> 12);
            values.push_back(std::ldexp(static_cast<double>(significand), exponent - 52));
        }
    }
    const std::size_t positive = values.size();
    for (std::size_t i = 0; i < positive; ++i) {
        values.push_back(-values[i]);
    }
    return values;
}

// The whole digits of huge values are their exact decimal value (what
// "%.0f" writes in the C locale), by an arithmetic that shares nothing with
// the library's or printf's.
TEST(NumberDisplay, HugeValuesShowTheirExactDigits)
{
    for (const double value : HugeValues()) {
        ASSERT_EQ(Display(value), WholeReference(value)) << Show(value);
    }
}

// The text follows no locale, not even one whose decimal separator is a
// digit: glibc's "%.0f" there drops a last digit equal to the separator
// (2^64 read 1,844,674,407,370,955,161.00 under "6"), for the process's
// locale and for a thread's own. (Such locales are the build's own, made
// for every runtime but Windows'.)
#if BUILDINGSHARED_MADE_LOCALES
TEST(NumberDisplay, IsTheCLocalesTextUnderADigitSeparator)
{
    using testing_support::LocaleScope;
    constexpr double kMax = std::numeric_limits<double>::max();
    const double values[] = {
        18446744073709551616.0, 1e20, kMax, -18446744073709551616.0, -1e20, -kMax, -9.5e21, 1234567.891, -0.004};
    std::vector<std::string> expected;
    for (const double value : values) {
        expected.push_back(Model(value));  // in the C locale
    }
    const std::vector<double> huge = HugeValues();
    std::vector<std::string> huge_expected;
    huge_expected.reserve(huge.size());
    for (const double value : huge) {
        huge_expected.push_back(WholeReference(value));
    }
    const struct {
        const char* name;
        char separator;
    } locales[] = {
        {testing_support::kDigitZeroSeparatorLocale, '0'},
        {testing_support::kDigitSixSeparatorLocale, '6'},
        {testing_support::kDigitEightSeparatorLocale, '8'},
    };
    for (const auto& locale : locales) {
        for (const LocaleScope scope : {LocaleScope::Process, LocaleScope::Thread}) {
            const std::string where =
                std::string(locale.name) + (scope == LocaleScope::Process ? " by setlocale" : " by uselocale");
            std::vector<std::string> got;
            std::vector<std::string> huge_got;
            std::string probe;
            {
                const testing_support::ScopedLocale switched(locale.name, scope);
                if (!switched.ok()) {
                    BUILDINGSHARED_PREREQUISITE_MISSING(testing_support::WhyLocaleMissing(locale.name));
                }
                char check[16];
                static_cast<void>(std::snprintf(check, sizeof check, "%.1f", 1.5));
                probe = check;
                for (const double value : values) {
                    got.push_back(Display(value));
                }
                for (const double value : huge) {
                    huge_got.push_back(Display(value));
                }
            }
            ASSERT_EQ(probe, std::string("1") + locale.separator + "5") << where << ": the locale did not switch";
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i], expected[i]) << where << ", " << Show(values[i]);
            }
            for (std::size_t i = 0; i < huge.size(); ++i) {
                EXPECT_EQ(huge_got[i], huge_expected[i]) << where << ", " << Show(huge[i]);
                if (huge_got[i] != huge_expected[i]) {
                    break;  // the first wrong text of each locale and scope
                }
            }
        }
    }
}
#endif

// (Made where the allocation hook takes operator new's place.)
#if BUILDINGSHARED_ALLOC_HOOK
TEST(NumberDisplay, ShortTextsAllocateNothing)
{
    ASSERT_TRUE(alloc_hook::Available()) << "the allocation hook is not in place";
    for (const double value : {0.0, 1234567.89, -123456789.99, 999999999.99, kNaN, -kInf}) {
        const long before = alloc_hook::Allocations();
        const std::string::size_type length = UnitConverter::PrepareNumberForDisplay(value).size();
        ASSERT_LE(length, 15U);
        EXPECT_EQ(alloc_hook::Allocations(), before) << Show(value);
    }
}

TEST(NumberDisplay, AllocationFailurePassesToTheCaller)
{
    ASSERT_TRUE(alloc_hook::Available()) << "the allocation hook is not in place";
    const alloc_hook::FailAllocations failing;
    EXPECT_THROW(UnitConverter::PrepareNumberForDisplay(1e20), std::bad_alloc);
    EXPECT_THROW(UnitConverter::PrepareNumberForDisplay(-1234567890.5), std::bad_alloc);
    EXPECT_NO_THROW(UnitConverter::PrepareNumberForDisplay(123456789.5));
}
#endif

}  // namespace
