// The two bearing operations case by case: the reader on each form of text
// it accepts or refuses (packed degrees, NaN forms, errno, range errors,
// negative numbers, every whole minute and second) against the decode
// computed here, the writer on each direction, a round trip, that neither
// allocates, and both in the process's and each thread's locale.
#include <BuildingShared/UnitConverter.h>

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <new>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "BearingConstants.h"
#include "Hundredths.h"
#include "alloc_hook.h"
#include "locales.h"
#include "support.h"

namespace {

using CorvaneM0200::DVec3d;
using CorvaneM0200::Utf8String;
using CorvaneM0200::Building::Shared::UnitConverter;
namespace BearingConstants = CorvaneM0200::Building::Shared::BearingConstants;
using testing_support::SameDouble;
using testing_support::Show;

constexpr int kOk = 0;
constexpr int kFailure = UnitConverter::FailureStatus;
constexpr double kUntouched = 777.25;  // what `angle` holds before each call
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kQuarter = BearingConstants::QuarterTurn;
constexpr double kThreeQuarters = BearingConstants::ThreeQuarterTurn;
constexpr double kRadiansPerDegree = BearingConstants::RadiansPerDegree;

struct Read {
    int status;
    double angle;
};

Read ReadBearing(const char* text)
{
    double angle = kUntouched;
    const int status = UnitConverter::MeetsAndBoundsStringToDouble(angle, text);
    return {status, angle};
}

std::string Write(double x, double y)
{
    Utf8String out;
    UnitConverter::DirectionToMeetsAndBoundsString(out, DVec3d::From(x, y, 0));
    return out;
}

// The decode of packed degrees n, in degrees, with the minutes taken as m.
double DecodeWithMinutes(double n, double m)
{
    const double g = std::floor(n);
    const double f = n - g;
    return (f - m * BearingConstants::PackedMinute) * BearingConstants::PackedSecondsToDegrees +
           (m * BearingConstants::DegreesPerMinute + g);
}

// The decode of packed degrees taken literally, floor and all: the minutes
// are whatever the floor of the fraction × 100 says.
double PlainPackedDegrees(double n, double* minutes = nullptr)
{
    const double g = std::floor(n);
    const double m = std::floor((n - g) * BearingConstants::PackedMinutesScale);
    if (minutes != nullptr) {
        *minutes = m;
    }
    return DecodeWithMinutes(n, m);
}

// The direction angle for a bearing angle b in radians between the letters.
double DirectionAngle(char north_south, char east_west, double b)
{
    if (north_south == 'n') {
        return east_west == 'e' ? kQuarter - b : b + kQuarter;
    }
    return east_west == 'w' ? kThreeQuarters - b : b + kThreeQuarters;
}

// The bearing angle in degrees back from a direction angle.
double BearingDegrees(char north_south, char east_west, double angle)
{
    double b = 0;
    if (north_south == 'n') {
        b = east_west == 'e' ? kQuarter - angle : angle - kQuarter;
    } else {
        b = east_west == 'w' ? kThreeQuarters - angle : angle - kThreeQuarters;
    }
    return b * BearingConstants::DegreesPerRadian;
}

// The models here take the header's constants; this derives them on its
// own, from std::numbers::pi and whole numbers, each one correctly rounded
// operation, so that a digit mistyped in the header fails here by name.
TEST(BearingConstants, DeriveFromPiAndWholeNumbers)
{
    constexpr double pi = std::numbers::pi;
    const struct {
        const char* name;
        double header;
        double derived;
    } cases[] = {
        {"FullTurn", BearingConstants::FullTurn, 2.0 * pi},
        {"HalfTurn", BearingConstants::HalfTurn, pi},
        {"QuarterTurn", BearingConstants::QuarterTurn, pi / 2.0},
        {"ThreeQuarterTurn", BearingConstants::ThreeQuarterTurn, 3.0 * pi / 2.0},
        {"DegreesPerRadian", BearingConstants::DegreesPerRadian, 180.0 / pi},
        {"RadiansPerDegree", BearingConstants::RadiansPerDegree, pi / 180.0},
        {"RightAngle", BearingConstants::RightAngle, 90.0},
        {"PackedMinutesScale", BearingConstants::PackedMinutesScale, 100.0},
        {"PackedMinute", BearingConstants::PackedMinute, 1.0 / 100.0},
        {"DegreesPerMinute", BearingConstants::DegreesPerMinute, 1.0 / 60.0},
        {"PackedSecondsToDegrees", BearingConstants::PackedSecondsToDegrees, 10000.0 / 3600.0},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(SameDouble(c.header, c.derived))
            << c.name << " is " << Show(c.header) << ", derived " << Show(c.derived);
    }
}

TEST(BearingRead, ReadsEachCase)
{
    const struct {
        const char* text;
        int status;
        double angle;  // kUntouched where `angle` must keep its value
    } cases[] = {
        {"n45e", kOk, 0.7853981633974483},
        {"n45.00e", kOk, 0.7853981633974483},
        {"n45.3015e", kOk, 0.7765987950853104},
        {"n45.5e", kOk, 0.7708537529641621},
        {"n45.7590e", kOk, 0.7631452154345206},
        {"n12.3456789e", kOk, 1.3511912966195772},
        {"n0e", kOk, 1.5707963267948966},
        {"n0w", kOk, 1.5707963267948966},
        {"n90e", kOk, 0.0},
        {"n90w", kOk, 3.141592653589793},
        {"s90w", kOk, 3.141592653589793},
        {"s0e", kOk, 4.71238898038469},
        {"s0w", kOk, 4.71238898038469},
        {"s90e", kOk, 6.283185307179586},
        {"n30w", kOk, 2.0943951023931953},
        {"s30w", kOk, 4.1887902047863905},
        {"s30e", kOk, 5.235987755982989},
        {"n 45e", kOk, 0.7853981633974483},
        {"n+45e", kOk, 0.7853981633974483},
        {"n4.5e1e", kOk, 0.7853981633974483},
        {"n0x2de", kOk, 0.7853981633974483},
        {"  n45e\t", kOk, 0.7853981633974483},
        {"\t\n\v\f\r n45e \r\n", kOk, 0.7853981633974483},
        // What the writer makes of (1, 2, 0) reads as 26 degrees 57 minutes.
        {"n26.57e", kOk, 1.1004300933824247},
        // A whole-minute text whose double lies just below the minute reads
        // as 45 degrees 30 minutes (the literal floor would add 40 seconds).
        {"n45.30e", kOk, 0.77667151713747673},
        {"n-0e", kOk, 1.5707963267948966},
        // Not of the form: the angle is not written.
        {"N45E", kFailure, kUntouched},
        {"n45E", kFailure, kUntouched},
        {"ne", kFailure, kUntouched},
        {"n45", kFailure, kUntouched},
        {"n.e", kFailure, kUntouched},
        {"n e", kFailure, kUntouched},
        {"n45 e", kFailure, kUntouched},
        {"n45ee", kFailure, kUntouched},
        {"n1e999 e", kFailure, kUntouched},
        // The letters are checked before the number: no range error.
        {"n1e999x", kFailure, kUntouched},
        // The bytes beside the digits, '/' (0x2f) and ':' (0x3a), and other
        // punctuation are no digits.
        {"n4:e", kFailure, kUntouched},
        {"n0.:e", kFailure, kUntouched},
        {"n4/e", kFailure, kUntouched},
        {"n/4e", kFailure, kUntouched},
        {"n0./e", kFailure, kUntouched},
        {"n45.3:e", kFailure, kUntouched},
        {"n4;5e", kFailure, kUntouched},
        // Found by fuzzing: strtod reports a range error for the 1e999 it
        // stops after, but the number does not fill the angle text, so this
        // is a refusal, not the range exception.
        {"n1e999e\x8c"
         "1e999e",
         kFailure, kUntouched},
        {"", kFailure, kUntouched},
        {" \t\n", kFailure, kUntouched},
        {"e45n", kFailure, kUntouched},
        // Bytes of 0x80 and above are characters, never white space here.
        {"\xa0n45e", kFailure, kUntouched},
        {"n45e\xa0", kFailure, kUntouched},
        {"n\xa0"
         "45e",
         kFailure, kUntouched},
        {"\xff\xfe", kFailure, kUntouched},
        // Of the form, but no bearing: the decoded angle is left in `angle`.
        {"n90.0001e", kFailure, 1.5708011749317077},
        {"n89.5999e", kFailure, 1.5709854041305296},
        {"n-45e", kFailure, -0.7853981633974483},
        {"ninfe", kFailure, kNaN},
        {"nnane", kFailure, kNaN},
    };
    for (const auto& c : cases) {
        const Read got = ReadBearing(c.text);
        EXPECT_EQ(got.status, c.status) << '"' << c.text << '"';
        EXPECT_TRUE(SameDouble(got.angle, c.angle))
            << '"' << c.text << "\" left " << Show(got.angle) << ", expected " << Show(c.angle);
    }
}

// The NaN that a refused "nan" text leaves in `angle` carries the text's
// sign, as strtod gives it with glibc, on every system.
TEST(BearingRead, NaNKeepsTheSignOfItsText)
{
    for (const char* text : {"nnane", "n+nane", "n-nane", "n -nane", "s-nan(1)w", "snan(7)w", "n-NaNe"}) {
        const Read got = ReadBearing(text);
        EXPECT_EQ(got.status, kFailure) << text;
        EXPECT_TRUE(std::isnan(got.angle)) << text;
        EXPECT_EQ(std::signbit(got.angle), std::string(text).find('-') != std::string::npos)
            << text << " left " << Show(got.angle);
    }
}

// The NaN forms as glibc's strtod reads them, on every system: inside the
// parentheses only digits, letters and '_' (else the number ends after
// "nan" and the text is refused), a payload read in base 0 (decimal, 0x
// hexadecimal, leading-0 octal) only where those are all its digits, kept
// below the quiet bit, and a payload that overflows 64 bits is a range error.
TEST(BearingRead, NaNFormsReadAsGlibcReadsThem)
{
    const struct {
        const char* text;
        int status;
        std::uint64_t angle_bits;  // 0 for untouched
    } cases[] = {
        {"nnan()e", kFailure, 0x7ff8000000000000},
        {"nnan(1)e", kFailure, 0x7ff8000000000001},
        {"nNaN(12)e", kFailure, 0x7ff800000000000c},
        {"nnan(0x8)e", kFailure, 0x7ff8000000000008},
        {"nnan(010)e", kFailure, 0x7ff8000000000008},
        {"nnan(08)e", kFailure, 0x7ff8000000000000},
        {"nnan(0x)e", kFailure, 0x7ff8000000000000},
        {"nnan(1a)e", kFailure, 0x7ff8000000000000},
        {"nnan(abc_)e", kFailure, 0x7ff8000000000000},
        {"nnan(0x7ffffffffffff)e", kFailure, 0x7fffffffffffffff},
        {"nnan(0x8000000000000)e", kFailure, 0x7ff8000000000000},
        {"n-nan(1)e", kFailure, 0xfff8000000000001},
        {"n \t+nan(0x2)e", kFailure, 0x7ff8000000000002},
        {"nnan(-1)e", kFailure, 0},
        {"nnan( 0)e", kFailure, 0},
        {"nnan(1e", kFailure, 0},
        {"nnan(1))e", kFailure, 0},
        {"nnan(a.b)e", kFailure, 0},
    };
    for (const auto& c : cases) {
        const Read got = ReadBearing(c.text);
        EXPECT_EQ(got.status, c.status) << c.text;
        const double expected = c.angle_bits == 0 ? kUntouched : std::bit_cast<double>(c.angle_bits);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got.angle), std::bit_cast<std::uint64_t>(expected))
            << c.text << " left " << Show(got.angle);
    }
    // strtoull's range error for the payload is left in errno, so the
    // reader raises the out-of-range error.
    double angle = kUntouched;
    EXPECT_THROW(UnitConverter::MeetsAndBoundsStringToDouble(angle, "nnan(99999999999999999999)e"), std::out_of_range);
    EXPECT_TRUE(SameDouble(angle, kUntouched));
}

// errno is left alone by a text refused before its number is reached, and
// otherwise set to 0 and then left as strtod leaves it for the number,
// accepted or not.
TEST(BearingRead, SetsErrnoOnceTheNumberIsReached)
{
    constexpr int kBefore = EDOM;
    const struct {
        const char* text;
        int error;
    } cases[] = {
        {"ne", kBefore}, {"  ", kBefore}, {"n1e999x", kBefore}, {"N45E", kBefore},    {"n e", 0},          {"n45e", 0},
        {"n45.5e", 0},   {"n0x2de", 0},   {"n-45e", 0},         {"n1e999 e", ERANGE}, {"n1e999e", ERANGE},
    };
    for (const auto& c : cases) {
        double angle = kUntouched;
        errno = kBefore;
        try {
            static_cast<void>(UnitConverter::MeetsAndBoundsStringToDouble(angle, c.text));
        } catch (const std::out_of_range&) {
            EXPECT_EQ(std::string(c.text), "n1e999e");
        }
        EXPECT_EQ(errno, c.error) << '"' << c.text << '"';
    }
}

TEST(BearingRead, NumbersOutOfRangeRaiseTheStodError)
{
    for (const char* text : {"n1e999e", "n1e-999e", "s-1e400w"}) {
        double angle = kUntouched;
        try {
            UnitConverter::MeetsAndBoundsStringToDouble(angle, text);
            ADD_FAILURE() << text << " did not throw";
        } catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), "stod argument out of range") << text;
        }
        EXPECT_TRUE(SameDouble(angle, kUntouched)) << text;
    }
}

TEST(BearingRead, RefusesNullAndOverlongTexts)
{
    EXPECT_EQ(ReadBearing(nullptr).status, kFailure);
    EXPECT_TRUE(SameDouble(ReadBearing(nullptr).angle, kUntouched));
    // 99 characters in all are read; 100 and more are refused whole.
    const std::string fits = "n45e" + std::string(95, ' ');
    EXPECT_EQ(ReadBearing(fits.c_str()).status, kOk);
    for (const std::size_t length : {100U, 101U, 4096U}) {
        const std::string padded = "n45e" + std::string(length - 4, ' ');
        const std::string digits = "n45." + std::string(length - 5, '0') + "e";
        for (const std::string& text : {padded, digits}) {
            const Read got = ReadBearing(text.c_str());
            EXPECT_EQ(got.status, kFailure) << length;
            EXPECT_TRUE(SameDouble(got.angle, kUntouched)) << length;
        }
    }
}

// A negative number fails even where the floor would decode it to a small
// positive angle; `angle` holds that decoded angle, as for n-45e.
TEST(BearingRead, NegativeNumbersFail)
{
    for (const double n : {-0.01, -0.4, -0.0001, -45.0, -1e-300}) {
        char text[64];
        static_cast<void>(std::snprintf(text, sizeof text, "n%.17ge", n));
        const Read got = ReadBearing(text);
        EXPECT_EQ(got.status, kFailure) << text;
        EXPECT_TRUE(SameDouble(got.angle, PlainPackedDegrees(n) * kRadiansPerDegree))
            << text << " left " << Show(got.angle);
    }
}

// Negative whole-minute texts, n-0.01e to n-89.59e, and other spellings of
// such numbers: each is refused, and leaves the angle that the plain decode
// gives, minutes by the floor and all. Their whole part is taken downward
// (-0.34 is -1 plus 0.66), and for most of them the double lies just below
// the whole minute that the fraction shows, so reading that minute as
// written, as whole-minute texts of positive numbers are read, would leave
// another angle; -0.00 reads as 0.
TEST(BearingRead, NegativeWholeMinutesLeaveThePlainDecode)
{
    std::vector<std::string> numbers;
    for (int degrees = 0; degrees < 90; ++degrees) {
        for (int minutes = 0; minutes < 60; ++minutes) {
            char number[16];
            static_cast<void>(std::snprintf(number, sizeof number, "-%d.%02d", degrees, minutes));
            numbers.emplace_back(number);
        }
    }
    for (const char* number :
         {"-0.3400", "-3.4e-1", "-0.340000000000000001", "-99.99", "-359.59", "-12345.67", "-1234567890.12", "-1e12"}) {
        numbers.emplace_back(number);
    }
    const char* const letters[] = {"ne", "nw", "sw", "se"};
    int told_apart = 0;  // texts on which the minute as written gives another angle
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const char north_south = letters[i % 4][0];
        const char east_west = letters[i % 4][1];
        const std::string text = north_south + numbers[i] + east_west;
        const double n = std::strtod(numbers[i].c_str(), nullptr);
        double m = 0;
        const double b = PlainPackedDegrees(n, &m) * kRadiansPerDegree;
        const Read got = ReadBearing(text.c_str());
        if (n == 0) {
            ASSERT_EQ(got.status, kOk) << text;
            ASSERT_TRUE(SameDouble(got.angle, DirectionAngle(north_south, east_west, b))) << text;
            continue;
        }
        ASSERT_EQ(got.status, kFailure) << text;
        const double scale = BearingConstants::PackedMinutesScale;
        const bool next_minute_fits = (std::floor(n) * scale + m + 1.0) / scale == n;
        const double as_written = DecodeWithMinutes(n, m + 1.0) * kRadiansPerDegree;
        if (next_minute_fits && !SameDouble(as_written, b)) {
            ++told_apart;
            ASSERT_FALSE(SameDouble(got.angle, as_written)) << text << " left the angle of its minute as written, "
                                                            << Show(got.angle) << ", not the floor's " << Show(b);
        }
        ASSERT_TRUE(SameDouble(got.angle, b)) << text << " left " << Show(got.angle) << ", expected " << Show(b);
    }
    EXPECT_GT(told_apart, 0) << "no text here tells the floor from the minute as written";
}

// Every whole-minute text and every whole-second text, in every quadrant,
// reads as its degrees, minutes and seconds: to the bit, as the decode with
// the minute as written gives it, where the literal floor takes one less.
TEST(BearingRead, WholeMinutesAndSecondsReadAsWritten)
{
    int floor_misreads = 0;  // texts whose minute the literal floor takes one less
    for (const char* letters : {"ne", "nw", "sw", "se"}) {
        for (int degrees = 0; degrees < 90; ++degrees) {
            for (int minutes = 0; minutes < 60; ++minutes) {
                for (int seconds = -1; seconds < 60; ++seconds) {
                    char text[32];
                    if (seconds < 0) {
                        static_cast<void>(
                            std::snprintf(text, sizeof text, "%c%d.%02d%c", letters[0], degrees, minutes, letters[1]));
                    } else {
                        static_cast<void>(std::snprintf(text, sizeof text, "%c%d.%02d%02d%c", letters[0], degrees,
                                                        minutes, seconds, letters[1]));
                    }
                    const Read got = ReadBearing(text);
                    ASSERT_EQ(got.status, kOk) << text;
                    const double expected = degrees + minutes / 60.0 + (seconds < 0 ? 0 : seconds) / 3600.0;
                    ASSERT_NEAR(BearingDegrees(letters[0], letters[1], got.angle), expected, 1e-12) << text;
                    // To the bit: the decode with the minute as written, which
                    // is the literal decode wherever the floor reads it.
                    const double n = std::strtod(text + 1, nullptr);
                    double floor_minutes = 0;
                    const double plain = PlainPackedDegrees(n, &floor_minutes) * kRadiansPerDegree;
                    const double as_written = DecodeWithMinutes(n, minutes) * kRadiansPerDegree;
                    const double want = DirectionAngle(letters[0], letters[1], as_written);
                    if (floor_minutes != minutes) {
                        ++floor_misreads;
                        ASSERT_FALSE(SameDouble(got.angle, DirectionAngle(letters[0], letters[1], plain)))
                            << text << " gave the literal floor's angle " << Show(got.angle);
                    }
                    ASSERT_TRUE(SameDouble(got.angle, want))
                        << text << " gave " << Show(got.angle) << ", expected " << Show(want);
                }
            }
        }
    }
    EXPECT_GT(floor_misreads, 0) << "no text here is one that the literal floor misreads";
}

// Wherever the literal decode already takes the minutes as written, the
// result is its result to the bit.
TEST(BearingRead, KeepsThePlainDecodeWhereItReadsTheMinutes)
{
    std::mt19937_64 random(5);
    int compared = 0;
    for (int i = 0; i < 300000; ++i) {
        const int degrees = static_cast<int>(random() % 91);
        const int decimals = static_cast<int>(random() % 13);
        std::string fraction;
        for (int d = 0; d < decimals; ++d) {
            fraction += static_cast<char>('0' + random() % 10);
        }
        const char north_south = (random() % 2 != 0) ? 'n' : 's';
        const char east_west = (random() % 2 != 0) ? 'e' : 'w';
        const std::string number = std::to_string(degrees) + (decimals > 0 ? "." + fraction : "");
        const std::string text = north_south + number + east_west;
        const int written_minutes = std::stoi((fraction + "00").substr(0, 2));

        const double n = std::strtod(number.c_str(), nullptr);
        double m = 0;
        const double b = PlainPackedDegrees(n, &m) * kRadiansPerDegree;
        if (m != written_minutes) {
            continue;
        }
        ++compared;
        const Read got = ReadBearing(text.c_str());
        if (b > kQuarter) {
            ASSERT_EQ(got.status, kFailure) << text;
            ASSERT_TRUE(SameDouble(got.angle, b)) << text;
        } else {
            ASSERT_EQ(got.status, kOk) << text;
            ASSERT_TRUE(SameDouble(got.angle, DirectionAngle(north_south, east_west, b)))
                << text << " gave " << Show(got.angle);
        }
    }
    EXPECT_GT(compared, 200000);
}

TEST(BearingWrite, WritesEachDirection)
{
    const struct {
        double x, y;
        const char* expected;
    } cases[] = {
        {1, 0, "n90.00e"},
        {2, 1, "n63.43e"},
        {1, 1, "n45.00e"},
        {1, 2, "n26.57e"},
        {1, 10, "n5.71e"},
        {0, 1, "n0.00w"},
        {-1, 2, "n26.57w"},
        {-1, 0, "s90.00w"},
        {-1, -2, "s26.57w"},
        {0, -1, "s0.00e"},
        {1, -2, "s26.57e"},
        {3, -4, "s36.87e"},
        // West as -π, just below the negative x axis.
        {-1, -1e-300, "s90.00w"},
        // Within 0.005 degrees of an axis the number shows the axis.
        {1, 0.00005, "n90.00e"},
        // A direction angle of -0 is east, as 0 is.
        {1, -0.0, "n90.00e"},
        // A hair south of east: atan2 gives -1e-16, which one turn added
        // would round up to a whole turn.
        {1, -1e-16, "n90.00e"},
        {1, -1e-15, "s90.00e"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Write(c.x, c.y), c.expected) << c.x << ", " << c.y;
    }
}

TEST(BearingWrite, NaNDirectionIsSouthEastAroundPrintfsNaN)
{
    // The NaN that AngleToXY gives keeps the sign of the component's NaN,
    // and the text shows it: glibc printf's "-nan" for the sign bit set.
    EXPECT_EQ(Write(kNaN, 1), "snane");
    EXPECT_EQ(Write(-kNaN, 1), "s-nane");
}

TEST(BearingWrite, ReplacesWhateverTheOutputHeld)
{
    Utf8String out("a text far longer than any bearing string, held on the heap");
    UnitConverter::DirectionToMeetsAndBoundsString(out, DVec3d::From(1, 1, 0));
    EXPECT_EQ(out, "n45.00e");
    EXPECT_EQ(std::string(out.c_str()), "n45.00e");
}

// The text replaces the output's whole content, whatever its length was
// before: shorter, as long or longer, in the string's own buffer or on the
// heap; a text of six bytes and one of seven, each with its terminator.
TEST(BearingWrite, ReplacesOutputsOfEveryLength)
{
    const std::string held[] = {"",        "a",        "abcde",           "abcdef",
                                "abcdefg", "abcdefgh", "fifteen bytes..", "sixteen bytes..."};
    const struct {
        double x, y;
        const char* expected;
    } texts[] = {{1, 1, "n45.00e"}, {1, 10, "n5.71e"}};
    for (const std::string& before : held) {
        for (const auto& text : texts) {
            Utf8String out(before);
            UnitConverter::DirectionToMeetsAndBoundsString(out, DVec3d::From(text.x, text.y, 0));
            EXPECT_EQ(out, text.expected) << "after \"" << before << '"';
            EXPECT_EQ(std::string(out.c_str()), text.expected) << "after \"" << before << '"';
        }
    }
}

// The writer's rounding to hundredths from one product by 100 against the
// rounding of the exact value: the doubles either side of every hundredth's
// midpoint up to the largest magnitude it takes (the midpoints that are
// doubles, and the products that round to a midpoint, among them), the ends
// of its range and random magnitudes.
TEST(BearingWrite, SmallRoundingIsTheExactRounding)
{
    using CorvaneM0200::Building::Shared::Hundredths;
    using CorvaneM0200::Building::Shared::MaxSmallMagnitude;
    using CorvaneM0200::Building::Shared::RoundingStep;
    using CorvaneM0200::Building::Shared::RoundSmallToHundredths;
    using CorvaneM0200::Building::Shared::RoundToHundredths;
    constexpr int kSteps = 64;
    int mismatches = 0;
    int halves = 0;  // magnitudes whose product by 100 is a half exactly
    const auto compare = [&](double magnitude) {
        const Hundredths fast = RoundSmallToHundredths(magnitude);
        const Hundredths exact = RoundToHundredths<RoundingStep::Branch>(magnitude);
        if ((fast.whole != exact.whole || fast.cents != exact.cents) && ++mismatches <= 10) {
            ADD_FAILURE() << Show(magnitude) << ": " << fast.whole << " and " << fast.cents << " hundredths, not "
                          << exact.whole << " and " << exact.cents;
        }
        const double product = magnitude * 100.0;
        halves += (product - std::floor(product) == 0.5) ? 1 : 0;
    };
    for (int k = 0; 2 * k + 1 < 200 * static_cast<int>(MaxSmallMagnitude); ++k) {
        double magnitude = (2.0 * k + 1.0) / 200.0;
        for (int i = 0; i < kSteps; ++i) {
            magnitude = std::nextafter(magnitude, 0.0);
        }
        for (int i = 0; i <= 2 * kSteps; ++i) {
            compare(magnitude);
            magnitude = std::nextafter(magnitude, MaxSmallMagnitude);
        }
    }
    for (const double magnitude : {0.0, std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
                                   0.005, MaxSmallMagnitude, std::nextafter(MaxSmallMagnitude, 0.0)}) {
        compare(magnitude);
    }
    std::mt19937_64 random(30);
    std::uniform_real_distribution<double> uniform(0.0, MaxSmallMagnitude);
    for (int i = 0; i < 1'000'000; ++i) {
        compare(uniform(random));
    }
    EXPECT_EQ(mismatches, 0);
    // The exact rounding's side of the rule was taken too.
    EXPECT_GT(halves, 1000);
}

// The writer's whole degrees read back unchanged; its other angles read as
// other angles, since the reader takes the decimals as minutes.
TEST(BearingRoundTrip, WholeDegreesReadBackUnchanged)
{
    const struct {
        double x, y;
        double angle_read;
    } cases[] = {
        {1, 0, 0.0},
        {1, 1, 0.7853981633974483},
        {1, 2, 1.1004300933824247},
    };
    for (const auto& c : cases) {
        const std::string text = Write(c.x, c.y);
        const Read got = ReadBearing(text.c_str());
        EXPECT_EQ(got.status, kOk) << text;
        EXPECT_TRUE(SameDouble(got.angle, c.angle_read)) << text << " read back as " << Show(got.angle);
    }
}

#if BUILDINGSHARED_ALLOC_HOOK  // where the allocation hook takes operator new's place
// Neither operation allocates, so memory running out cannot reach them: they
// complete, and write their outputs, as ever.
TEST(Bearings, DoNotAllocate)
{
    ASSERT_TRUE(alloc_hook::Available()) << "the allocation hook is not in place";
    Utf8String out("a long text that the writer must replace and release");
    double angle = kUntouched;
    int status = -1;
    {
        const alloc_hook::FailAllocations failing;
        EXPECT_NO_THROW(UnitConverter::DirectionToMeetsAndBoundsString(out, DVec3d::From(1, 2, 0)));
        EXPECT_NO_THROW(status = UnitConverter::MeetsAndBoundsStringToDouble(angle, "n45.3015e"));
    }
    EXPECT_EQ(out, "n26.57e");
    EXPECT_EQ(status, kOk);
    EXPECT_TRUE(SameDouble(angle, 0.7765987950853104));
}
#endif

using testing_support::kCommaLocale;

TEST(BearingLocale, FollowsTheProcessLocale)
{
    std::string written;
    Read comma{};
    Read point{};
    {
        const testing_support::ProcessLocale german(kCommaLocale);
        if (!german.ok()) {
            BUILDINGSHARED_PREREQUISITE_MISSING(testing_support::WhyLocaleMissing(kCommaLocale));
        }
        written = Write(1, 1);
        comma = ReadBearing("n45,3015e");
        point = ReadBearing("n45.3015e");
    }
    EXPECT_EQ(written, "n45,00e");
    EXPECT_EQ(comma.status, kOk);
    EXPECT_TRUE(SameDouble(comma.angle, 0.7765987950853104));
    EXPECT_EQ(point.status, kFailure);
    EXPECT_EQ(Write(1, 1), "n45.00e");
}

// In a comma locale the white space around a bearing is still the six
// characters of the default locale, as with glibc, whose isspace takes no
// single byte of 0x80 or above: the Windows runtime's code page 1252 would
// also take 0xA0, the no-break space.
TEST(BearingLocale, WhiteSpaceIsTheSameInACommaLocale)
{
    const testing_support::ProcessLocale german(kCommaLocale);
    if (!german.ok()) {
        BUILDINGSHARED_PREREQUISITE_MISSING(testing_support::WhyLocaleMissing(kCommaLocale));
    }
    const struct {
        const char* text;
        int status;
        double angle;
    } cases[] = {
        {"\t\n\v\f\r n45,5e \r\n", kOk, 0.7708537529641621},
        {"\xa0n45e", kFailure, kUntouched},
        {"n45e\xa0", kFailure, kUntouched},
        {"n\xa0"
         "45e",
         kFailure, kUntouched},
        {"\x85n45e\x85", kFailure, kUntouched},
    };
    for (const auto& c : cases) {
        const Read got = ReadBearing(c.text);
        EXPECT_EQ(got.status, c.status) << '"' << c.text << '"';
        EXPECT_TRUE(SameDouble(got.angle, c.angle)) << '"' << c.text << "\" left " << Show(got.angle);
    }
}

// A thread that switched to its own locale gets its separator, while another
// thread keeps the point, at the same time. Where the C runtime has no
// per-thread locales (msvcrt.dll), the request is refused and every thread
// follows the process's locale.
TEST(BearingLocale, FollowsEachThreadsLocale)
{
    if (!testing_support::kThreadLocales) {
        const testing_support::ProcessLocale german(kCommaLocale);
        ASSERT_TRUE(german.ok()) << testing_support::WhyLocaleMissing(kCommaLocale);
        std::string written;
        Read comma{};
        Read point{};
        bool refused = false;
        std::thread other([&] {
            refused = !testing_support::ThreadLocale("C").ok();
            written = Write(1, 1);
            comma = ReadBearing("n45,3015e");
            point = ReadBearing("n45.3015e");
        });
        other.join();
        EXPECT_TRUE(refused);
        EXPECT_EQ(written, "n45,00e");
        EXPECT_EQ(comma.status, kOk);
        EXPECT_TRUE(SameDouble(comma.angle, 0.7765987950853104));
        EXPECT_EQ(point.status, kFailure);
        return;
    }
    if (!testing_support::ThreadCanHaveLocale(kCommaLocale)) {
        BUILDINGSHARED_PREREQUISITE_MISSING(testing_support::WhyLocaleMissing(kCommaLocale));
    }
    constexpr int kRounds = 20000;
    std::atomic<int> wrong{0};
    std::thread other([&] {
        const testing_support::ThreadLocale german(kCommaLocale);
        for (int i = 0; i < kRounds; ++i) {
            const Read got = ReadBearing("n45,3015e");
            if (!german.ok() || Write(1, 1) != "n45,00e" || got.status != kOk ||
                !SameDouble(got.angle, 0.7765987950853104)) {
                wrong.fetch_add(1);
            }
        }
    });
    for (int i = 0; i < kRounds; ++i) {
        const Read got = ReadBearing("n45.3015e");
        if (Write(1, 1) != "n45.00e" || got.status != kOk || !SameDouble(got.angle, 0.7765987950853104)) {
            wrong.fetch_add(1);
        }
    }
    other.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
