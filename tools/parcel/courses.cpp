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
#include "plain_text.h"

namespace parcel {
namespace {

using CorvaneM0200::Building::Shared::UnitConverter;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string At(std::uintmax_t line, const std::string& what)
{
    return "line " + std::to_string(line) + ": " + what;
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
