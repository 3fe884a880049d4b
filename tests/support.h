// Helpers shared by the tests: exact comparison of doubles and readable
// descriptions of them for failure messages.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace testing_support {

/// Equal to the bit, except that any NaN equals any NaN.
inline bool SameDouble(double a, double b)
{
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b);
    }
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

/// The shortest text that reads back to `value`, with its bit pattern.
inline std::string Show(double value)
{
    char text[64];
    static_cast<void>(std::snprintf(text, sizeof text, "%.17g (0x%016llx)", value,
                                    static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value))));
    return text;
}

}  // namespace testing_support
