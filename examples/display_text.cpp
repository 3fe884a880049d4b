// Display text: two decimals, "," between groups of three digits and "."
// before the decimals, whatever the locale; "-" only where a digit is not
// zero.
#include <BuildingShared/UnitConverter.h>

#include <cstdio>

using CorvaneM0200::Building::Shared::UnitConverter;

int main()
{
    const struct {
        const char* written;
        double value;
    } values[] = {{"1234567.891", 1234567.891}, {"999.999", 999.999}, {"0.5", 0.5}, {"0.125", 0.125}, {"-1000", -1000},
                  {"-0.004", -0.004},           {"1e20", 1e20}};
    for (const auto& v : values) {
        std::printf("%-12s %s\n", v.written, UnitConverter::PrepareNumberForDisplay(v.value).c_str());
    }
    return 0;
}
