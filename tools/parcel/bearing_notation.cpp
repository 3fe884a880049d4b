// Bearings as text, both ways. A deed's bearing is turned into the packed
// form, which the library alone reads; a step's bearing is written to the
// second, as a deed writes it and packed.
#include "bearing_notation.h"

#include <BuildingShared/UnitConverter.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <string_view>

#include "plain_text.h"

namespace parcel {
namespace {

using CorvaneM0200::DVec3d;
using CorvaneM0200::Utf8String;
using CorvaneM0200::Building::Shared::UnitConverter;

constexpr long long kSecondsInDegree = 3600;
constexpr long long kSecondsInMinute = 60;
constexpr long long kQuarterTurnSeconds = 90 * kSecondsInDegree;

/// The bearing of a step to the nearest second: its letters and the
/// seconds of arc from the north-south line.
struct Bearing {
    char meridian = 'N';
    char side = 'E';
    long long seconds = 0;
};

Bearing BearingOf(Point step)
{
    const double degrees = std::atan2(std::fabs(step.x), std::fabs(step.y)) * 180 / std::numbers::pi;
    Bearing bearing;
    bearing.seconds = std::llround(degrees * static_cast<double>(kSecondsInDegree));
    // Due north or south the side letter says nothing, due east or west the
    // meridian's: those take N and E, where no entered course gives its own
    // (BearingWithLetters).
    bearing.meridian = (step.y >= 0 || bearing.seconds == kQuarterTurnSeconds) ? 'N' : 'S';
    bearing.side = (step.x >= 0 || bearing.seconds == 0) ? 'E' : 'W';
    return bearing;
}

std::string TwoDigits(long long value)
{
    std::string text = std::to_string(value);
    if (value < 10) {
        text.insert(text.begin(), '0');
    }
    return text;
}

/// Beyond these a packed bearing reads as another angle: the library
/// counts minutes and seconds above 59 as written, and refuses more than
/// 90 degrees.
constexpr long long kMinutesInDegree = 60;
constexpr double kMostDegrees = 90;

/// Digits, with at most one point among them, and nothing else.
bool IsPlainNumber(std::string_view text)
{
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
    const auto digits = [](std::string_view part) {
        return part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return !text.empty() && text != "." && digits(whole) && digits(fraction);
}

/// The degrees, minutes and seconds of a bearing, as their digits.
struct Angle {
    std::string degrees;
    std::string minutes = "0";
    std::string seconds = "0";  ///< may hold a point and decimals
};

/// The warning for an angle that the library reads otherwise than a
/// surveyor would, or "".
std::string Doubts(const Angle& angle, std::string_view text)
{
    const auto value = [](const std::string& digits) { return std::strtod(digits.c_str(), nullptr); };
    std::string doubts;
    if (value(angle.degrees) > kMostDegrees) {
        doubts = "degrees above 90";
    } else if (value(angle.minutes) >= kMinutesInDegree) {
        doubts = "minutes of 60 or more";
    } else if (value(angle.seconds) >= kSecondsInMinute) {
        doubts = "seconds of 60 or more";
    }
    return doubts.empty() ? "" : doubts + " in " + std::string(text);
}

/// A mark after a number of a deed's bearing: which part it ends, or 0 for
/// none (the parts then follow in order). A word processor turns ' and "
/// into ’ and ”; two marks of minutes stand for one of seconds.
int MarkAt(std::string_view text, std::size_t& at)
{
    static constexpr struct {
        std::string_view mark;
        int part;
    } kMarks[] = {{"\xC2\xB0", 1},
                  {"\xC2\xBA", 1},
                  {"''", 3},
                  {"\xE2\x80\xB2\xE2\x80\xB2", 3},
                  {"\xE2\x80\x99\xE2\x80\x99", 3},
                  {"'", 2},
                  {"\xE2\x80\xB2", 2},
                  {"\xE2\x80\x99", 2},
                  {"\"", 3},
                  {"\xE2\x80\xB3", 3},
                  {"\xE2\x80\x9D", 3}};
    for (const auto& m : kMarks) {
        if (text.substr(at, m.mark.size()) == m.mark) {
            at += m.mark.size();
            return m.part;
        }
    }
    return 0;
}

bool IsBlankAt(std::string_view text, std::size_t at)
{
    return at < text.size() && (text[at] == ' ' || text[at] == '\t');
}

std::size_t SkipBlanks(std::string_view text, std::size_t at)
{
    while (IsBlankAt(text, at)) {
        ++at;
    }
    return at;
}

bool IsAt(std::string_view text, std::size_t at, std::string_view letters)
{
    return at < text.size() && IsOneOf(text[at], letters);
}

/// The packed form of an angle: degrees, a point, two digits of minutes,
/// two of seconds and the decimals of the seconds. `at` is where the
/// angle starts, for a refusal.
std::string Packed(const Angle& angle, std::size_t at)
{
    const std::size_t point = angle.seconds.find('.');
    const std::string whole_seconds = angle.seconds.substr(0, point);
    const std::string decimals = point == std::string::npos ? "" : angle.seconds.substr(point + 1);
    const auto two = [at](const std::string& digits) {
        const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size());
        const std::string significant = digits.substr(first);
        if (significant.size() > 2) {
            throw NotationError(at, "minutes or seconds of more than two digits");
        }
        return std::string(2 - significant.size(), '0') + significant;
    };
    return angle.degrees + "." + two(angle.minutes) + two(whole_seconds) + decimals;
}

/// The letter that the angle leaves free, from the entered packed
/// bearing, or `otherwise`.
char Entered(std::string_view entered, bool first, char otherwise)
{
    if (entered.size() < 2) {
        return otherwise;
    }
    const char letter = first ? entered.front() : entered.back();
    return static_cast<char>(Lower(letter) - 'a' + 'A');
}

/// The bearing of a step, its free letter the entered one's.
Bearing BearingWithLetters(Point step, std::string_view entered)
{
    Bearing bearing = BearingOf(step);
    if (bearing.seconds == kQuarterTurnSeconds) {
        bearing.meridian = Entered(entered, true, bearing.meridian);
    } else if (bearing.seconds == 0) {
        bearing.side = Entered(entered, false, bearing.side);
    }
    return bearing;
}

/// N 54°14'46" E.
std::string Written(const Bearing& b)
{
    std::string text;
    text += b.meridian;
    text += ' ';
    text += std::to_string(b.seconds / kSecondsInDegree);
    text += "\xC2\xB0";
    text += TwoDigits(b.seconds / kSecondsInMinute % kSecondsInMinute);
    text += '\'';
    text += TwoDigits(b.seconds % kSecondsInMinute);
    text += "\" ";
    text += b.side;
    return text;
}

/// n54.1446e.
std::string PackedText(const Bearing& b)
{
    std::string text;
    text += Lower(b.meridian);
    text += std::to_string(b.seconds / kSecondsInDegree);
    text += '.';
    text += TwoDigits(b.seconds / kSecondsInMinute % kSecondsInMinute);
    text += TwoDigits(b.seconds % kSecondsInMinute);
    text += Lower(b.side);
    return text;
}

/// n54.25e: `hundredths` of a degree between the letters.
std::string DecimalText(char meridian, long long hundredths, char side)
{
    std::string text(1, Lower(meridian));
    text += std::to_string(hundredths / 100) + '.' + TwoDigits(hundredths % 100);
    text += Lower(side);
    return text;
}

/// The typed angle of a packed bearing: its whole seconds (minutes and
/// seconds above 59 counted as written, as the library does), the first
/// digit of their decimals, and its letters as typed; or nothing when it is
/// not digits and a point, or of more than 99 degrees.
struct Typed {
    long long whole_seconds = 0;
    int tenths = 0;
    char meridian = 'N';
    char side = 'E';
};

std::optional<Typed> TypedAngle(std::string_view packed)
{
    if (packed.size() < 3) {
        return std::nullopt;
    }
    const std::string_view angle = Trimmed(packed.substr(1, packed.size() - 2));
    if (!IsPlainNumber(angle)) {
        return std::nullopt;
    }
    const std::size_t point = std::min(angle.find('.'), angle.size());
    const std::string_view degrees = angle.substr(0, point);
    const std::string fraction = std::string(angle.substr(std::min(point + 1, angle.size()))) + "00000";
    if (degrees.size() - std::min(degrees.find_first_not_of('0'), degrees.size()) > 2) {
        return std::nullopt;  // more than 99 degrees
    }
    const auto number = [](std::string_view digits) {
        long long value = 0;
        for (const char c : digits) {
            value = value * 10 + (c - '0');
        }
        return value;
    };
    Typed typed;
    typed.whole_seconds = number(degrees) * kSecondsInDegree + number(fraction.substr(0, 2)) * kSecondsInMinute +
                          number(fraction.substr(2, 2));
    typed.tenths = fraction[4] - '0';
    typed.meridian = Lower(packed.front()) == 'n' ? 'N' : 'S';
    typed.side = Lower(packed.back()) == 'e' ? 'E' : 'W';
    return typed;
}

/// The typed angle to the nearest second, a half second up, with its
/// letters as typed; nothing past a quarter turn.
std::optional<Bearing> TypedBearing(std::string_view packed)
{
    const std::optional<Typed> typed = TypedAngle(packed);
    if (!typed) {
        return std::nullopt;
    }
    Bearing bearing;
    bearing.seconds = typed->whole_seconds + (typed->tenths >= 5 ? 1 : 0);
    if (bearing.seconds > kQuarterTurnSeconds) {
        return std::nullopt;
    }
    bearing.meridian = typed->meridian;
    bearing.side = typed->side;
    return bearing;
}

/// The angle of a bearing that begins at `at` (after its quadrant letter
/// and blanks); `at` ends on the first byte after it and its blanks, and
/// `last` on its last byte. A single number without a mark is the packed
/// form, kept as typed in `packed`.
Angle AngleAt(std::string_view text, std::size_t& at, std::size_t& last, std::string& packed)
{
    Angle angle;
    std::string* parts[] = {&angle.degrees, &angle.minutes, &angle.seconds};
    int next = 1;  // the part that a number without a mark is
    int numbers = 0;
    bool marked_any = false;
    for (;;) {
        if (IsAt(text, at, "+-")) {
            throw NotationError(at, "a sign in a bearing");
        }
        const std::size_t start = at;
        while (at < text.size() && (IsDigit(text[at]) || text[at] == '.')) {
            ++at;
        }
        const std::string_view number = text.substr(start, at - start);
        if (number.empty()) {
            throw NotationError(at,
                                numbers == 0 ? "no angle after the bearing's north or south letter" : "not a bearing");
        }
        if (number == ".") {
            throw NotationError(start, "a point without digits in a bearing");
        }
        if (!IsPlainNumber(number)) {
            throw NotationError(start + number.find('.', number.find('.') + 1), "a second point in a number");
        }
        if (number == "0" && IsAt(text, at, "xX")) {
            throw NotationError(at, "a hexadecimal number in a bearing");
        }
        last = at - 1;
        const std::size_t mark_at = at;
        const int marked = MarkAt(text, at);
        if (marked != 0) {
            last = at - 1;
            marked_any = true;
        }
        const int part = marked == 0 ? next : marked;
        if (part < next) {
            throw NotationError(mark_at, "the degrees, minutes and seconds out of order");
        }
        const bool single = marked == 0 && numbers == 0;
        const std::size_t point = number.find('.');
        if (point != std::string_view::npos && part < 3 && !single) {
            throw NotationError(start + point, "decimals of degrees or minutes: write minutes and seconds");
        }
        *parts[part - 1] = std::string(number);
        next = part + 1;
        ++numbers;
        if (single) {
            packed = std::string(number);
        }
        const std::size_t after = SkipBlanks(text, at);
        // Apart, the parts follow in order up to the seconds; the packed
        // form, with a point, is one number.
        const bool packed_with_point = single && point != std::string_view::npos;
        if (after < text.size() && IsDigit(text[after]) && next <= 3 && !packed_with_point) {
            at = after;
            continue;
        }
        at = after;
        break;
    }
    if (numbers > 1 || marked_any) {
        packed.clear();
    }
    return angle;
}

}  // namespace

ReadBearing ReadBearingAt(std::string_view text, std::size_t from)
{
    std::size_t at = from;
    if (!IsAt(text, at, "NnSs")) {
        const bool number = at < text.size() && (IsDigit(text[at]) || text[at] == '.');
        throw NotationError(at, number ? "a bearing begins with N or S" : "not a bearing");
    }
    const char meridian = Lower(text[at]);
    at = SkipBlanks(text, at + 1);
    const std::size_t angle_at = at;
    std::size_t last = at;
    std::string packed;
    const Angle angle = AngleAt(text, at, last, packed);
    if (!IsAt(text, at, "EeWw")) {
        if (IsAt(text, at, "+-")) {
            throw NotationError(at, "a sign in a bearing");
        }
        if (at >= text.size() || IsDigit(text[at]) || text[at] == '#') {
            throw NotationError(last, "no east or west letter at the end of the bearing");
        }
        throw NotationError(at, "a character that no bearing holds");
    }
    const std::size_t side_at = at++;
    if (IsAt(text, at, "0123456789+-")) {
        throw NotationError(side_at, Lower(text[side_at]) == 'e' ? "an exponent in a bearing, or no blank after it"
                                                                 : "no blank after the bearing");
    }
    if (at < text.size() && !IsBlankAt(text, at)) {
        throw NotationError(at, "a character that no bearing holds");
    }
    ReadBearing read;
    read.end = at;
    const std::string_view bearing = text.substr(from, at - from);
    if (!packed.empty()) {
        const std::size_t point = std::min(packed.find('.'), packed.size());
        const std::string fraction = packed.substr(std::min(point + 1, packed.size())) + "0000";
        read.warning = Doubts({packed.substr(0, point), fraction.substr(0, 2), fraction.substr(2, 2)}, bearing);
    } else {
        read.warning = Doubts(angle, bearing);
        packed = Packed(angle, angle_at);
    }
    read.packed = meridian + packed + Lower(text[side_at]);
    return read;
}

std::string PackedBearing(const std::string& deed, std::string& warning)
{
    const std::string_view text = Trimmed(deed);
    ReadBearing read;
    try {
        read = ReadBearingAt(text, 0);
    } catch (const NotationError& error) {
        throw BadInput(std::string(error.what()) + ": " + deed);
    }
    if (read.end != text.size()) {
        throw BadInput("more after the bearing: " + deed);
    }
    warning = read.warning;
    return read.packed;
}

std::string DegreesMinutesSeconds(Point step, std::string_view entered)
{
    return Written(BearingWithLetters(step, entered));
}

std::string PackedOf(Point step, std::string_view entered)
{
    return PackedText(BearingWithLetters(step, entered));
}

std::string DecimalOf(Point step, std::string_view entered)
{
    // The library's hundredths of the angle, written for the step turned
    // into the first quadrant: the same for every step of that angle.
    Utf8String written;
    UnitConverter::DirectionToMeetsAndBoundsString(written, DVec3d::From(std::fabs(step.x), std::fabs(step.y), 0));
    const std::string text = written;
    const Bearing letters = BearingWithLetters(step, entered);
    return Lower(letters.meridian) + text.substr(1, text.size() - 2) + Lower(letters.side);
}

std::string EnteredDegreesMinutesSeconds(const std::string& packed, Point step)
{
    const std::optional<Bearing> typed = TypedBearing(packed);
    return typed ? Written(*typed) : DegreesMinutesSeconds(step, packed);
}

std::string EnteredPackedOf(const std::string& packed, Point step)
{
    const std::optional<Bearing> typed = TypedBearing(packed);
    return typed ? PackedText(*typed) : PackedOf(step, packed);
}

std::string EnteredDecimalOf(const std::string& packed, Point step)
{
    const std::optional<Typed> typed = TypedAngle(packed);
    if (!typed || typed->whole_seconds > kQuarterTurnSeconds) {
        return DecimalOf(step, packed);
    }
    // A hundredth of a degree is 36 seconds: the angle's whole seconds
    // decide the rounding, a half hundredth (18 seconds) and more up.
    constexpr long long kSecondsInHundredth = kSecondsInDegree / 100;
    const long long hundredths = (typed->whole_seconds + kSecondsInHundredth / 2) / kSecondsInHundredth;
    return DecimalText(typed->meridian, hundredths, typed->side);
}

}  // namespace parcel
