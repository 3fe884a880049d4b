// The figures' text: the library's display routine, and the decimal point
// moved where more places are wanted.
#include "figures.h"

#include <BuildingShared/UnitConverter.h>

#include <algorithm>
#include <cmath>

#include "bad_input.h"

namespace parcel {
namespace {

using CorvaneM0200::Building::Shared::UnitConverter;

/// From a million on, a ratio says more about the trigonometry than about
/// the survey.
constexpr double kBestRatio = 1e6;
constexpr int kLeastMisclosurePlaces = 4;
constexpr int kMostPlaces = 12;
constexpr int kShownPlaces = 2;   ///< of the library's display text
constexpr int kRatioFigures = 3;  ///< the significant figures of a closure ratio

/// "1234567" as "1,234,567".
std::string Grouped(const std::string& digits)
{
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[i];
    }
    return grouped;
}

/// 10 to the power `n`, exactly for 0 <= n <= 22 (a C runtime's pow may
/// not be exact).
double PowerOfTen(int n)
{
    double power = 1;
    for (int i = 0; i < n; ++i) {
        power *= 10;
    }
    return power;
}

}  // namespace

std::string Show(double value)
{
    return UnitConverter::PrepareNumberForDisplay(value);
}

std::string ShowWhole(double value)
{
    const std::string text = Show(value);
    return text.substr(0, text.size() - 1 - kShownPlaces);
}

std::string ShowPlaces(double value, int places)
{
    places = std::clamp(places, kShownPlaces, kMostPlaces);
    // The value times a power of ten, shown with two decimals, is the
    // value's digits to `places` decimals.
    const double scaled = value * PowerOfTen(places - kShownPlaces);
    if (!std::isfinite(scaled)) {
        throw BadInput("too large to show: a figure of " + Show(value) + " to " + std::to_string(places) + " decimals");
    }
    const std::string text = Show(scaled);
    const bool negative = text[0] == '-';
    std::string digits;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    const auto decimals = static_cast<std::size_t>(places);
    if (digits.size() <= decimals) {
        digits.insert(0, decimals + 1 - digits.size(), '0');
    }
    const std::string whole = digits.substr(0, digits.size() - decimals);
    std::string shown = negative ? "-" : "";
    shown += Grouped(whole);
    shown += '.';
    shown += digits.substr(whole.size());
    return shown;
}

int MisclosurePlaces(double misclosure)
{
    if (!(misclosure > 0)) {
        return kLeastMisclosurePlaces;
    }
    const int first = static_cast<int>(std::floor(std::log10(misclosure)));  // 10^first <= misclosure
    return std::clamp(1 - first, kLeastMisclosurePlaces, kMostPlaces);
}

std::string ClosureRatio(double perimeter, double misclosure)
{
    // Rounded down, but not below a figure that the ratio misses only by
    // the rounding of its division (610 / 10.000000000000002 is 1:61.0).
    const double ratio = perimeter / misclosure * (1 + 1e-12);
    if (!(ratio < kBestRatio)) {
        return "better than 1:" + ShowWhole(kBestRatio);
    }
    // Three figures: whole numbers from 100 on, below it one or two
    // decimals (the ratio is never below 1).
    const int digits = ratio >= 100 ? static_cast<int>(std::floor(std::log10(ratio))) + 1 : (ratio >= 10 ? 2 : 1);
    if (digits >= kRatioFigures) {
        const double step = PowerOfTen(digits - kRatioFigures);
        return "1:" + ShowWhole(std::floor(ratio / step) * step);
    }
    const double scale = PowerOfTen(kRatioFigures - digits);
    std::string text = Show(std::floor(ratio * scale) / scale);
    if (digits == 2) {
        text.pop_back();  // 70.7, not 70.70
    }
    return "1:" + text;
}

std::size_t Width(const std::string& text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace parcel
