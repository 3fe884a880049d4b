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
#include "curve.h"
#include "input_text.h"
#include "plain_text.h"
#include "shown_text.h"

namespace parcel {
namespace {

using CorvaneM0200::Building::Shared::UnitConverter;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

/// A message, with the pieces of the input that it quotes, shortened to
/// kLongestMessage characters, and shown.
std::string Quoted(const std::string& what)
{
    return Shown(Excerpt(what, kLongestMessage));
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

/// The first comma of a number that does not separate groups of three
/// digits before its point, or npos: 1,234.56 has none; 0,500, 1.234,56,
/// 12,34.5, 1234,567 and 1,234.56,7 each have one.
std::size_t FirstStrayComma(std::string_view number)
{
    const std::size_t point = std::min(number.find('.'), number.size());
    for (std::size_t comma = number.find(','); comma != std::string_view::npos; comma = number.find(',', comma + 1)) {
        const std::size_t next = std::min(number.find(',', comma + 1), point);
        const bool first = number.find(',') == comma;
        if (comma > point || comma == 0 || (first && (comma > 3 || number[0] == '0')) || next - comma != 4) {
            return comma;
        }
    }
    return std::string_view::npos;
}

std::string LowerCase(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) {
        c = Lower(c);
    }
    return lower;
}

bool StartsWith(std::string_view text, std::size_t at, std::string_view lower_word)
{
    return at <= text.size() && LowerCase(text.substr(at, lower_word.size())) == lower_word;
}

bool IsBlankAt(std::string_view text, std::size_t at)
{
    return at < text.size() && IsOneOf(text[at], kBlank);
}

std::size_t SkipBlanks(std::string_view text, std::size_t at)
{
    while (IsBlankAt(text, at)) {
        ++at;
    }
    return at;
}

/// The end of a word that starts at `at`: a blank, a comma, "#" or the end.
bool EndsWord(std::string_view text, std::size_t at)
{
    return at >= text.size() || IsOneOf(text[at], " \t\r,#;");
}

/// The byte after a unit of feet at `at`, or `at` for none.
std::size_t UnitEnd(std::string_view text, std::size_t at)
{
    static constexpr std::string_view kMarks[] = {"'", "\xE2\x80\x99", "\xE2\x80\xB2"};
    for (const std::string_view mark : kMarks) {
        if (text.substr(at, mark.size()) == mark) {
            return at + mark.size();
        }
    }
    static constexpr std::string_view kWords[] = {"feet", "foot", "ft.", "ft"};
    for (const std::string_view word : kWords) {
        if (StartsWith(text, at, word) && (word.back() == '.' || EndsWord(text, at + word.size()))) {
            return at + word.size();
        }
    }
    return at;
}

/// The byte after "more or less" at `at` (its words apart by blanks), or `at`.
std::size_t MoreOrLessEnd(std::string_view text, std::size_t at)
{
    std::size_t end = at;
    for (const std::string_view word : {"more", "or", "less"}) {
        end = SkipBlanks(text, end);
        if (!StartsWith(text, end, word) || !EndsWord(text, end + word.size())) {
            return at;
        }
        end += word.size();
    }
    return end;
}

}  // namespace

ReadFeet ReadFeetAt(std::string_view text, std::size_t from)
{
    std::size_t at = from;
    while (at < text.size() && (IsDigit(text[at]) || IsOneOf(text[at], ".,eE+-"))) {
        ++at;
    }
    std::size_t word_end = at;
    while (!EndsWord(text, word_end)) {
        ++word_end;
    }
    const std::string word(text.substr(from, word_end - from));
    const std::string_view number = text.substr(from, at - from);
    const std::size_t stray = FirstStrayComma(number);
    if (stray != std::string_view::npos) {
        // One comma, and no point, where no thousands can be: 0,500, 1,5.
        const std::size_t comma = number.find(',');
        const bool decimal_comma = number.find('.') == std::string_view::npos && comma == number.rfind(',') &&
                                   comma > 0 && (number.size() - comma != 4 || number[0] == '0');
        throw NotationError(from + stray, std::string(decimal_comma ? "a decimal comma (a distance takes a point; a "
                                                                      "comma stands only between thousands)"
                                                                    : "a comma that does not separate thousands") +
                                              ": " + word);
    }
    std::string digits;
    for (const char c : number) {
        if (c != ',') {
            digits += c;
        }
    }
    ReadFeet read;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, read.feet);
    const std::size_t unit = UnitEnd(text, at);
    if (digits.empty() || error != std::errc() || stop != end || !std::isfinite(read.feet) || read.feet < 0 ||
        (unit == at && !EndsWord(text, at))) {
        throw NotationError(from, "not a distance: " + word);
    }
    if (read.feet == 0) {
        // A course of no length has no direction to write: a slip in the deed.
        throw NotationError(from, "a course of no length: " + word);
    }
    if (unit != at) {
        at = unit;
    } else {
        // A unit written apart, or none.
        const std::size_t next = SkipBlanks(text, at);
        at = UnitEnd(text, next) != next ? UnitEnd(text, next) : at;
    }
    // ", more or less", or " more or less".
    const std::size_t next = SkipBlanks(text, at);
    const std::size_t words = next < text.size() && text[next] == ',' ? next + 1 : at;
    const std::size_t more = MoreOrLessEnd(text, words);
    read.end = more != words ? more : at;
    return read;
}

namespace {

/// A line of a description as Description() writes it, or a deed pasted
/// in: its course without "thence " and the ";" or " to the point of
/// beginning," after it, and `described` set; else the line.
std::string_view DescribedCourse(std::string_view text, bool& described)
{
    if (!StartsWith(text, 0, "thence") || !IsBlankAt(text, 6)) {
        return text;
    }
    described = true;
    text = Trimmed(text.substr(6));
    if (!text.empty() && IsOneOf(text.back(), ";,")) {
        text = Trimmed(text.substr(0, text.size() - 1));
    }
    for (const std::string_view end : {"to the point of beginning", "to the place of beginning"}) {
        if (text.size() > end.size() && StartsWith(text, text.size() - end.size(), end)) {
            text = Trimmed(text.substr(0, text.size() - end.size()));
            if (!text.empty() && text.back() == ',') {
                text = Trimmed(text.substr(0, text.size() - 1));
            }
            break;
        }
    }
    return text;
}

/// The first byte of `text` that starts no UTF-8 sequence, or npos.
std::size_t FirstNotUtf8(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        char32_t code = 0;
        const std::size_t size = Utf8Sequence(text.substr(at), code);
        if (size == 0) {
            return at;
        }
        at += size;
    }
    return std::string_view::npos;
}

std::string Utf8Of(char32_t code)
{
    std::string text;
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6u));
        text += static_cast<char>(0x80 | (code & 0x3Fu));
    } else {
        text += static_cast<char>(0xE0 | (code >> 12u));
        text += static_cast<char>(0x80 | ((code >> 6u) & 0x3Fu));
        text += static_cast<char>(0x80 | (code & 0x3Fu));
    }
    return text;
}

/// Why a byte that is not UTF-8 is there: the character that it is in the
/// encodings that a file of a deed is likeliest to be in, when it is one.
std::string NotUtf8(unsigned char byte)
{
    // Windows-1252 from 0x80 to 0x9F (0 where it has none); from 0xA0 on
    // it is Latin-1, whose bytes are the code points U+00A0 to U+00FF.
    static constexpr char32_t kWindows1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    constexpr char kHex[] = "0123456789abcdef";
    std::string text = "not UTF-8: the byte 0x";
    text += kHex[byte >> 4u];
    text += kHex[byte & 0xFu];
    if (byte >= 0xA0) {
        text += ", " + Utf8Of(byte) + " in Latin-1 (ISO-8859-1) and Windows-1252, the likely encoding";
    } else if (byte >= 0x80 && kWindows1252[byte - 0x80] != 0) {
        text += ", " + Utf8Of(kWindows1252[byte - 0x80]) + " in Windows-1252, the likely encoding";
    }
    return text + "; save the file as UTF-8";
}

/// The spaces that a word processor writes between a number and its unit
/// or a letter (no-break, narrow no-break, thin and figure spaces), made
/// blanks of as many bytes in `size` bytes of `text` from `from`, so that
/// every byte keeps its column.
void BlankOutSpaces(std::string& text, std::size_t from, std::size_t size)
{
    static constexpr std::string_view kSpaces[] = {"\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x89", "\xE2\x80\x87"};
    for (std::size_t at = from; at < from + size; ++at) {
        for (const std::string_view space : kSpaces) {
            if (std::string_view(text).substr(at, std::min(space.size(), from + size - at)) == space) {
                text.replace(at, space.size(), space.size(), ' ');
            }
        }
    }
}

/// The course of a line's text (trimmed, not a comment), `column` giving
/// the column of a byte of it; what was read but looks wrong in `warning`.
template <typename Column>
Course ReadCourse(std::string_view text, std::uintmax_t line, const Column& column, std::string& warning)
{
    const auto refused = [&](const NotationError& error, bool quote) {
        return BadInput(At(line, column(std::min(error.at, text.size() - 1)),
                           std::string(error.what()) + (quote ? ": " + std::string(text) : "")));
    };
    Course course;
    course.line = line;
    ReadBearing bearing;
    try {
        bearing = ReadBearingAt(text, 0);
    } catch (const NotationError& error) {
        throw refused(error, true);
    }
    course.bearing = bearing.packed;
    try {
        if (UnitConverter::MeetsAndBoundsStringToDouble(course.direction, course.bearing.c_str()) ==
            UnitConverter::FailureStatus) {
            throw NotationError(0, "not a bearing");
        }
    } catch (const std::out_of_range&) {
        throw refused(NotationError(0, "bearing number out of range"), true);
    } catch (const NotationError& error) {
        throw BadInput(At(line, column(0),
                          std::string(error.what()) + ": " + std::string(text.substr(0, bearing.end)) +
                              (bearing.warning.empty() ? "" : " (" + bearing.warning + ")")));
    }
    const std::size_t distance = SkipBlanks(text, bearing.end);
    if (distance >= text.size() || text[distance] == '#') {
        throw refused(NotationError(bearing.end - 1, "no distance after the bearing"), true);
    }
    ReadFeet feet;
    try {
        feet = ReadFeetAt(text, distance);
    } catch (const NotationError& error) {
        throw refused(error, false);
    }
    course.feet = feet.feet;
    const std::size_t rest = SkipBlanks(text, feet.end);
    if (rest < text.size() && text[rest] != '#') {
        throw refused(NotationError(rest, "more after the distance"), true);
    }
    if (!bearing.warning.empty()) {
        const Point unit = {std::cos(course.direction), std::sin(course.direction)};
        warning = bearing.warning + ": read as " + course.bearing + " reads, " + DegreesMinutesSeconds(unit);
    }
    return course;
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
        if (line == 1 && (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF")) {
            throw BadInput(At(line, "the file is in UTF-16 (it begins with its byte-order mark); save it as UTF-8"));
        }
        text = WithoutLineEnd(text);
        if (text.find('\0') != std::string_view::npos) {
            throw BadInput(At(line, "a NUL byte in the line"));
        }
        const auto column = [&raw](std::string_view part, std::size_t at) {
            return ColumnAt(raw, static_cast<std::size_t>(part.data() - raw.data()) + at);
        };
        if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
            throw BadInput(At(line, 1, "a byte-order mark, which belongs only at the start of the file"));
        }
        const bool comment = Trimmed(text).substr(0, 1) == "#";
        // A comment may hold any bytes, shown escaped; a course is read as
        // UTF-8, and a file in another encoding is named for what it is.
        const std::size_t not_utf8 = comment ? std::string_view::npos : FirstNotUtf8(text);
        if (not_utf8 != std::string_view::npos) {
            throw BadInput(At(line, column(text, not_utf8), NotUtf8(static_cast<unsigned char>(text[not_utf8]))));
        }
        if (!comment) {
            BlankOutSpaces(raw, static_cast<std::size_t>(text.data() - raw.data()), text.size());
        }
        const std::size_t control = FirstControl(text);
        if (!comment && control != std::string_view::npos) {
            throw BadInput(At(line, column(text, control), "a control character in a course: " + std::string(text)));
        }
        text = comment ? Trimmed(text) : DescribedCourse(Trimmed(text), parcel.described);
        if (text.empty()) {
            continue;
        }
        if (comment) {
            if (parcel.title.empty() && parcel.courses.empty()) {
                parcel.title = Excerpt(Trimmed(text.substr(1)), kLongestTitle);
            }
            continue;
        }
        if (parcel.courses.empty() && StartsWith(text, 0, "beginning at") && IsBlankAt(text, 12)) {
            if (!parcel.beginning.empty()) {
                throw BadInput(At(line, 1, "a second point of beginning: " + std::string(text)));
            }
            std::string_view name = Trimmed(text.substr(12));
            if (!name.empty() && IsOneOf(name.back(), ";:,")) {
                name = Trimmed(name.substr(0, name.size() - 1));
            }
            parcel.beginning = std::string(name);
            continue;
        }
        if (parcel.described && StartsWith(text, 0, "containing") && IsBlankAt(text, 10)) {
            continue;  // the area that a description states
        }
        if (IsCurveLine(text)) {
            parcel.courses.push_back(ReadCurve(text, raw, line, parcel.courses, parcel.warnings));
            continue;
        }
        std::string warning;
        const Course course = ReadCourse(
            text, line, [&](std::size_t at) { return column(text, at); }, warning);
        if (!warning.empty()) {
            parcel.warnings.push_back(At(line, warning));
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
