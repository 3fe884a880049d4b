// Reading a parcel's courses: a line is a bearing and a distance, the
// bearing in the library's packed form or as a deed writes it. A deed's
// bearing is turned into the packed form, which the library alone reads.
#include <BuildingShared/UnitConverter.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "traverse.h"

namespace parcel {
namespace {

using CorvaneM0200::Building::Shared::UnitConverter;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kBlank = " \t\r";
/// Beyond these a packed bearing reads as another angle: the library
/// counts minutes and seconds above 59 as written, and refuses more than
/// 90 degrees.
constexpr int kMinutesInDegree = 60;
constexpr int kSecondsInMinute = 60;
constexpr double kMostDegrees = 90;

std::string At(std::uintmax_t line, const std::string& what)
{
    return "line " + std::to_string(line) + ": " + what;
}

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(kBlank);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlank) + 1 - first);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsOneOf(char c, std::string_view letters)
{
    return letters.find(c) != std::string_view::npos;
}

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

/// The distance of a course: a number of feet with "," between thousands,
/// then ', ft, ft. or feet, or nothing.
double ReadDistance(std::string text, std::uintmax_t line)
{
    const std::string shown = text;
    for (const char* unit : {"feet", "ft.", "ft", "'"}) {
        const std::size_t size = std::strlen(unit);
        if (text.size() > size) {
            std::string tail = text.substr(text.size() - size);
            for (char& c : tail) {
                c = Lower(c);
            }
            if (tail == unit) {
                text.erase(text.size() - size);
                break;
            }
        }
    }
    // Groups of three digits between the commas, up to the point.
    const std::size_t point = std::min(text.find('.'), text.size());
    std::string digits;
    for (std::size_t comma = text.find(','); comma < point; comma = text.find(',', comma + 1)) {
        const std::size_t next = std::min(text.find(',', comma + 1), point);
        if (comma == 0 || next - comma != 4) {
            throw BadInput(At(line, "not a distance: " + shown));
        }
    }
    for (const char c : text) {
        if (c != ',') {
            digits += c;
        }
    }
    double feet = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, feet);
    if (error != std::errc() || stop != end || !std::isfinite(feet) || feet < 0) {
        throw BadInput(At(line, "not a distance: " + shown));
    }
    if (feet == 0) {
        // A course of no length has no direction to write: a slip in the deed.
        throw BadInput(At(line, "a course of no length: " + shown));
    }
    return feet;
}

bool IsUnit(std::string_view word)
{
    std::string lower(word);
    for (char& c : lower) {
        c = Lower(c);
    }
    return lower == "ft" || lower == "ft." || lower == "feet" || lower == "'";
}

/// Splits a trimmed course line into its bearing and its distance: the
/// distance is the last word, or the one before a unit written apart.
std::pair<std::string, std::string> BearingAndDistance(std::string_view text)
{
    const auto last_word = [](std::string_view words) { return words.substr(words.find_last_of(kBlank) + 1); };
    std::string_view distance = last_word(text);
    std::string_view rest = Trimmed(text.substr(0, text.size() - distance.size()));
    if (IsUnit(distance) && !rest.empty()) {
        distance = last_word(rest);
        rest = Trimmed(rest.substr(0, rest.size() - distance.size()));
    }
    return {std::string(rest), std::string(distance)};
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

namespace {

Parcel ReadLines(std::istream& in)
{
    Parcel parcel;
    std::string raw;
    for (std::uintmax_t line = 1; std::getline(in, raw); ++line) {
        std::string_view text = raw;
        if (line == 1 && text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
            text.remove_prefix(kByteOrderMark.size());
        }
        if (text.find('\0') != std::string_view::npos) {
            throw BadInput(At(line, "a NUL byte in the line"));
        }
        text = Trimmed(text);
        if (text.empty()) {
            continue;
        }
        if (text[0] == '#') {
            if (parcel.title.empty() && parcel.courses.empty()) {
                parcel.title = std::string(Trimmed(text.substr(1)));
            }
            continue;
        }
        const auto [bearing, distance] = BearingAndDistance(text);
        if (bearing.empty() || !IsOneOf(bearing.back(), "EeWw")) {
            throw BadInput(At(line, "expected a bearing and a distance: " + std::string(text)));
        }
        Course course;
        course.line = line;
        std::string warning;
        try {
            course.bearing = PackedBearing(bearing, warning);
            if (UnitConverter::MeetsAndBoundsStringToDouble(course.direction, course.bearing.c_str()) ==
                UnitConverter::FailureStatus) {
                throw BadInput("not a bearing: " + bearing);
            }
        } catch (const std::out_of_range&) {
            throw BadInput(At(line, "bearing number out of range: " + bearing));
        } catch (const BadInput& error) {
            throw BadInput(At(line, std::string(error.what()) + (warning.empty() ? "" : " (" + warning + ")")));
        }
        course.feet = ReadDistance(distance, line);
        if (!warning.empty()) {
            const Point unit = {std::cos(course.direction), std::sin(course.direction)};
            parcel.warnings.push_back(
                At(line, warning + ": read as " + course.bearing + " reads, " + DegreesMinutesSeconds(unit)));
        }
        parcel.courses.push_back(course);
    }
    if (parcel.courses.size() < kMinimumCourses) {
        throw BadInput("a parcel needs at least " + std::to_string(kMinimumCourses) + " courses; found " +
                       std::to_string(parcel.courses.size()));
    }
    return parcel;
}

}  // namespace

Parcel ReadParcel(std::istream& in)
{
    // A failed read, and running out of memory, end the reading with the
    // error rather than as the end of the input.
    in.exceptions(std::ios::badbit);
    try {
        return ReadLines(in);
    } catch (const std::ios_base::failure&) {
        throw BadInput("cannot read it");
    }
}

}  // namespace parcel
