// Bearings: surveyor's bearing strings written from plan directions and read
// back into direction angles.
//
// A direction angle is in radians, counter-clockwise from east (+X) towards
// north (+Y). A bearing string is a quadrant letter n or s, the angle between
// the north-south line and the direction, and a quadrant letter e or w. The
// writer puts decimal degrees between the letters (n26.57e); the reader takes
// packed degrees there, whole degrees then two digits of minutes then
// seconds (n45.3015e is 45 degrees 30 minutes 15 seconds), so a written text
// that is not a whole number of degrees reads back as another angle.
//
// Both operations format and read numbers with the C library, in the calling
// thread's locale, which they never change.
#include <BuildingShared/UnitConverter.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace CorvaneM0200::Building::Shared {
namespace {

constexpr double FullTurn = 6.283185307179586;             ///< 2π
constexpr double HalfTurn = 3.141592653589793;             ///< π, between n and s
constexpr double QuarterTurn = 1.5707963267948966;         ///< π/2, between e and w; the bearing's upper bound
constexpr double ThreeQuarterTurn = 4.71238898038469;      ///< 3π/2, between w and e; offset of the s quadrants
constexpr double DegreesPerRadian = 57.29577951308232;     ///< 180/π
constexpr double RadiansPerDegree = 0.017453292519943295;  ///< π/180
constexpr double RightAngle = 90.0;                        ///< degrees in a quadrant

constexpr double PackedMinutesScale = 100.0;                   ///< moves the minutes in front of the point
constexpr double PackedMinute = 0.01;                          ///< one minute in packed degrees
constexpr double DegreesPerMinute = 0.016666666666666666;      ///< 1/60
constexpr double PackedSecondsToDegrees = 2.7777777777777777;  ///< 10000/3600
/// Below this the sum g × 100 + minutes is a whole number that a double holds
/// exactly, so the whole-minute check below is exact.
constexpr double ExactMinutesLimit = 1e13;

constexpr int Success = 0;                   ///< the text was read
constexpr int Failure = 0x8000;              ///< the text is not a bearing string
constexpr std::size_t TextCapacity = 100;    ///< longest text read, its terminator included
constexpr std::size_t WrittenCapacity = 24;  ///< room for every text the writer makes

// White space around a bearing, as glibc's isspace reports it in every
// locale: the six characters of the default locale, never a byte of 0x80 or
// above. The Windows C runtime's isspace also takes 0xA0 (the no-break
// space) in its code page 1252 locales, so there the six are named.
bool IsSpace(unsigned char c)
{
#if defined(_WIN32)
    return c == ' ' || (c >= '\t' && c <= '\r');
#else
    return std::isspace(c) != 0;
#endif
}

// The bearing angle in degrees that packed degrees N carry: the whole part
// is degrees, the first two decimals minutes, the rest seconds. Each step is
// one double operation rounded to nearest, in this order:
//   g = floor(N); f = N - g; m = floor(f × 100);
//   s = (f - m × 0.01) × 2.7777777777777777;  d = m × (1/60) + g;  D = s + d.
// Minutes and seconds above 59 count as written (45.7590 is 46.275 degrees).
//
// The floor that takes the minutes is the one step whose result jumps when
// the double lies a few units in the last place from its decimal text:
// 45.30 is held as 45.29999999999999715..., so f × 100 is
// 29.999999999999716 and the floor says 29, which would read the text as
// 29 minutes and 100 seconds. Where the double is exactly the one nearest to
// the next whole minute, g + (m + 1)/100, the text was that whole minute
// (as far as a double can tell), and the minute is taken as written. That
// double is (g × 100 + m + 1) / 100: a quotient of two whole numbers that
// doubles hold exactly, so the division rounds it correctly. Every other
// text keeps the floor, so its result is the plain steps' to the bit.
// Negative numbers keep the plain steps; they are refused after decoding.
double PackedDegrees(double n)
{
    const double g = std::floor(n);
    const double f = n - g;
    double m = std::floor(f * PackedMinutesScale);
    if (n >= 0.0 && n < ExactMinutesLimit) {
        const double next = m + 1.0;
        if ((g * PackedMinutesScale + next) / PackedMinutesScale == n) {
            m = next;
        }
    }
    const double s = (f - m * PackedMinute) * PackedSecondsToDegrees;
    const double d = m * DegreesPerMinute + g;
    return s + d;
}

}  // namespace

int UnitConverter::MeetsAndBoundsStringToDouble(double& angle, const char* text)
{
    if (text == nullptr) {
        return Failure;
    }
    const std::size_t length = ::strnlen(text, TextCapacity);
    if (length >= TextCapacity) {
        return Failure;  // longer than any bearing string is read
    }
    // White space around the bearing is ignored. Bytes are classified as
    // unsigned char: a byte of 0x80 or more is a character, not a negative
    // number.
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
        return Failure;
    }
    const unsigned char north_south = first[0];
    const unsigned char east_west = last[-1];
    if ((north_south != 'n' && north_south != 's') || (east_west != 'e' && east_west != 'w')) {
        return Failure;
    }

    // The number between the letters must be all number: strtod skips white
    // space in front of it (n 45e reads), but nothing may follow (n45 e).
    char number[TextCapacity];
    const std::size_t number_length = size - 2;
    std::memcpy(number, first + 1, number_length);
    number[number_length] = '\0';
    char* stop = nullptr;
    errno = 0;
    const double packed = std::strtod(number, &stop);
    if (stop == number || stop != number + number_length) {
        return Failure;
    }
    if (errno == ERANGE) {
        // The message of the standard library's string-to-double conversion.
        throw std::out_of_range("stod argument out of range");
    }

    const double bearing = PackedDegrees(packed) * RadiansPerDegree;
    angle = bearing;
    // From 0 to 90 degrees; NaN fails too. A negative number fails even where
    // the floor of its whole part decodes it to a small positive angle
    // (-0.01 would read as 0.65 degrees); -0 reads as 0.
    if (bearing > QuarterTurn || !(bearing >= 0.0) || packed < 0.0) {
        return Failure;
    }
    if (north_south == 'n') {
        angle = (east_west == 'e') ? QuarterTurn - bearing : bearing + QuarterTurn;
    } else {
        angle = (east_west == 'w') ? ThreeQuarterTurn - bearing : bearing + ThreeQuarterTurn;
    }
    return Success;
}

void UnitConverter::DirectionToMeetsAndBoundsString(Utf8String& out, DVec3d direction)
{
    const double theta = DVec3d::From(1, 0, 0).AngleToXY(direction);
    // One turn, from 0: fmod is exact and keeps the sign of theta. A remainder
    // a hair below zero (above -4.5e-16) rounds up to a whole turn when the
    // turn is added; that direction is east, as 0 is, not due south.
    double a = std::fmod(theta, FullTurn);
    if (!(a >= 0.0)) {
        a += FullTurn;
        if (a == FullTurn) {
            a = 0.0;
        }
    }
    // Each quadrant includes the axis at which it begins, counter-clockwise;
    // a NaN falls to s and e.
    const char north_south = (a >= 0.0 && a < HalfTurn) ? 'n' : 's';
    const char east_west = (a >= QuarterTurn && a < ThreeQuarterTurn) ? 'w' : 'e';
    double bearing = std::fmod(a, QuarterTurn) * DegreesPerRadian;
    if ((north_south == 'n') == (east_west == 'e')) {
        bearing = RightAngle - bearing;  // n e and s w count from the east-west line
    }
    char text[WrittenCapacity];
    // Cannot be cut short: the longest text is 7 characters (n90.00e).
    static_cast<void>(std::snprintf(text, sizeof text, "%c%.2f%c", north_south, bearing, east_west));
    out = Utf8String(text);
}

}  // namespace CorvaneM0200::Building::Shared
