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
// Both operations use the calling thread's decimal separator, which they
// never change. The writer makes its text in one pass: it rounds the exact
// binary value of the bearing to hundredths in integers, ties to even, as
// "%.2f" does. The reader converts the common text, digits with at most one
// separator, by one correctly rounded division, as strtod would; every other
// text goes to strtod itself.
#include <BuildingShared/UnitConverter.h>

#if defined(_WIN32)
#include <clocale>
#else
#include <langinfo.h>
#endif

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace CorvaneM0200::Building::Shared {
namespace {

constexpr double FullTurn = 6.283185307179586;             ///< 2π, exactly 4 × QuarterTurn
constexpr double HalfTurn = 3.141592653589793;             ///< π, between n and s; exactly 2 × QuarterTurn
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
/// Where f × 100 lies this far or less above its floor, the double cannot be
/// the one nearest to the next whole minute (see DecimalDegrees).
constexpr double NearNextMinute = 0.5;

constexpr int Success = 0;                             ///< the text was read
constexpr int Failure = UnitConverter::FailureStatus;  ///< the text is not a bearing string
constexpr std::size_t TextCapacity = 100;              ///< longest text read, its terminator included
constexpr std::size_t WrittenCapacity = 24;  ///< the writer's text is cut to 23 bytes, as "%c%.2f%c" in 24 would be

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

/// The decimal separator of the calling thread's locale: one or more bytes
/// (ps_AF.UTF-8 has the two-byte U+066B). It is the one that printf writes
/// and strtod reads. nl_langinfo follows uselocale and writes no shared
/// state, unlike localeconv.
struct Separator {
    const char* bytes;
    std::size_t size;
};

Separator DecimalSeparator()
{
#if defined(_WIN32)
    // The Windows C runtime that MinGW-w64 links (msvcrt.dll) has no
    // nl_langinfo and no per-thread locales: its one locale is the
    // process's, and localeconv gives that locale's separator, the one its
    // strtod reads and the one this writer puts down.
    const char* radix = std::localeconv()->decimal_point;
#else
    const char* radix = nl_langinfo(RADIXCHAR);
#endif
    if (radix[0] == '\0' || radix[1] == '\0') {
        return {radix, (radix[0] == '\0') ? 0U : 1U};  // most locales: no call to strlen
    }
    return {radix, std::strlen(radix)};
}

// ---- Reading ----------------------------------------------------------------

/// Whole numbers up to this are doubles exactly.
constexpr std::uint64_t ExactWholeLimit = std::uint64_t{1} << 53;
/// 10^0 to 10^22, every one a double exactly.
constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int MaxExactDecimals = 22;

/// Most digits that a std::uint64_t always holds (10^19 - 1 < 2^64); so at
/// most 19 decimals, each power of ten of which is exact.
constexpr std::ptrdiff_t MaxPlainDigits = 19;
static_assert(MaxPlainDigits <= MaxExactDecimals);

/// Reads the digits at `p` (up to `end`) into `whole`; returns where they end.
const unsigned char* ReadDigits(const unsigned char* p, const unsigned char* end, std::uint64_t& whole)
{
    while (p < end) {
        const unsigned digit = static_cast<unsigned>(*p) - '0';
        if (digit >= 10) {
            break;
        }
        whole = whole * 10 + digit;  // unsigned: a 20th digit may wrap, and the text is then refused
        ++p;
    }
    return p;
}

/// Reads the angle text [begin, end) when it is only digits with at most one
/// separator and at least one digit, at most 19 digits that make a whole
/// number w of at most 2^53, k of them after the separator. Its value is
/// w / 10^k: both are doubles exactly, so the one division
/// rounds the exact quotient to nearest, which is what strtod gives for the
/// text. Such a text is never out of range, so strtod would clear errno and
/// leave it; this does the same. Every other text returns false, with
/// errno untouched, and is left to strtod.
bool ReadPlainDecimal(const unsigned char* begin, const unsigned char* end, double& value)
{
    if (end - begin > MaxPlainDigits + 1) {
        return false;  // more than 19 digits and a one-byte separator: strtod's
    }
    std::uint64_t whole = 0;
    const unsigned char* p = ReadDigits(begin, end, whole);
    std::ptrdiff_t digits = p - begin;
    std::ptrdiff_t decimals = 0;
    if (p < end) {
        const Separator separator = DecimalSeparator();
        // A one-byte separator, the common one, is compared without a call.
        const bool matches = (separator.size == 1)
                                 ? *p == static_cast<unsigned char>(separator.bytes[0])
                                 : separator.size != 0 && static_cast<std::size_t>(end - p) >= separator.size &&
                                       std::memcmp(p, separator.bytes, separator.size) == 0;
        if (!matches) {
            return false;
        }
        const unsigned char* const fraction = p + separator.size;
        p = ReadDigits(fraction, end, whole);
        if (p != end) {
            return false;
        }
        decimals = p - fraction;
        digits += decimals;
    }
    if (digits == 0 || digits > MaxPlainDigits || whole > ExactWholeLimit) {
        return false;
    }
    errno = 0;
    value = static_cast<double>(whole) / PowersOfTen[decimals];
    return true;
}

enum class Conversion {
    Number,      ///< the whole angle text is a number
    NotANumber,  ///< no number, or characters after it
    OutOfRange,  ///< strtod reported ERANGE for the whole text
};

#if defined(_WIN32)
/// glibc's reading of a NaN text, for the Windows build. MinGW-w64's strtod
/// agrees with glibc's in every form but "nan(...)": it takes any characters
/// up to the ')' (glibc only digits, letters and '_', else it stops after
/// "nan"), reads them as a hexadecimal payload (glibc as strtoull does, in
/// base 0, and only where that takes them all) and leaves the quiet bit
/// clear. So NaN texts are read here as glibc reads them: optional white
/// space (the six characters), an optional sign, "nan" in any case, then
/// optionally "(" n-chars ")". Returns false for any other text, which is
/// strtod's. Like glibc, sets errno to ERANGE where the payload's digits
/// overflow 64 bits.
bool ReadNaNAsGlibc(const char* number, const char*& stop, double& value)
{
    const char* p = number;
    while (IsSpace(static_cast<unsigned char>(*p))) {
        ++p;
    }
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') {
        ++p;
    }
    const auto lower = [](char c) { return static_cast<char>(c | 0x20); };
    if (lower(p[0]) != 'n' || lower(p[1]) != 'a' || lower(p[2]) != 'n') {
        return false;
    }
    p += 3;
    constexpr std::uint64_t QuietNaN = 0x7ff8000000000000;
    constexpr std::uint64_t PayloadBits = (std::uint64_t{1} << 51) - 1;  ///< below the quiet bit
    std::uint64_t bits = QuietNaN;
    if (*p == '(') {
        const char* const chars = p + 1;
        const char* q = chars;
        while (std::isalnum(static_cast<unsigned char>(*q)) != 0 || *q == '_') {
            ++q;
        }
        if (*q == ')') {
            // The payload: the n-chars as one whole number in base 0 (0x for
            // hexadecimal, a leading 0 for octal), if they are all its digits.
            int base = 10;
            const char* digit = chars;
            if (digit[0] == '0' && lower(digit[1]) == 'x' && std::isxdigit(static_cast<unsigned char>(digit[2])) != 0) {
                base = 16;
                digit += 2;
            } else if (digit[0] == '0') {
                base = 8;
            }
            std::uint64_t payload = 0;
            bool overflow = false;
            for (; digit < q; ++digit) {
                const char c = lower(*digit);
                const int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'z') ? c - 'a' + 10 : base;
                if (d >= base) {
                    break;
                }
                const auto b = static_cast<std::uint64_t>(base);
                if (payload > (UINT64_MAX - static_cast<std::uint64_t>(d)) / b) {
                    overflow = true;
                }
                payload = payload * b + static_cast<std::uint64_t>(d);
            }
            if (digit == q) {
                if (overflow) {
                    payload = UINT64_MAX;
                    errno = ERANGE;
                }
                bits |= payload & PayloadBits;
            }
            p = q + 1;
        }
    }
    if (negative) {
        bits |= std::uint64_t{1} << 63;
    }
    stop = p;
    value = std::bit_cast<double>(bits);
    return true;
}
#endif

/// Reads the angle text [begin, end), at most 97 bytes, with strtod, in any
/// form that it takes in the calling thread's locale. errno is cleared right
/// before the conversion and left as strtod sets it. With MinGW-w64's g++
/// (which defines __USE_MINGW_ANSI_STDIO) std::strtod is MinGW-w64's own
/// C99 conversion, not msvcrt's; in every form but NaN's (see
/// ReadNaNAsGlibc) it gives glibc's values, end positions and ERANGE.
Conversion ReadGeneralNumber(const unsigned char* begin, const unsigned char* end, double& value)
{
    char number[TextCapacity];
    const auto length = static_cast<std::size_t>(end - begin);
    std::memcpy(number, begin, length);
    number[length] = '\0';
    char* stop = nullptr;
    errno = 0;
#if defined(_WIN32)
    const char* nan_stop = nullptr;
    if (ReadNaNAsGlibc(number, nan_stop, value)) {
        stop = number + (nan_stop - number);
    } else {
        value = std::strtod(number, &stop);
    }
#else
    value = std::strtod(number, &stop);
#endif
    // The text is at least one byte long, so ending at its end means that
    // something was converted.
    if (stop != number + length) {
        return Conversion::NotANumber;
    }
    return (errno == ERANGE) ? Conversion::OutOfRange : Conversion::Number;
}

/// floor(x), to the bit. For x from +0 up to 2^52 the floor is the whole
/// part, which the conversion to a 64-bit integer takes exactly (and which
/// keeps +0); everything else (-0, negatives, large numbers, infinities,
/// NaN) goes to floor itself.
double Floor(double x)
{
    constexpr double TwoTo52 = 4503599627370496.0;
    if (!std::signbit(x) && x < TwoTo52) {
        return static_cast<double>(static_cast<std::int64_t>(x));
    }
    return std::floor(x);
}

// The bearing angle in decimal degrees that packed degrees N carry: the
// whole part is degrees, the first two decimals minutes, the rest seconds.
// Each step is one double operation rounded to nearest, in this order:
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
//
// The division is needed only where f × 100 lies close below the next
// minute. If N is the double nearest to W / 100, with W = g × 100 + m + 1,
// then |N × 100 - W| is at most 50 units in the last place of N, below 0.1
// for N under 1e13 (a unit there is at most 2^-9), so f × 100 = N × 100 -
// g × 100, rounded (by less than 2^-46), lies within 0.1 below m + 1, and
// more than 0.5 above m. Where it lies 0.5 or less above m the check
// cannot succeed and is not made.
double DecimalDegrees(double packed)
{
    const double g = Floor(packed);
    const double f = packed - g;
    const double minutes = f * PackedMinutesScale;
    double m = Floor(minutes);
    if (packed >= 0.0 && packed < ExactMinutesLimit && minutes - m > NearNextMinute) {
        const double next = m + 1.0;
        if ((g * PackedMinutesScale + next) / PackedMinutesScale == packed) {
            m = next;
        }
    }
    const double s = (f - m * PackedMinute) * PackedSecondsToDegrees;
    const double d = m * DegreesPerMinute + g;
    return s + d;
}

// ---- Writing ----------------------------------------------------------------

/// fmod(a, QuarterTurn), exactly. For a from 0 (or -0) up to, not including,
/// FullTurn the remainder is a - k × QuarterTurn with k from 0 to 3, and it
/// is taken in at most two subtractions, each exact by Sterbenz's lemma:
/// HalfTurn (exactly 2 × QuarterTurn) comes off an a from HalfTurn up to
/// 2 × HalfTurn, then QuarterTurn off what is left from QuarterTurn up to
/// 2 × QuarterTurn. The exact difference is the exact remainder fmod gives;
/// -0 stays -0, as in fmod. Anything else (NaN) goes to fmod itself.
double QuarterRemainder(double a)
{
    if (!(a >= 0.0 && a < FullTurn)) {
        return std::fmod(a, QuarterTurn);
    }
    if (a >= HalfTurn) {
        a -= HalfTurn;
    }
    if (a >= QuarterTurn) {
        a -= QuarterTurn;
    }
    return a;
}

constexpr int SignificandBits = 52;       ///< stored fraction bits of a double
constexpr int DoubleExponentBias = 1023;  ///< bias of a double's stored exponent
/// magnitude = m × 2^(biased exponent − 1075) with the whole 53-bit m: the
/// bias plus the fraction bits, which m holds in front of the point.
constexpr int WholeSignificandBias = DoubleExponentBias + SignificandBits;
static_assert(WholeSignificandBias == 1075);
constexpr int MaxExactShift = 60;  ///< m × 100 < 2^60, so a shift up to 60 keeps its bits

/// A non-negative finite `magnitude` below 1024 rounded to a whole number of
/// hundredths, from its exact binary value, ties to even, as "%.2f" rounds:
/// magnitude is m × 2^-shift with a whole m below 2^53 and a shift of 43 or
/// more, so the hundredths are m × 100 / 2^shift, and the bits shifted out
/// decide the rounding.
std::uint64_t RoundToHundredths(double magnitude)
{
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const auto biased = static_cast<int>(bits >> SignificandBits);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << SignificandBits) - 1);
    // Subnormals have no implicit bit.
    const std::uint64_t m = (biased == 0) ? fraction : (fraction | (std::uint64_t{1} << SignificandBits));
    const int shift = (biased == 0) ? WholeSignificandBias - 1 : WholeSignificandBias - biased;
    if (shift > MaxExactShift) {
        return 0;  // m × 100 < 2^60 ≤ half of 2^shift: below half a hundredth
    }
    const std::uint64_t scaled = m * 100;  // exact: below 2^60
    std::uint64_t q = scaled >> shift;
    const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (q & 1) != 0)) {
        ++q;
    }
    return q;
}

/// Writes at `p` the decimal digits of `whole` (below 1000), no leading
/// zeros; returns the end.
char* PutWhole(char* p, unsigned whole)
{
    if (whole >= 100) {
        *p++ = static_cast<char>('0' + whole / 100);
        whole %= 100;
        *p++ = static_cast<char>('0' + whole / 10);
    } else if (whole >= 10) {
        *p++ = static_cast<char>('0' + whole / 10);
    }
    *p++ = static_cast<char>('0' + whole % 10);
    return p;
}

/// Writes the text "%c%.2f%c" makes of the letters and `bearing` (from 0 to
/// 90, or NaN) into `text`, cut to the capacity as snprintf would cut it
/// (which only a separator of 16 bytes or more could need); returns its
/// length.
std::size_t PutBearing(char (&text)[WrittenCapacity], char north_south, double bearing, char east_west)
{
    char* p = text;
    char* const last = text + WrittenCapacity - 1;  // where the terminator goes at the latest
    *p++ = north_south;
    if (std::signbit(bearing)) {
        *p++ = '-';
    }
    if (std::isnan(bearing)) {
        // printf's NaN, its sign in front as for a number.
        *p++ = 'n';
        *p++ = 'a';
        *p++ = 'n';
        *p++ = east_west;
        return static_cast<std::size_t>(p - text);
    }
    const std::uint64_t hundredths = RoundToHundredths(std::fabs(bearing));
    p = PutWhole(p, static_cast<unsigned>(hundredths / 100));
    const auto cents = static_cast<unsigned>(hundredths % 100);
    const Separator separator = DecimalSeparator();
    const char tail[] = {static_cast<char>('0' + cents / 10), static_cast<char>('0' + cents % 10), east_west};
    if (separator.size + sizeof tail <= static_cast<std::size_t>(last - p)) {
        for (std::size_t i = 0; i < separator.size; ++i) {
            *p++ = separator.bytes[i];
        }
        p[0] = tail[0];
        p[1] = tail[1];
        p[2] = tail[2];
        return static_cast<std::size_t>(p + sizeof tail - text);
    }
    const std::size_t separator_size = std::min(separator.size, static_cast<std::size_t>(last - p));
    std::memcpy(p, separator.bytes, separator_size);
    p += separator_size;
    const std::size_t tail_size = std::min(sizeof tail, static_cast<std::size_t>(last - p));
    std::memcpy(p, tail, tail_size);
    p += tail_size;
    return static_cast<std::size_t>(p - text);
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
    // The quadrant letters are letters, which no locale counts as white
    // space, so the common text, a letter at each end, asks nothing of the
    // locale here.
    while (first < last && *first != 'n' && *first != 's' && IsSpace(*first)) {
        ++first;
    }
    while (last > first && last[-1] != 'e' && last[-1] != 'w' && IsSpace(last[-1])) {
        --last;
    }
    if (last - first < 3) {
        return Failure;
    }
    const unsigned char north_south = first[0];
    const unsigned char east_west = last[-1];
    if ((north_south != 'n' && north_south != 's') || (east_west != 'e' && east_west != 'w')) {
        return Failure;
    }

    // The number between the letters must be all number: strtod skips white
    // space in front of it (n 45e reads), but nothing may follow (n45 e).
    double packed = 0.0;
    if (!ReadPlainDecimal(first + 1, last - 1, packed)) {
        switch (ReadGeneralNumber(first + 1, last - 1, packed)) {
            case Conversion::Number:
                break;
            case Conversion::NotANumber:
                return Failure;
            case Conversion::OutOfRange:
                // The message of the standard library's string-to-double
                // conversion.
                throw std::out_of_range("stod argument out of range");
        }
    }

    const double bearing = DecimalDegrees(packed) * RadiansPerDegree;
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
    // One turn, from 0: fmod is exact and keeps the sign of theta, so inside
    // one turn either way (atan2's range) it is theta itself. A remainder a
    // hair below zero (above -4.5e-16) rounds up to a whole turn when the
    // turn is added; that direction is east, as 0 is, not due south.
    double a = (std::fabs(theta) < FullTurn) ? theta : std::fmod(theta, FullTurn);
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
    double bearing = QuarterRemainder(a) * DegreesPerRadian;
    if ((north_south == 'n') == (east_west == 'e')) {
        bearing = RightAngle - bearing;  // n e and s w count from the east-west line
    }
    char text[WrittenCapacity];
    const std::size_t length = PutBearing(text, north_south, bearing, east_west);
    // The text replaces what `out` held. Up to 15 bytes (every text but one
    // with a separator of 9 bytes or more) fit the string's own buffer, so
    // this cannot fail; a longer one is allocated before `out` is changed,
    // so if that fails `out` keeps its text. This is what moving a new
    // string in does, without making the string first.
    out.assign(text, length);
}

}  // namespace CorvaneM0200::Building::Shared
