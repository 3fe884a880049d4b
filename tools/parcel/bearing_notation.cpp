// Bearings as text, both ways. A deed's bearing is turned into the packed
// form, which the library alone reads; a step's bearing is written to the
// second, as a deed writes it and packed.
#include "bearing_notation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <string_view>

#include "plain_text.h"

namespace parcel {
namespace {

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
    // meridian's: those take N and E.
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
/// none (the parts then follow in order).
int MarkAt(std::string_view text, std::size_t& at)
{
    static constexpr struct {
        std::string_view mark;
        int part;
    } kMarks[] = {{"\xC2\xB0", 1},     {"\xC2\xBA", 1}, {"''", 3},          {"'", 2},
                  {"\xE2\x80\xB2", 2}, {"\"", 3},       {"\xE2\x80\xB3", 3}};
    for (const auto& m : kMarks) {
        if (text.substr(at, m.mark.size()) == m.mark) {
            at += m.mark.size();
            return m.part;
        }
    }
    return 0;
}

/// The angle of a deed's bearing, "54°14'46"", "54 14 46", "54°", "9°05'25.5"".
Angle DeedAngle(std::string_view text, std::string_view bearing)
{
    Angle angle;
    std::string* parts[] = {&angle.degrees, &angle.minutes, &angle.seconds};
    int next = 1;  // the part that a number without a mark is
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = at;
        while (at < text.size() && (IsDigit(text[at]) || (text[at] == '.' && next == 3))) {
            ++at;
        }
        const std::string_view number = text.substr(start, at - start);
        const int marked = MarkAt(text, at);
        const int part = marked == 0 ? next : marked;
        if (!IsPlainNumber(number) || part < next || (part < 3 && number.find('.') != std::string_view::npos)) {
            throw BadInput("not a bearing: " + std::string(bearing));
        }
        *parts[part - 1] = std::string(number);
        next = part + 1;
        while (at < text.size() && IsOneOf(text[at], kBlank)) {
            ++at;
        }
        if (next > 3 && at < text.size()) {
            throw BadInput("not a bearing: " + std::string(bearing));
        }
    }
    if (angle.degrees.empty()) {
        throw BadInput("not a bearing: " + std::string(bearing));
    }
    return angle;
}

/// The packed form of an angle: degrees, a point, two digits of minutes,
/// two of seconds and the decimals of the seconds.
std::string Packed(const Angle& angle, std::string_view bearing)
{
    const std::size_t point = angle.seconds.find('.');
    const std::string whole_seconds = angle.seconds.substr(0, point);
    const std::string decimals = point == std::string::npos ? "" : angle.seconds.substr(point + 1);
    const auto two = [bearing](const std::string& digits) {
        const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size());
        const std::string significant = digits.substr(first);
        if (significant.size() > 2) {
            throw BadInput("minutes or seconds of more than two digits: " + std::string(bearing));
        }
        return std::string(2 - significant.size(), '0') + significant;
    };
    return angle.degrees + "." + two(angle.minutes) + two(whole_seconds) + decimals;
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

/// The digits of a packed bearing as whole seconds, a half second up; or
/// nothing when it is not digits and a point, or past a quarter turn.
std::optional<Bearing> TypedBearing(std::string_view packed)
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
    Bearing bearing;
    bearing.seconds = number(degrees) * kSecondsInDegree + number(fraction.substr(0, 2)) * kSecondsInMinute +
                      number(fraction.substr(2, 2)) + (fraction[4] >= '5' ? 1 : 0);
    if (bearing.seconds > kQuarterTurnSeconds) {
        return std::nullopt;
    }
    bearing.meridian = Lower(packed.front()) == 'n' || bearing.seconds == kQuarterTurnSeconds ? 'N' : 'S';
    bearing.side = Lower(packed.back()) == 'e' || bearing.seconds == 0 ? 'E' : 'W';
    return bearing;
}

}  // namespace

std::string PackedBearing(const std::string& deed, std::string& warning)
{
    warning.clear();
    const std::string_view text = Trimmed(deed);
    if (text.size() < 2 || !IsOneOf(text.front(), "NnSs") || !IsOneOf(text.back(), "EeWw")) {
        throw BadInput("not a bearing: " + deed);
    }
    const std::string_view middle = text.substr(1, text.size() - 2);
    const std::string_view angle_text = Trimmed(middle);
    if (angle_text.empty()) {
        throw BadInput("not a bearing: " + deed);
    }
    std::string packed;
    if (angle_text.find_first_of(" \t'\"\xC2\xE2") == std::string_view::npos) {
        // The packed form already: the library reads it as it stands.
        packed = std::string(middle);
        if (IsPlainNumber(angle_text)) {
            const std::size_t point = std::min(angle_text.find('.'), angle_text.size());
            const std::string fraction =
                std::string(angle_text.substr(std::min(point + 1, angle_text.size()))) + "0000";
            Angle angle{std::string(angle_text.substr(0, point)), fraction.substr(0, 2), fraction.substr(2, 2)};
            warning = Doubts(angle, text);
        }
    } else {
        const Angle angle = DeedAngle(angle_text, text);
        warning = Doubts(angle, text);
        packed = Packed(angle, text);
    }
    return std::string(1, Lower(text.front())) + packed + Lower(text.back());
}

std::string DegreesMinutesSeconds(Point step)
{
    return Written(BearingOf(step));
}

std::string EnteredDegreesMinutesSeconds(const std::string& packed, Point step)
{
    const std::optional<Bearing> typed = TypedBearing(packed);
    return Written(typed ? *typed : BearingOf(step));
}

std::string PackedOf(Point step)
{
    const Bearing b = BearingOf(step);
    std::string text;
    text += static_cast<char>(b.meridian - 'A' + 'a');
    text += std::to_string(b.seconds / kSecondsInDegree);
    text += '.';
    text += TwoDigits(b.seconds / kSecondsInMinute % kSecondsInMinute);
    text += TwoDigits(b.seconds % kSecondsInMinute);
    text += static_cast<char>(b.side - 'A' + 'a');
    return text;
}
}  // namespace parcel
