// The bearing operations on the C library's formatted print and strtod, step
// by step as documented; see bearing_reference.h.
#include "bearing_reference.h"

#include <BuildingShared/UnitConverter.h>

#include "BearingConstants.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

namespace bearing_reference {
namespace {

// The library's constants, as its own header names them.
namespace Library = CorvaneM0200::Building::Shared::BearingConstants;
constexpr std::size_t kTextCapacity = Library::TextCapacity;
constexpr std::size_t kWrittenCapacity = Library::WrittenCapacity;
constexpr int kFailure = CorvaneM0200::Building::Shared::UnitConverter::FailureStatus;

// Packed degrees to degrees, with the minute taken as written where the
// double is the one nearest to the next whole minute.
double Degrees(double n)
{
    const double g = std::floor(n);
    const double f = n - g;
    double m = std::floor(f * Library::PackedMinutesScale);
    if (n >= 0.0 && n < Library::ExactMinutesLimit) {
        const double next = m + 1.0;
        if ((g * Library::PackedMinutesScale + next) / Library::PackedMinutesScale == n) {
            m = next;
        }
    }
    const double s = (f - m * Library::PackedMinute) * Library::PackedSecondsToDegrees;
    const double d = m * Library::DegreesPerMinute + g;
    return s + d;
}

// White space as glibc's isspace reports it. The Windows C runtime's also
// takes 0xA0 (the no-break space) in its code page 1252 locales; the library
// gives glibc's results there, so the reference names glibc's six characters
// on Windows.
bool IsSpace(unsigned char c)
{
#if defined(_WIN32)
    return c == ' ' || (c >= '\t' && c <= '\r');
#else
    return std::isspace(c) != 0;
#endif
}

}  // namespace

int Read(double& angle, const char* text)
{
    if (text == nullptr) {
        return kFailure;
    }
    const std::size_t length = ::strnlen(text, kTextCapacity);
    if (length >= kTextCapacity) {
        return kFailure;
    }
    const auto* first = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* last = first + length;
    while (first < last && IsSpace(*first)) {
        ++first;
    }
    while (last > first && IsSpace(last[-1])) {
        --last;
    }
    const auto size = static_cast<std::size_t>(last - first);
    if (size < 3) {
        return kFailure;
    }
    const unsigned char north_south = first[0];
    const unsigned char east_west = last[-1];
    if ((north_south != 'n' && north_south != 's') || (east_west != 'e' && east_west != 'w')) {
        return kFailure;
    }
    char number[kTextCapacity];
    const std::size_t number_length = size - 2;
    std::memcpy(number, first + 1, number_length);
    number[number_length] = '\0';
    char* stop = nullptr;
    errno = 0;
    const double packed = std::strtod(number, &stop);
    if (stop == number || stop != number + number_length) {
        return kFailure;
    }
    if (errno == ERANGE) {
        throw std::out_of_range("stod argument out of range");
    }
    const double bearing = Degrees(packed) * Library::RadiansPerDegree;
    angle = bearing;
    if (bearing > Library::QuarterTurn || !(bearing >= 0.0) || packed < 0.0) {
        return kFailure;
    }
    if (north_south == 'n') {
        angle = (east_west == 'e') ? Library::QuarterTurn - bearing : bearing + Library::QuarterTurn;
    } else {
        angle = (east_west == 'w') ? Library::ThreeQuarterTurn - bearing : bearing + Library::ThreeQuarterTurn;
    }
    return 0;
}

Bearing Reduce(double theta)
{
    double a = std::fmod(theta, Library::FullTurn);
    if (!(a >= 0.0)) {
        a += Library::FullTurn;
        if (a == Library::FullTurn) {
            a = 0.0;
        }
    }
    const char north_south = (a >= 0.0 && a < Library::HalfTurn) ? 'n' : 's';
    const char east_west = (a >= Library::QuarterTurn && a < Library::ThreeQuarterTurn) ? 'w' : 'e';
    double bearing = std::fmod(a, Library::QuarterTurn) * Library::DegreesPerRadian;
    if ((north_south == 'n') == (east_west == 'e')) {
        bearing = Library::RightAngle - bearing;
    }
    if (std::isnan(theta)) {
        bearing = theta;  // a NaN keeps its sign: docs/platforms.md, "NaN sign"
    }
    return {north_south, east_west, bearing};
}

std::string Write(double theta)
{
    const Bearing b = Reduce(theta);
    char text[kWrittenCapacity];
    static_cast<void>(std::snprintf(text, sizeof text, "%c%.2f%c", b.north_south, b.degrees, b.east_west));
    return text;
}

std::string WriteCorrectlyRounded(double theta, std::string_view separator)
{
    const Bearing b = Reduce(theta);
    std::string text(1, b.north_south);
    if (std::isnan(b.degrees)) {
        text += std::signbit(b.degrees) ? "-nan" : "nan";  // glibc printf's NaN
    } else {
        char number[32];
        const std::to_chars_result end =
            std::to_chars(number, number + sizeof number, b.degrees, std::chars_format::fixed, 2);
        const std::string_view digits(number, static_cast<std::size_t>(end.ptr - number));
        const std::size_t point = digits.find('.');
        text.append(digits.substr(0, point)).append(separator).append(digits.substr(point + 1));
    }
    text += b.east_west;
    return text.substr(0, kWrittenCapacity - 1);
}

}  // namespace bearing_reference
