// Reading a parcel's courses: a line is a bearing and a distance, the
// bearing in the library's packed form or as a deed writes it.
#include "courses.h"

#include <BuildingShared/UnitConverter.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>

#include "bearing_notation.h"
#include "input_text.h"
#include "plain_text.h"
#include "shown_text.h"

namespace parcel {
namespace {

using CorvaneM0200::Building::Shared::UnitConverter;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

/// A message's words (which may hold a piece of the input, as a warning's
/// bearing) and what it quotes of the input, after the first ": ",
/// shortened to kLongestWords and kLongestQuote characters, and shown.
std::string Quoted(const std::string& what)
{
    const std::size_t colon = what.find(": ");
    if (colon == std::string::npos) {
        return Shown(Excerpt(what, kLongestWords));
    }
    return Shown(Excerpt(std::string_view(what).substr(0, colon), kLongestWords)) + ": " +
           Shown(Excerpt(std::string_view(what).substr(colon + 2), kLongestQuote));
}

std::string At(std::uintmax_t line, const std::string& what)
{
    return "line " + std::to_string(line) + ": " + Quoted(what);
}

/// `column` counts characters from 1, as an editor does.
std::string At(std::uintmax_t line, std::size_t column, const std::string& what)
{
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + Quoted(what);
}

/// Where a course line ends: before a CR of a CRLF line end.
std::string_view WithoutLineEnd(std::string_view text)
{
    return !text.empty() && text.back() == '\r' ? text.substr(0, text.size() - 1) : text;
}

/// The first control character of a course line (a tab is a blank), or npos.
std::size_t FirstControl(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\t') || c == 0x7F) {
            return i;
        }
    }
    return std::string_view::npos;
}

/// The first character that no bearing holds, or npos: a bearing is a
/// quadrant letter, digits, points, blanks and marks, and a side letter.
std::size_t FirstStray(std::string_view bearing)
{
    for (std::size_t i = 0; i < bearing.size(); ++i) {
        const char c = bearing[i];
        const bool fits = i == 0 ? IsOneOf(c, "NnSs")
                          : i + 1 == bearing.size()
                              ? IsOneOf(c, "EeWw")
                              : IsDigit(c) || IsOneOf(c, " \t.'\"") || static_cast<unsigned char>(c) >= 0x80;
        if (!fits) {
            return i;
        }
    }
    return std::string_view::npos;
}

/// The first comma of a number that does not separate groups of three
/// digits before its point, or npos: 1,234.56 has none; 1.234,56, 12,34.5,
/// 1234,567 and 1,234.56,7 each have one.
std::size_t FirstStrayComma(std::string_view number)
{
    const std::size_t point = std::min(number.find('.'), number.size());
    for (std::size_t comma = number.find(','); comma != std::string_view::npos; comma = number.find(',', comma + 1)) {
        const std::size_t next = std::min(number.find(',', comma + 1), point);
        const bool first = number.find(',') == comma;
        if (comma > point || comma == 0 || (first && comma > 3) || next - comma != 4) {
            return comma;
        }
    }
    return std::string_view::npos;
}

/// The distance of a course: a number of feet with "," between thousands,
/// then ', ft, ft. or feet, or nothing. `column` is where it starts.
double ReadDistance(std::string text, std::uintmax_t line, std::size_t column)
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
    const std::size_t stray = FirstStrayComma(text);
    if (stray != std::string_view::npos) {
        throw BadInput(
            At(line, column + ColumnAt(text, stray) - 1, "a comma that does not separate thousands: " + shown));
    }
    std::string digits;
    for (const char c : text) {
        if (c != ',') {
            digits += c;
        }
    }
    double feet = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, feet);
    if (error != std::errc() || stop != end || !std::isfinite(feet) || feet < 0) {
        throw BadInput(At(line, column, "not a distance: " + shown));
    }
    if (feet == 0) {
        // A course of no length has no direction to write: a slip in the deed.
        throw BadInput(At(line, column, "a course of no length: " + shown));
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
std::pair<std::string_view, std::string_view> BearingAndDistance(std::string_view text)
{
    const auto last_word = [](std::string_view words) { return words.substr(words.find_last_of(kBlank) + 1); };
    std::string_view distance = last_word(text);
    std::string_view rest = Trimmed(text.substr(0, text.size() - distance.size()));
    if (IsUnit(distance) && !rest.empty()) {
        distance = last_word(rest);
        rest = Trimmed(rest.substr(0, rest.size() - distance.size()));
    }
    return {rest, distance};
}

/// A line of a description as Description() writes it: its course
/// without "thence " and the ";" or " to the point of beginning," after it;
/// "" for its first and last lines, which hold none; else the line.
std::string_view DescribedCourse(std::string_view text)
{
    constexpr std::string_view kThence = "thence ";
    constexpr std::string_view kEnds[] = {";", " to the point of beginning,"};
    if (text == "Beginning at the point of beginning;" || (text.substr(0, 11) == "containing " && text.back() == '.')) {
        return {};
    }
    if (text.substr(0, kThence.size()) != kThence) {
        return text;
    }
    text.remove_prefix(kThence.size());
    for (const std::string_view end : kEnds) {
        if (text.size() > end.size() && text.substr(text.size() - end.size()) == end) {
            return Trimmed(text.substr(0, text.size() - end.size()));
        }
    }
    return text;
}

Parcel ReadLines(std::istream& in)
{
    Parcel parcel;
    std::string raw;
    for (std::uintmax_t line = 1; std::getline(in, raw); ++line) {
        std::string_view text = raw;
        if (line == 1 && text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
            text.remove_prefix(kByteOrderMark.size());
        }
        text = WithoutLineEnd(text);
        if (text.find('\0') != std::string_view::npos) {
            throw BadInput(At(line, "a NUL byte in the line"));
        }
        const auto column = [&raw](std::string_view part, std::size_t at) {
            return ColumnAt(raw, static_cast<std::size_t>(part.data() - raw.data()) + at);
        };
        const bool comment = Trimmed(text).substr(0, 1) == "#";
        const std::size_t control = FirstControl(text);
        if (!comment && control != std::string_view::npos) {
            throw BadInput(At(line, column(text, control), "a control character in a course: " + std::string(text)));
        }
        text = comment ? Trimmed(text) : DescribedCourse(Trimmed(text));
        if (text.empty()) {
            continue;
        }
        if (comment) {
            if (parcel.title.empty() && parcel.courses.empty()) {
                parcel.title = Excerpt(Trimmed(text.substr(1)), kLongestTitle);
            }
            continue;
        }
        const std::pair<std::string_view, std::string_view> parts = BearingAndDistance(text);
        const std::string_view bearing_text = parts.first;
        const std::string_view distance = parts.second;
        const std::string bearing(bearing_text);
        // A bearing refused is pointed at its first stray character, if any.
        const auto at_bearing = [&](const std::string& what) {
            const std::size_t stray = FirstStray(bearing);
            return At(line, column(bearing_text, stray == std::string_view::npos ? 0 : stray), what);
        };
        if (bearing.empty() || !IsOneOf(bearing.back(), "EeWw")) {
            throw BadInput(at_bearing("expected a bearing and a distance: " + std::string(text)));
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
            throw BadInput(At(line, column(bearing_text, 0), "bearing number out of range: " + bearing));
        } catch (const BadInput& error) {
            throw BadInput(at_bearing(std::string(error.what()) + (warning.empty() ? "" : " (" + warning + ")")));
        }
        course.feet = ReadDistance(std::string(distance), line, column(distance, 0));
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
