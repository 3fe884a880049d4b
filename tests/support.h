// Helpers shared by the tests: exact comparison of doubles, readable
// descriptions of them for failure messages, and the size of a sweep.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

/// The number of inputs a sweep of `full` inputs takes: `full` divided by the
/// whole number in BUILDINGSHARED_SWEEP_DIVISOR (set where the tests run
/// slowly, under valgrind), at least 1; `full` where it is unset or not a
/// number above 1.
inline long SweepSize(long full)
{
    const char* divisor = std::getenv("BUILDINGSHARED_SWEEP_DIVISOR");
    const long by = (divisor == nullptr) ? 1 : std::strtol(divisor, nullptr, 10);
    if (by <= 1) {
        return full;
    }
    return (full / by > 0) ? full / by : 1;
}

}  // namespace testing_support
