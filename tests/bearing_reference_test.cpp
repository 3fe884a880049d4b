// The bearing operations against the reference built on snprintf and strtod
// (bearing_reference.h), bit for bit, in the C locale, a comma locale and a
// locale with a two-byte separator, each switched for the process and for
// the thread, and in locales whose separator strtod reads itself (a sign,
// white space, x, a digit) or is 18 bytes long. The reader is compared on
// status, angle, exception and errno; the writer on the whole text.
//
// The program runs against the AngleToXY of angle_from_z.cpp, so that the
// writer can be given any direction angle: it hands back the angle that a
// test puts in the z component (see tests/CMakeLists.txt for how each system
// binds the library's call to it).
//
// On Windows the C runtime has no per-thread locales, no locale with a
// two-byte separator and none of the made ones: those cases are not made
// there (ApplicableCases), so that every case that exists is compared.
#include <BuildingShared/UnitConverter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#if !defined(_WIN32)
#include <unistd.h>
#endif

#include "BearingConstants.h"
#include "bearing_reference.h"
#include "locales.h"
#include "support.h"

namespace {

using CorvaneM0200::DVec3d;
using CorvaneM0200::Utf8String;
using CorvaneM0200::Building::Shared::UnitConverter;
namespace BearingConstants = CorvaneM0200::Building::Shared::BearingConstants;
using testing_support::LocaleScope;
using testing_support::SameDouble;
using testing_support::Show;
using testing_support::SweepSize;

constexpr double kUntouched = 777.25;  // what `angle` holds before each call
constexpr int kErrnoBefore = EDOM;     // what errno holds before each call
constexpr int kMaxReported = 10;       // mismatches reported in full per test
constexpr double kQuarter = BearingConstants::QuarterTurn;
constexpr double kFullTurn = BearingConstants::FullTurn;
constexpr double kDegreesPerRadian = BearingConstants::DegreesPerRadian;
#if defined(_WIN32)
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

/// Nine U+066B, 18 bytes: a decimal separator that localedef refuses (it
/// takes one character), written into a locale at run time.
constexpr const char* kLongSeparator = "\xd9\xab\xd9\xab\xd9\xab\xd9\xab\xd9\xab\xd9\xab\xd9\xab\xd9\xab\xd9\xab";
/// "-" and U+00B7, three bytes, written into a locale at run time too: a
/// separator of several bytes whose first strtod reads itself, as a sign,
/// so that a text beginning with it is no number to strtod.
constexpr const char* kMinusDotSeparator = "-\xc2\xb7";

#if !defined(_WIN32)
/// A locale with a decimal separator that localedef refuses (kLongSeparator,
/// kMinusDotSeparator), made once for the process in the LOCPATH folder
/// and removed when the process ends: a copy of the folder of ps_AF.UTF-8
/// there, whose LC_NUMERIC gets the separator in place of U+066B. The file is glibc's: a magic number, the
/// count of items, each item's offset, then the items, the decimal
/// separator (a terminated text) first; all in the machine's byte order.
/// The longer separator (at least U+066B's two bytes) moves every later
/// item by a multiple of 8 bytes
/// (padded with NULs after its terminator), so that the word-sized items
/// keep their alignment.
class RunTimeSeparatorLocale {
public:
    /// The locale <stem>-<process id>, with `separator`.
    RunTimeSeparatorLocale(const char* stem, const char* separator) : separator_(separator)
    {
        const char* locpath = std::getenv("LOCPATH");  // NOLINT(concurrency-mt-unsafe): read before any thread starts
        if (locpath == nullptr || *locpath == '\0') {
            reason_ =
                "LOCPATH is not set: the tests' locales are made in the build tree (tests/locales/CMakeLists.txt)";
            return;
        }
        name_ = std::string(stem) + "-" + std::to_string(::getpid());
        const std::filesystem::path base = std::filesystem::path(locpath) / testing_support::kTwoByteSeparatorLocale;
        folder_ = std::filesystem::path(locpath) / name_;
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
        std::filesystem::copy(base, folder_, std::filesystem::copy_options::recursive, error);
        if (error) {
            reason_ = "cannot copy " + base.string() + " to " + folder_.string() + ": " + error.message();
            return;
        }
        made_ = RewriteSeparator(folder_ / "LC_NUMERIC");
    }
    ~RunTimeSeparatorLocale()
    {
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }
    RunTimeSeparatorLocale(const RunTimeSeparatorLocale&) = delete;
    RunTimeSeparatorLocale& operator=(const RunTimeSeparatorLocale&) = delete;

    /// The locale's name, for setlocale and newlocale.
    const std::string& name() const { return name_; }
    /// True once the locale is made.
    bool made() const { return made_; }
    /// Why it is not made.
    const std::string& reason() const { return reason_; }

private:
    /// Writes the separator into `file`; false, with the reason, where
    /// the file is not as expected.
    bool RewriteSeparator(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::uint32_t count = 0;
        if (old.size() < 2 * sizeof count) {
            reason_ = file.string() + " is too short for a locale file";
            return false;
        }
        std::memcpy(&count, old.data() + sizeof count, sizeof count);
        const std::size_t header = (2 + std::size_t{count}) * sizeof count;
        if (count < 2 || old.size() < header) {
            reason_ = file.string() + " does not have the layout of glibc's LC_NUMERIC";
            return false;
        }
        std::vector<std::uint32_t> offsets(count);
        std::memcpy(offsets.data(), old.data() + 2 * sizeof count, count * sizeof count);
        if (offsets[0] != header || offsets[1] <= offsets[0] || offsets[1] > old.size() ||
            std::strcmp(old.data() + offsets[0], "\xd9\xab") != 0) {
            reason_ = file.string() + " does not begin with the separator U+066B where glibc's LC_NUMERIC has it";
            return false;
        }
        std::string separator = separator_;
        separator.push_back('\0');
        const std::size_t old_size = offsets[1] - offsets[0];
        while ((separator.size() - old_size) % 8 != 0) {
            separator.push_back('\0');
        }
        const auto shift = static_cast<std::uint32_t>(separator.size() - old_size);
        std::vector<char> made(old.begin(), old.begin() + offsets[0]);
        made.insert(made.end(), separator.begin(), separator.end());
        made.insert(made.end(), old.begin() + offsets[1], old.end());
        for (std::size_t i = 1; i < count; ++i) {
            const std::uint32_t moved = offsets[i] + shift;
            std::memcpy(made.data() + (2 + i) * sizeof count, &moved, sizeof moved);
        }
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(made.data(), static_cast<std::streamsize>(made.size()));
        out.close();
        if (!out) {
            reason_ = "cannot write " + file.string();
            return false;
        }
        return true;
    }

    std::string separator_;
    std::string name_;
    std::filesystem::path folder_;
    bool made_ = false;
    std::string reason_;
};

/// The process's one locale with `separator`, kLongSeparator or
/// kMinusDotSeparator.
const RunTimeSeparatorLocale& TheRunTimeSeparatorLocale(const std::string& separator)
{
    if (separator == kLongSeparator) {
        static const RunTimeSeparatorLocale locale("nine-U066B", kLongSeparator);
        return locale;
    }
    static const RunTimeSeparatorLocale locale("minus-U00B7", kMinusDotSeparator);
    return locale;
}
#endif

/// What the writer's text is compared with.
enum class WriterReference {
    Printf,            ///< bearing_reference::Write, snprintf's text
    CorrectlyRounded,  ///< bearing_reference::WriteCorrectlyRounded, where printf misrounds
};

struct LocaleCase {
    const char* name;
    LocaleScope scope;
    const char* separator;  // its decimal separator, as printf writes it
    /// One of the locales that the build makes for the tests (tests/locales/).
    bool made_for_tests = false;
    WriterReference writer = WriterReference::Printf;
    /// A locale with a separator that localedef refuses, made at run time
    /// (RunTimeSeparatorLocale).
    bool made_at_run_time = false;
};

void PrintTo(const LocaleCase& c, std::ostream* os)
{
    *os << c.name << (c.scope == LocaleScope::Process ? " by setlocale" : " by uselocale");
}

std::string CaseName(const testing::TestParamInfo<LocaleCase>& info)
{
    std::string name = info.param.name;
    for (char& c : name) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            c = '_';
        }
    }
    return name + (info.param.scope == LocaleScope::Process ? "_setlocale" : "_uselocale");
}

/// What one call of a reader did.
struct ReadOutcome {
    int status = 0;
    double angle = kUntouched;
    bool threw = false;
    std::string message;
    int error = 0;  // errno afterwards

    bool operator==(const ReadOutcome& other) const
    {
        return status == other.status && SameDouble(angle, other.angle) && threw == other.threw &&
               message == other.message && error == other.error;
    }
};

template <typename Reader>
ReadOutcome RunRead(Reader read, const char* text)
{
    ReadOutcome outcome;
    errno = kErrnoBefore;
    try {
        outcome.status = read(outcome.angle, text);
    } catch (const std::out_of_range& error) {
        outcome.threw = true;
        outcome.message = error.what();
    }
    outcome.error = errno;
    return outcome;
}

std::string Describe(const ReadOutcome& o)
{
    return o.threw ? "throws \"" + o.message + "\", errno " + std::to_string(o.error)
                   : "status " + std::to_string(o.status) + ", angle " + Show(o.angle) + ", errno " +
                         std::to_string(o.error);
}

std::string Printable(const char* text)
{
    std::string shown;
    for (const char* p = text; *p != '\0'; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            shown += static_cast<char>(c);
        } else {
            char escaped[8];
            static_cast<void>(std::snprintf(escaped, sizeof escaped, "\\x%02x", c));
            shown += escaped;
        }
    }
    return shown;
}

class BearingAgainstReference : public testing::TestWithParam<LocaleCase> {
protected:
    void SetUp() override
    {
        std::string name = GetParam().name;
#if !defined(_WIN32)
        if (GetParam().made_at_run_time) {
            const RunTimeSeparatorLocale& made = TheRunTimeSeparatorLocale(GetParam().separator);
            if (!made.made()) {
                BUILDINGSHARED_PREREQUISITE_MISSING(made.reason());
            }
            name = made.name();
        }
#endif
        locale_ = std::make_unique<testing_support::ScopedLocale>(name.c_str(), GetParam().scope);
        if (!locale_->ok()) {
            BUILDINGSHARED_PREREQUISITE_MISSING(testing_support::WhyLocaleMissing(name));
        }
        separator_ = GetParam().separator;
        // The locale is the one the case names: printf writes its separator.
        char half[64];
        static_cast<void>(std::snprintf(half, sizeof half, "%.1f", 0.5));
        ASSERT_EQ(Printable(half), Printable(("0" + separator_ + "5").c_str())) << "the separator of " << name;
    }
    void TearDown() override
    {
        locale_.reset();
    }

    /// Reads `text` with the library and the reference; a mismatch is a
    /// failure, reported in full for the first few.
    void CompareRead(const char* text)
    {
        ++compared_;
        const ReadOutcome got = RunRead(UnitConverter::MeetsAndBoundsStringToDouble, text);
        const ReadOutcome expected = RunRead(bearing_reference::Read, text);
        if (!(got == expected) && ++mismatches_ <= kMaxReported) {
            ADD_FAILURE() << '"' << Printable(text) << "\": " << Describe(got) << ", the reference "
                          << Describe(expected);
        }
    }

    /// Writes the direction angle `theta` with the library and the reference.
    void CompareWrite(double theta)
    {
        ++compared_;
        Utf8String out("previous content, long enough to live on the heap");
        UnitConverter::DirectionToMeetsAndBoundsString(out, DVec3d::From(0, 0, theta));
        std::string expected = (GetParam().writer == WriterReference::Printf)
                                   ? bearing_reference::Write(theta)
                                   : bearing_reference::WriteCorrectlyRounded(theta, separator_);
        if (kWindows && std::isnan(bearing_reference::Reduce(theta).degrees)) {
            // MinGW-w64's printf writes every NaN "nan", without the sign
            // that glibc's writes; the library writes glibc's text on every
            // system, so here the reference's text is glibc's, stated.
            expected = std::signbit(bearing_reference::Reduce(theta).degrees) ? "s-nane" : "snane";
        }
        if (out != expected && ++mismatches_ <= kMaxReported) {
            ADD_FAILURE() << "angle " << Show(theta) << ": \"" << Printable(out.c_str()) << "\", the reference \""
                          << Printable(expected.c_str()) << '"';
        }
    }

    void ExpectNoMismatch() const
    {
        EXPECT_EQ(mismatches_, 0U) << "of " << compared_ << " compared";
        EXPECT_GT(compared_, 0U);
    }

    std::string separator_;
    std::uint64_t compared_ = 0;
    std::uint64_t mismatches_ = 0;

private:
    std::unique_ptr<testing_support::ScopedLocale> locale_;
};

constexpr const char* kQuadrants[] = {"ne", "nw", "sw", "se"};

// Every whole-second text d.mmss and whole-minute text d.mm from 0 to 89
// degrees, in each quadrant, with the locale's separator.
TEST_P(BearingAgainstReference, ReadsEveryWholeSecondAndMinute)
{
    const std::uint64_t stride = testing_support::SweepDivisor();
    std::uint64_t index = 0;
    for (const char* letters : kQuadrants) {
        for (int degrees = 0; degrees < 90; ++degrees) {
            for (int minutes = 0; minutes < 60; ++minutes) {
                for (int seconds = -1; seconds < 60; ++seconds) {
                    if (index++ % stride != 0) {
                        continue;
                    }
                    char text[32];
                    if (seconds < 0) {
                        static_cast<void>(std::snprintf(text, sizeof text, "%c%d%s%02d%c", letters[0], degrees,
                                                        separator_.c_str(), minutes, letters[1]));
                    } else {
                        static_cast<void>(std::snprintf(text, sizeof text, "%c%d%s%02d%02d%c", letters[0], degrees,
                                                        separator_.c_str(), minutes, seconds, letters[1]));
                    }
                    CompareRead(text);
                }
            }
        }
    }
    ExpectNoMismatch();
}

/// Random texts of the forms the reader takes and of forms close to them:
/// a letter pair with digits and one separator most of the time, and now
/// and then white space, signs, exponents, hexadecimal, infinities, NaN,
/// other locales' separators, two separators, long digit runs, punctuation
/// among the digits, wrong letters and texts near the 99-byte limit.
class TextGenerator {
public:
    TextGenerator(std::uint64_t seed, std::string separator) : random_(seed), separator_(std::move(separator)) {}

    const char* Next()
    {
        text_.clear();
        if (Chance(20)) {
            Pick({" ", "\t", "  ", "\n", "\xa0", "\v\f\r"});
        }
        if (Chance(50)) {
            text_ += Chance(2) ? 'n' : 's';
        } else {
            Pick({"N", "e", "x", "", "nn"});
        }
        if (Chance(30)) {
            Pick({" ", "\t", "\n "});
        }
        if (Chance(20)) {
            Pick({"+", "-", "--", "+-"});
        }
        if (Chance(40)) {
            Pick({"inf", "nan", "infinity", "0x2d", "0x1.8p1", "0X2D", "nan(1)", "0x", "in", "0x1p-1075"});
        } else {
            Number();
        }
        if (Chance(15)) {
            Pick({"e5", "e-3", "E+2", "e999", "e-310", "e-999", "e", "e+", "e308", "e-324", "e-320"});
        }
        if (Chance(30)) {
            Pick({" ", "\t", "x", ".", ",", "\xd9\xab", "\xd9"});
        }
        if (Chance(50)) {
            text_ += Chance(2) ? 'e' : 'w';
        } else {
            Pick({"E", "n", "", "ee", "ew"});
        }
        if (Chance(20)) {
            Pick({" ", "\r\n", "\t\t", "\xa0"});
        }
        if (Chance(100)) {
            text_.append(90 + random_() % 15 - std::min<std::size_t>(text_.size(), 90), ' ');
        }
        return text_.c_str();
    }

private:
    bool Chance(unsigned one_in) { return random_() % one_in == 0; }

    void Pick(std::initializer_list<const char*> choices) { text_ += *(choices.begin() + random_() % choices.size()); }

    void Digits(unsigned count)
    {
        for (unsigned i = 0; i < count; ++i) {
            text_ += static_cast<char>('0' + random_() % 10);
        }
    }

    /// Now and then a byte that is no digit: those beside the digits ('/'
    /// and ':') most often, or other punctuation.
    void Punctuation()
    {
        if (Chance(25)) {
            Pick({"/", ":", "/", ":", ";", "'", "_", "(", ")", "*", "#", "@", "!", "~"});
        }
    }

    void Number()
    {
        // Mostly two digits or fewer before the separator, at times many
        // (up to and past 2^53 and 22 decimals).
        const unsigned whole =
            Chance(20) ? static_cast<unsigned>(random_() % 40) : static_cast<unsigned>(random_() % 3);
        Digits(whole);
        Punctuation();
        if (Chance(8)) {
            return;
        }
        if (Chance(15)) {
            Pick({".", ",", "\xd9\xab", "\xd9", "\xab", "..", ",,"});
        } else {
            text_ += separator_;
        }
        const unsigned decimals =
            Chance(20) ? static_cast<unsigned>(random_() % 40) : static_cast<unsigned>(random_() % 9);
        Digits(decimals);
        Punctuation();
        if (Chance(30)) {
            text_ += separator_;
            Digits(static_cast<unsigned>(random_() % 3));
        }
    }

    std::mt19937_64 random_;
    std::string separator_;
    std::string text_;
};

TEST_P(BearingAgainstReference, ReadsRandomTextsOfNearlyEveryForm)
{
    TextGenerator generator(11, separator_);
    const std::uint64_t count = SweepSize(10'000'000);
    for (std::uint64_t i = 0; i < count; ++i) {
        CompareRead(generator.Next());
    }
    ExpectNoMismatch();
}

// Texts of every length up to and past the 99-byte limit, in the fast
// form, with another separator, and with trailing white space.
TEST_P(BearingAgainstReference, ReadsTextsAroundTheLengthLimit)
{
    for (std::size_t length = 3; length <= 104; ++length) {
        for (const std::string& separator : {separator_, std::string("."), std::string(" ")}) {
            std::string text = "n4";
            while (text.size() + separator.size() + 1 < length && text.size() < 4) {
                text += '5';
            }
            if (text.size() + separator.size() + 1 <= length) {
                text += separator;
            }
            while (text.size() + 1 < length) {
                text += (text.size() % 3 == 0) ? '1' : '0';
            }
            text += 'e';
            CompareRead(text.c_str());
            const std::string padded = text.substr(0, length > 6 ? length - 3 : length) + "e  ";
            CompareRead(padded.c_str());
        }
    }
    ExpectNoMismatch();
}

// Texts at the edges of the form read in one pass (a letter, up to 19
// digits with at most a one-byte separator among them, a letter and the
// end): every count of digits up to 21, the separator at each place or
// none, separators of strtod's own bytes and the letters' bytes, and white
// space or another byte before the text or after its last letter.
TEST_P(BearingAgainstReference, ReadsTextsAroundTheOnePassForm)
{
    const std::string separators[] = {separator_, ".", ",", "e", "w", "1", " "};
    const char* const befores[] = {"", " "};
    const char* const afters[] = {"", " ", "\t", "e", "x", "5", "."};
    for (const char* letters : {"ne", "sw"}) {
        for (std::size_t count = 0; count <= 21; ++count) {
            std::string digits;
            for (std::size_t i = 0; i < count; ++i) {
                digits += static_cast<char>('1' + (i * 7) % 9);
            }
            for (std::size_t point = 0; point <= count + 1; ++point) {
                for (const std::string& separator : separators) {
                    const std::string number =
                        (point > count) ? digits : digits.substr(0, point) + separator + digits.substr(point);
                    for (const char* before : befores) {
                        for (const char* after : afters) {
                            const std::string text = before + (letters[0] + number + letters[1]) + after;
                            CompareRead(text.c_str());
                        }
                    }
                    if (point > count) {
                        break;  // no separator: once
                    }
                }
            }
        }
    }
    ExpectNoMismatch();
}

// Digit strings whose whole number lies around 2^53, with the separator
// anywhere and up to 26 decimals: where one division stops being exact.
TEST_P(BearingAgainstReference, ReadsDigitsAroundTheLimitsOfExactness)
{
    std::mt19937_64 random(19);
    constexpr std::uint64_t kTwoTo53 = std::uint64_t{1} << 53;
    std::uniform_int_distribution<std::uint64_t> around(kTwoTo53 - (kTwoTo53 >> 3), 2 * kTwoTo53 + (kTwoTo53 >> 3));
    const std::uint64_t count = SweepSize(400000);
    for (std::uint64_t i = 0; i < count; ++i) {
        std::string digits = std::to_string(i % 4 == 0 ? kTwoTo53 - 8 + i % 17 : around(random));
        digits.append(static_cast<std::size_t>(random() % 10), '0');
        const std::size_t point = static_cast<std::size_t>(random() % (digits.size() + 1));
        const std::string text = "n" + digits.substr(0, point) + separator_ + digits.substr(point) + "e";
        CompareRead(text.c_str());
        // A short whole number far behind the separator: 20 to 26 decimals.
        const std::string zeros(static_cast<std::size_t>(random() % 20), '0');
        const std::string tiny = "s0" + separator_ + zeros + std::to_string(random() % 10'000'000) + "w";
        CompareRead(tiny.c_str());
    }
    ExpectNoMismatch();
}

// A direction angle for a bearing of `degrees` in the quadrant `letters`.
double AngleOf(const char* letters, double degrees)
{
    const double radians = degrees / kDegreesPerRadian;
    if (letters[0] == 'n') {
        return letters[1] == 'e' ? kQuarter - radians : kQuarter + radians;
    }
    return letters[1] == 'w' ? 3 * kQuarter - radians : 3 * kQuarter + radians;
}

// Around every hundredth's midpoint from 0 to 90 degrees, in each quadrant:
// a run of direction angles a few units in the last place either side of
// the one nearest to the midpoint. The midpoints that doubles hold exactly
// (x.125, x.375, x.625, x.875) are ties, and some angles give exactly them.
TEST_P(BearingAgainstReference, WritesAroundEveryHundredthsMidpoint)
{
    constexpr int kSteps = 24;
    const std::uint64_t stride = testing_support::SweepDivisor();
    int ties = 0;
    for (const char* letters : kQuadrants) {
        for (int k = 0; k < 9000; ++k) {
            const bool exact_tie = (2 * k + 1) % 25 == 0;  // x.125, x.375, x.625 or x.875
            if (k % stride != 0 && !exact_tie) {
                continue;
            }
            const double midpoint = (2.0 * k + 1.0) / 200.0;
            double theta = AngleOf(letters, midpoint);
            for (int i = 0; i < kSteps; ++i) {
                theta = std::nextafter(theta, 0.0);
            }
            for (int i = 0; i <= 2 * kSteps; ++i) {
                CompareWrite(theta);
                const double eighths = bearing_reference::Reduce(theta).degrees * 8.0;
                ties += (eighths == std::floor(eighths) && std::fmod(eighths, 2.0) == 1.0) ? 1 : 0;
                theta = std::nextafter(theta, 10.0);
            }
        }
    }
    ExpectNoMismatch();
    // Exact ties were met, so rounding them to even is compared too.
    EXPECT_GT(ties, 100);
}

// Runs of consecutive doubles across each quadrant edge, across zero, and
// across one or more whole turns either way (where the reduction is fmod's).
TEST_P(BearingAgainstReference, WritesAcrossEachQuadrantEdge)
{
    const std::uint64_t run = SweepSize(20000);
    for (const double edge : {0.0, kQuarter, 2 * kQuarter, 3 * kQuarter, kFullTurn, -kQuarter, -2 * kQuarter,
                              -3 * kQuarter, -kFullTurn, 2 * kFullTurn, -2 * kFullTurn, 5 * kFullTurn}) {
        double up = edge;
        double down = edge;
        for (std::uint64_t i = 0; i < run; ++i) {
            CompareWrite(up);
            CompareWrite(down);
            up = std::nextafter(up, std::numeric_limits<double>::infinity());
            down = std::nextafter(down, -std::numeric_limits<double>::infinity());
        }
    }
    ExpectNoMismatch();
}

TEST_P(BearingAgainstReference, WritesSpecialAngles)
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    for (const double theta : {0.0, -0.0, kInf, -kInf, kNaN, -kNaN, std::numeric_limits<double>::denorm_min(),
                               -std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
                               std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(), 1e300, -1e300,
                               -4.440892098500626e-16, -4.440892098500627e-16, 1e-300}) {
        CompareWrite(theta);
    }
    ExpectNoMismatch();
}

// Random directions as atan2 gives them, and random angles of any size and
// random bit patterns (NaNs with any payload and sign included).
TEST_P(BearingAgainstReference, WritesRandomDirections)
{
    std::mt19937_64 random(13);
    std::uniform_real_distribution<double> component(-1.0, 1.0);
    std::uniform_real_distribution<double> wide(-40.0, 40.0);
    const testing_support::SweepShard shard(SweepSize(10'000'000));
    for (std::uint64_t i = 0; i < shard.end; ++i) {
        const unsigned kind = static_cast<unsigned>(i % 10);
        double theta = 0;
        if (kind < 7) {
            theta = std::atan2(component(random), component(random));
        } else if (kind < 9) {
            theta = wide(random);
        } else {
            theta = std::bit_cast<double>(random());
        }
        if (i >= shard.begin) {
            CompareWrite(theta);
        }
    }
    ExpectNoMismatch();
}

// The writer's own texts, with the locale's separator, read back.
TEST_P(BearingAgainstReference, ReadsBackWhatItWrites)
{
    const std::uint64_t count = SweepSize(200000);
    std::mt19937_64 random(17);
    std::uniform_real_distribution<double> angle(-4.0, 4.0);
    for (std::uint64_t i = 0; i < count; ++i) {
        Utf8String out;
        UnitConverter::DirectionToMeetsAndBoundsString(out, DVec3d::From(0, 0, angle(random)));
        CompareRead(out.c_str());
    }
    ExpectNoMismatch();
}

/// Every case, less those that this C runtime cannot have at all: a thread
/// locale, the two-byte separator, a locale that the build makes
/// (locales.h). A locale that could be installed and is not stays, and
/// fails in continuous integration.
std::vector<LocaleCase> ApplicableCases()
{
    const LocaleCase all[] = {
        LocaleCase{"C", LocaleScope::Process, "."},
        LocaleCase{"C", LocaleScope::Thread, "."},
        LocaleCase{testing_support::kCommaLocale, LocaleScope::Process, ","},
        LocaleCase{testing_support::kCommaLocale, LocaleScope::Thread, ","},
        LocaleCase{testing_support::kTwoByteSeparatorLocale, LocaleScope::Process, "\xd9\xab"},
        LocaleCase{testing_support::kTwoByteSeparatorLocale, LocaleScope::Thread, "\xd9\xab"},
        // Separators that strtod reads itself: the fast reader
        // leaves the texts with them to strtod.
        LocaleCase{testing_support::kMinusSeparatorLocale, LocaleScope::Thread, "-", true},
        LocaleCase{testing_support::kPlusSeparatorLocale, LocaleScope::Thread, "+", true},
        LocaleCase{testing_support::kSpaceSeparatorLocale, LocaleScope::Thread, " ", true},
        LocaleCase{testing_support::kTabSeparatorLocale, LocaleScope::Process, "\t", true},
        LocaleCase{testing_support::kLetterXSeparatorLocale, LocaleScope::Thread, "x", true},
        // glibc's printf misrounds with a digit for the separator
        // (11.11 gives 11211); the writer gives the correctly
        // rounded hundredths.
        LocaleCase{testing_support::kDigitOneSeparatorLocale, LocaleScope::Thread, "1", true,
                   WriterReference::CorrectlyRounded},
        // Longer than "%c%.2f%c" in 24 bytes holds: the text is cut.
        LocaleCase{"nine U+066B", LocaleScope::Process, kLongSeparator, false, WriterReference::Printf, true},
        LocaleCase{"nine U+066B", LocaleScope::Thread, kLongSeparator, false, WriterReference::Printf, true},
        // Several bytes, the first of them one that strtod reads (a sign):
        // the fast reader leaves the texts with it to strtod.
        LocaleCase{"minus U+00B7", LocaleScope::Thread, kMinusDotSeparator, false, WriterReference::Printf, true},
    };
    std::vector<LocaleCase> cases;
    for (const LocaleCase& c : all) {
        const bool runtime_has_it = (c.scope != LocaleScope::Thread || testing_support::kThreadLocales) &&
                                    (std::strcmp(c.name, testing_support::kTwoByteSeparatorLocale) != 0 ||
                                     testing_support::kTwoByteSeparator) &&
                                    (!(c.made_for_tests || c.made_at_run_time) || testing_support::kMadeLocales);
        if (runtime_has_it) {
            cases.push_back(c);
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Locales, BearingAgainstReference, testing::ValuesIn(ApplicableCases()), CaseName);

}  // namespace
