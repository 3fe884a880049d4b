// The parcel program's notation, in-process: every form of a course that a
// deed is written or pasted in, read as its packed form; the forms that no
// deed uses refused at their column; the text of a file in another
// encoding named; the UTF-8 decoder against the table of well-formed
// sequences; the seconds and hundredths of a bearing by one rule, a
// course that nothing adjusts written as entered; and the description
// read back and described again.
#include <BuildingShared/UnitConverter.h>
#include <gtest/gtest.h>

#include "support.h"

#if defined(__GLIBC__) && defined(PARCEL_TESTS_HAVE_ICONV_MODULES)
#include <iconv.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "bearing_notation.h"
#include "courses.h"
#include "drawing.h"
#include "figures.h"
#include "report.h"
#include "shown_text.h"
#include "traverse.h"

namespace {

using parcel::BadInput;
using parcel::Point;

parcel::Parcel Read(const std::string& text)
{
    std::istringstream in(text);
    return parcel::ReadParcel(in);
}

/// The message of the BadInput that reading `text` throws, or "".
std::string Refusal(const std::string& text)
{
    try {
        Read(text);
    } catch (const BadInput& error) {
        return error.what();
    }
    return "";
}

/// printf's text.
template <typename... Values>
std::string Format(const char* format, Values... values)
{
    char text[96];
    const int size = std::snprintf(text, sizeof text, format, values...);
    EXPECT_GT(size, 0) << format;
    return size > 0 ? std::string(text) : std::string();
}

std::string ReportOf(const parcel::Parcel& p)
{
    std::ostringstream out;
    parcel::Report(out, p, parcel::Measure(p.courses), {});
    return out.str();
}

std::string DescriptionOf(const std::string& text)
{
    const parcel::Parcel p = Read(text);
    return parcel::Description(p, parcel::Measure(p.courses));
}

/// The rows of the report's table whose header starts with `header`, each
/// split at blanks, up to the blank line after it.
std::vector<std::vector<std::string>> Table(const std::string& report, const std::string& header)
{
    std::vector<std::vector<std::string>> rows;
    const std::size_t at = report.find(header);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no table \"" << header << "\" in\n" << report;
        return rows;
    }
    std::istringstream lines(report.substr(report.find('\n', at) + 1));
    for (std::string line; std::getline(lines, line) && !line.empty();) {
        std::istringstream fields(line);
        std::vector<std::string> row;
        for (std::string field; fields >> field;) {
            row.push_back(field);
        }
        rows.push_back(row);
    }
    return rows;
}

/// Rows of the entered table: #, packed, N, angle, E, decimal, ...; of the
/// adjusted table: #, N, angle, E, decimal, length, ...
std::string EnteredBearing(const std::vector<std::string>& row)
{
    return row.at(2) + ' ' + row.at(3) + ' ' + row.at(4);
}

std::string AdjustedBearing(const std::vector<std::string>& row)
{
    return row.at(1) + ' ' + row.at(2) + ' ' + row.at(3);
}

/// The bearings of a description, "N 15°12'41\" E", in order.
std::vector<std::string> DescribedBearings(const std::string& description)
{
    std::vector<std::string> bearings;
    const std::regex course("thence ([NS] [0-9]+\xC2\xB0[0-9]{2}'[0-9]{2}\" [EW]) ");
    for (auto it = std::sregex_iterator(description.begin(), description.end(), course); it != std::sregex_iterator();
         ++it) {
        bearings.push_back((*it)[1].str());
    }
    return bearings;
}

// ---- The forms a deed is written and pasted in ---------------------------

TEST(ParcelNotation, ReadsEveryFormThatADeedIsPastedIn)
{
    // Each line beside the packed course that it must read as.
    const struct {
        const char* line;
        const char* packed;
    } cases[] = {
        {"N 54\xC2\xB0"
         "14'46\" E 308.06",
         "n54.1446e 308.06"},
        // As a word processor writes the marks: ’ and ”, or primes ′ ″.
        {"N 54\xC2\xB0"
         "14\xE2\x80\x99"
         "46\xE2\x80\x9D E 308.06",
         "n54.1446e 308.06"},
        {"N 54\xC2\xB0"
         "14\xE2\x80\xB2"
         "46\xE2\x80\xB3 E 308.06",
         "n54.1446e 308.06"},
        {"N 54\xC2\xBA"
         "14\xE2\x80\x99\xE2\x80\x99"
         " E 308.06",
         "n54.0014e 308.06"},
        {"N 54\xC2\xB0 14' 46\" E 308.06", "n54.1446e 308.06"},
        {"n54\xC2\xB0"
         "14'46\"e 308.06",
         "n54.1446e 308.06"},
        // The spaces inside a bearing: either side, both or neither.
        {"N 10 E 100", "n10e 100"},
        {"N10E 100", "n10e 100"},
        {"N 10E 100", "n10e 100"},
        {"N10 E 100", "n10e 100"},
        {"N\t10.3015\tE 100", "n10.3015e 100"},
        {"S 9 05 25 W 253.18", "s9.0525w 253.18"},
        // The distance's unit, attached or apart, in any case.
        {"n54.1446e 308.06FT", "n54.1446e 308.06"},
        {"n54.1446e 308.06 '", "n54.1446e 308.06"},
        {"n54.1446e 308.06'", "n54.1446e 308.06"},
        {"n54.1446e 308.06\xE2\x80\x99", "n54.1446e 308.06"},
        {"n54.1446e 308.06 \xE2\x80\xB2", "n54.1446e 308.06"},
        {"n54.1446e 308.06 ft.", "n54.1446e 308.06"},
        {"n54.1446e 308.06 Feet", "n54.1446e 308.06"},
        {"n54.1446e 1 foot", "n54.1446e 1"},
        {"n54.1446e 1,308.06 feet", "n54.1446e 1308.06"},
        // "More or less", and a comment after the course.
        {"N 54\xC2\xB0"
         "14'46\" E 308.06 feet, more or less",
         "n54.1446e 308.06"},
        {"n54.1446e 308.06 ft MORE OR LESS", "n54.1446e 308.06"},
        {"n54.1446e 308.06 # the north line", "n54.1446e 308.06"},
        {"n54.1446e 308.06 feet# the north line", "n54.1446e 308.06"},
        {"n54.1446e 308.06#", "n54.1446e 308.06"},
        // The no-break, narrow no-break and thin spaces of a word processor.
        {"N\xC2\xA0"
         "54\xC2\xB0"
         "14'46\"\xE2\x80\xAF"
         "E\xC2\xA0"
         "308.06\xE2\x80\x89"
         "feet",
         "n54.1446e 308.06"},
        // A deed's course pasted whole.
        {"thence N 54\xC2\xB0"
         "14'46\" E 308.06 feet, more or less;",
         "n54.1446e 308.06"},
        {"THENCE n54.1446e 308.06 feet, more or less, to the point of beginning,", "n54.1446e 308.06"},
    };
    const std::string rest = "s50.3139e 220.23\ns9.0525w 253.18\n";
    for (const auto& c : cases) {
        const parcel::Parcel expected = Read(std::string(c.packed) + '\n' + rest);
        parcel::Parcel read;
        try {
            read = Read(std::string("# Lot 7\n   # an indented comment\n") + c.line + '\n' + rest);
        } catch (const BadInput& error) {
            ADD_FAILURE() << c.line << ": " << error.what();
            continue;
        }
        EXPECT_EQ(read.title, "Lot 7") << c.line;
        ASSERT_EQ(read.courses.size(), 3U) << c.line;
        EXPECT_EQ(read.courses[0].bearing, expected.courses[0].bearing) << c.line;
        EXPECT_EQ(read.courses[0].direction, expected.courses[0].direction) << c.line;
        EXPECT_EQ(read.courses[0].feet, expected.courses[0].feet) << c.line;
        EXPECT_EQ(read.courses[0].line, 3U) << c.line;
        EXPECT_TRUE(read.warnings.empty()) << c.line;
    }
}

TEST(ParcelNotation, RefusesWhatNoDeedWritesAtItsColumn)
{
    // The courses of a line 2 between two good ones.
    const struct {
        std::string line;
        const char* message;
    } cases[] = {
        // What the library's strtod would read: no sign, exponent or hexadecimal.
        {"n0x2de 100", "line 2, column 3: a hexadecimal number in a bearing: n0x2de 100"},
        {"n1e1e 100", "line 2, column 3: an exponent in a bearing, or no blank after it: n1e1e 100"},
        {"N 1E+1 E 100", "line 2, column 4: an exponent in a bearing, or no blank after it: N 1E+1 E 100"},
        {"n+45e 100", "line 2, column 2: a sign in a bearing: n+45e 100"},
        {"n -45e 100", "line 2, column 3: a sign in a bearing: n -45e 100"},
        {"n45-e 100", "line 2, column 4: a sign in a bearing: n45-e 100"},
        {"ninfe 100", "line 2, column 2: no angle after the bearing's north or south letter: ninfe 100"},
        {"N E 100", "line 2, column 3: no angle after the bearing's north or south letter: N E 100"},
        {"n.e 100", "line 2, column 2: a point without digits in a bearing: n.e 100"},
        {"N 45.30.15 E 1", "line 2, column 8: a second point in a number: N 45.30.15 E 1"},
        // A decimal comma, pointed at.
        {"n10e 0,500",
         "line 2, column 7: a decimal comma (a distance takes a point; a comma stands only between "
         "thousands): 0,500"},
        {"n10e 1,5 ft",
         "line 2, column 7: a decimal comma (a distance takes a point; a comma stands only between "
         "thousands): 1,5"},
        {"n10e 12,3456",
         "line 2, column 8: a decimal comma (a distance takes a point; a comma stands only between "
         "thousands): 12,3456"},
        {"n10e 0,500.5", "line 2, column 7: a comma that does not separate thousands: 0,500.5"},
        // Each part missing or extra, by its own message.
        {"n54.1446 308.06", "line 2, column 8: no east or west letter at the end of the bearing: n54.1446 308.06"},
        {"N 54\xC2\xB0"
         "14'46\" 308.06",
         "line 2, column 11: no east or west letter at the end of the bearing: N 54\xC2\xB0"
         "14'46\" 308.06"},
        {"n54.1446e", "line 2, column 9: no distance after the bearing: n54.1446e"},
        {"n54.1446e   # no distance", "line 2, column 9: no distance after the bearing: n54.1446e   # no distance"},
        {"n54.1446e 308.06 12", "line 2, column 18: more after the distance: n54.1446e 308.06 12"},
        {"n54.1446e 308.06 feet feet", "line 2, column 23: more after the distance: n54.1446e 308.06 feet feet"},
        {"n54.1446e 308.06 ft, less", "line 2, column 20: more after the distance: n54.1446e 308.06 ft, less"},
        {"54.1446e 308.06", "line 2, column 1: a bearing begins with N or S: 54.1446e 308.06"},
        {"n54.1446e308.06", "line 2, column 9: an exponent in a bearing, or no blank after it: n54.1446e308.06"},
        {"n54.1446w308.06", "line 2, column 9: no blank after the bearing: n54.1446w308.06"},
        {"N 54.5\xC2\xB0 E 1",
         "line 2, column 5: decimals of degrees or minutes: write minutes and seconds: N 54.5\xC2\xB0 E 1"},
        {"N 54\xC2\xB0"
         "14.5' E 1",
         "line 2, column 8: decimals of degrees or minutes: write minutes and seconds: N 54\xC2\xB0"
         "14.5' E 1"},
        {"N 14' 54\xC2\xB0 E 1",
         "line 2, column 9: the degrees, minutes and seconds out of order: N 14' 54\xC2\xB0 E 1"},
        {"n10e 308.06x", "line 2, column 6: not a distance: 308.06x"},
        {"n10e 1e3e", "line 2, column 6: not a distance: 1e3e"},
        // A byte-order mark at the start of the file only.
        {"\xEF\xBB\xBFn10e 100", "line 2, column 1: a byte-order mark, which belongs only at the start of the file"},
        {"\xEF\xBB\xBF# a comment", "line 2, column 1: a byte-order mark, which belongs only at the start of the file"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Refusal("n10e 100\n" + c.line + "\ns10w 100\n"), c.message) << c.line;
    }
    // At the start of the file a byte-order mark is not text.
    EXPECT_EQ(Refusal("\xEF\xBB\xBFn10e 100\ns10w 100\nn45w 100\n"), "");
    EXPECT_EQ(Read("\xEF\xBB\xBF# Lot 7\nn10e 100\ns10w 100\nn45w 100\n").title, "Lot 7");
}

TEST(ParcelNotation, NamesTheLikelyEncodingOfAFileNotInUtf8)
{
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"N 54\xB0"
         "14'46\" E 308.06\n",
         "line 1, column 5: not UTF-8: the byte 0xb0, \xC2\xB0 in Latin-1 (ISO-8859-1) and Windows-1252, the likely "
         "encoding; save the file as UTF-8"},
        {"n10e 100\nN 54\xBA"
         "14\x92 E 1\n",
         "line 2, column 5: not UTF-8: the byte 0xba, \xC2\xBA in Latin-1 (ISO-8859-1) and Windows-1252, the likely "
         "encoding; save the file as UTF-8"},
        {"n10e 100\nN 54 14\x92 E 1\n",
         "line 2, column 8: not UTF-8: the byte 0x92, \xE2\x80\x99 in Windows-1252, the likely encoding; save the "
         "file as UTF-8"},
        {"n10e 100\nn10e 100\x81\n", "line 2, column 9: not UTF-8: the byte 0x81; save the file as UTF-8"},
        // Overlong forms and surrogates are not UTF-8 either.
        {"n10e 100\n\xC0\xAE\n",
         "line 2, column 1: not UTF-8: the byte 0xc0, \xC3\x80 in Latin-1 (ISO-8859-1) and Windows-1252, the likely "
         "encoding; save the file as UTF-8"},
        {"n10e 100\nn10e 1\xE0\x80\xAE\n",
         "line 2, column 7: not UTF-8: the byte 0xe0, \xC3\xA0 in Latin-1 (ISO-8859-1) and Windows-1252, the likely "
         "encoding; save the file as UTF-8"},
        {"n10e 100\nn10e 1\xED\xA0\x80\n",
         "line 2, column 7: not UTF-8: the byte 0xed, \xC3\xAD in Latin-1 (ISO-8859-1) and Windows-1252, the likely "
         "encoding; save the file as UTF-8"},
        {std::string("\xFF\xFEn\0\x31\0", 6),
         "line 1: the file is in UTF-16 (it begins with its byte-order mark); save it as UTF-8"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Refusal(c.text), c.message) << c.text;
    }
    // A comment may hold any bytes: they are shown escaped.
    const parcel::Parcel p = Read("# Caf\xE9 Lot\nn10e 100\ns10w 100\nn45w 100\n");
    EXPECT_EQ(p.title, "Caf\xE9 Lot");
    const std::string written = parcel::AdjustedCourses(p, parcel::Measure(p.courses));
    EXPECT_EQ(written.substr(0, written.find('\n')), "# adjusted by the compass rule: Caf\\xe9 Lot");
}

#if defined(__GLIBC__) && defined(PARCEL_TESTS_HAVE_ICONV_MODULES)
// Every byte that is not UTF-8 alone, named as the C library's iconv
// converts it from Windows-1252 (Latin-1 from 0xA0 on), or with no
// character where Windows-1252 has none.
TEST(ParcelNotation, NamesEachByteAsWindows1252HasIt)
{
    iconv_t convert = iconv_open("UTF-8", "WINDOWS-1252");
    if (reinterpret_cast<std::intptr_t>(convert) == -1) {
        BUILDINGSHARED_PREREQUISITE_MISSING("iconv converts no WINDOWS-1252 (its gconv module, Debian package libc6)");
    }
    for (unsigned byte = 0x80; byte < 0x100; ++byte) {
        char in[1] = {static_cast<char>(byte)};
        char out[8] = {};
        char* from = in;
        char* to = out;
        std::size_t left = 1;
        std::size_t room = sizeof out;
        const bool defined = iconv(convert, &from, &left, &to, &room) != static_cast<std::size_t>(-1);
        static_cast<void>(iconv(convert, nullptr, nullptr, nullptr, nullptr));
        const std::string message = Refusal("n10e 100\nn10e 1" + std::string(1, static_cast<char>(byte)) + "\n");
        const std::string hex = Format("0x%02x", byte);
        const std::string expected =
            "line 2, column 7: not UTF-8: the byte " + hex +
            (!defined       ? ""
             : byte >= 0xA0 ? ", " + std::string(out) + " in Latin-1 (ISO-8859-1) and Windows-1252, the likely encoding"
                            : ", " + std::string(out) + " in Windows-1252, the likely encoding") +
            "; save the file as UTF-8";
        EXPECT_EQ(message, expected) << hex;
    }
    iconv_close(convert);
}
#endif

// ---- The UTF-8 decoder ----------------------------------------------------

/// The well-formed UTF-8 sequences as the Unicode Standard tables them
/// (byte ranges by first byte), and the code point of one: a reference
/// that shares nothing with the decoder's masks and least values.
std::size_t WellFormed(const unsigned char* b, std::size_t size, char32_t& code)
{
    const auto in = [](unsigned char byte, unsigned low, unsigned high) { return byte >= low && byte <= high; };
    struct Row {
        unsigned first_low, first_high, second_low, second_high;
        std::size_t size;
    };
    static constexpr Row kTable[] = {
        {0x00, 0x7F, 0, 0, 1},       {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3},
        {0xE1, 0xEC, 0x80, 0xBF, 3}, {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3},
        {0xF0, 0xF0, 0x90, 0xBF, 4}, {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
    };
    for (const Row& row : kTable) {
        if (!in(b[0], row.first_low, row.first_high)) {
            continue;
        }
        if (size < row.size || (row.size > 1 && !in(b[1], row.second_low, row.second_high))) {
            return 0;
        }
        for (std::size_t i = 2; i < row.size; ++i) {
            if (!in(b[i], 0x80, 0xBF)) {
                return 0;
            }
        }
        // The bits: 7; 5+6; 4+6+6; 3+6+6+6.
        static constexpr unsigned kLeadBits[] = {0, 7, 5, 4, 3};
        code = b[0] % (1u << kLeadBits[row.size]);
        for (std::size_t i = 1; i < row.size; ++i) {
            code = code * 64 + (b[i] - 0x80u);
        }
        return row.size;
    }
    return 0;
}

TEST(ParcelShownText, DecodesExactlyTheWellFormedUtf8Sequences)
{
    // Every sequence of one to three bytes, and of four bytes every first
    // and second byte with third and fourth bytes at and beyond the edges
    // of the continuation range.
    const auto check = [](const unsigned char* bytes, std::size_t size) {
        char32_t expected = 0;
        char32_t code = 0;
        const std::size_t want = WellFormed(bytes, size, expected);
        const std::size_t got =
            parcel::Utf8Sequence(std::string_view(reinterpret_cast<const char*>(bytes), size), code);
        if (got != want || (want != 0 && code != expected)) {
            std::string hex;
            for (std::size_t i = 0; i < size; ++i) {
                hex += ' ' + std::to_string(bytes[i]);
            }
            ADD_FAILURE() << "bytes" << hex << ": " << got << " bytes, U+" << std::hex
                          << static_cast<unsigned long>(code) << "; expected " << want << " bytes, U+"
                          << static_cast<unsigned long>(expected);
            return false;
        }
        return true;
    };
    int failures = 0;
    unsigned char b[4] = {};
    for (unsigned first = 0; first < 256 && failures < 10; ++first) {
        b[0] = static_cast<unsigned char>(first);
        failures += check(b, 1) ? 0 : 1;
        for (unsigned second = 0; second < 256 && failures < 10; ++second) {
            b[1] = static_cast<unsigned char>(second);
            failures += check(b, 2) ? 0 : 1;
            for (unsigned third = 0; third < 256 && failures < 10; ++third) {
                b[2] = static_cast<unsigned char>(third);
                failures += check(b, 3) ? 0 : 1;
            }
            for (const unsigned third : {0x00u, 0x7Fu, 0x80u, 0x9Fu, 0xA0u, 0xBFu, 0xC0u, 0xFFu}) {
                b[2] = static_cast<unsigned char>(third);
                for (const unsigned fourth : {0x00u, 0x7Fu, 0x80u, 0x8Fu, 0x90u, 0xBFu, 0xC0u, 0xFFu}) {
                    b[3] = static_cast<unsigned char>(fourth);
                    failures += check(b, 4) ? 0 : 1;
                }
            }
        }
    }
}

// ---- One rule for seconds and hundredths -------------------------------

std::string Packed(bool north, int degrees, int minutes, int tenths_of_seconds, bool east)
{
    return Format("%c%d.%02d%02d%d%c", north ? 'n' : 's', degrees, minutes, tenths_of_seconds / 10,
                  tenths_of_seconds % 10, east ? 'e' : 'w');
}

TEST(ParcelNotation, ShowsACourseThatNothingAdjustsAsEntered)
{
    // The half second, typed: 41" in every table and the description.
    const std::string half = "n15.12405e 100\ns60e 100\ns15.12405w 100\nn60w 100\n";
    const parcel::Parcel p = Read(half);
    const std::string report = ReportOf(p);
    const auto entered = Table(report, "#  packed");
    const auto adjusted = Table(report, "#  bearing");
    ASSERT_EQ(entered.size(), 4U);
    ASSERT_EQ(adjusted.size(), 4U);
    const std::string north =
        "N 15\xC2\xB0"
        "12'41\" E";
    const std::string south =
        "S 15\xC2\xB0"
        "12'41\" W";
    EXPECT_EQ(EnteredBearing(entered[0]), north) << report;
    EXPECT_EQ(EnteredBearing(entered[2]), south) << report;
    EXPECT_EQ(AdjustedBearing(adjusted[0]), north) << report;
    EXPECT_EQ(AdjustedBearing(adjusted[2]), south) << report;
    const std::vector<std::string> described = DescribedBearings(DescriptionOf(half));
    EXPECT_EQ(described, (std::vector<std::string>{north,
                                                   "S 60\xC2\xB0"
                                                   "00'00\" E",
                                                   south,
                                                   "N 60\xC2\xB0"
                                                   "00'00\" W"}));
    const std::string drawing = parcel::Drawing(p, parcel::Measure(p.courses), "half", true);
    for (const char* label : {"N 15\xC2\xB0"
                              "12'41&quot; E 100.00",
                              "S 15\xC2\xB0"
                              "12'41&quot; W 100.00"}) {
        EXPECT_NE(drawing.find(label), std::string::npos) << label << " in the drawing";
    }
    EXPECT_EQ(
        parcel::AdjustedCourses(p, parcel::Measure(p.courses)),
        "# adjusted by the compass rule\nn15.1241e 100.00\ns60.0000e 100.00\ns15.1241w 100.00\nn60.0000w 100.00\n");

    // A course and its reverse, 18" being half a hundredth of a degree.
    const parcel::Parcel reverse = Read(
        "N 10\xC2\xB0"
        "00'18\" E 100\nS 10\xC2\xB0"
        "00'18\" W 100\nn45e 100\n");
    const auto rows = Table(ReportOf(reverse), "#  packed");
    EXPECT_EQ(rows.at(0).at(5), "n10.01e");
    EXPECT_EQ(rows.at(1).at(5), "s10.01w");
}

// Random polygons that close exactly: courses in order of their bearing,
// then each reversed (a centrally symmetric polygon, its reversed courses
// read from their own bearings), half of them at a tie of the seconds or
// of the hundredths. Nothing adjusts them: every output writes each as
// entered, and a course and its reverse, parallel, alike.
TEST(ParcelNotation, ExactlyClosedPolygonsComeBackAsEnteredInEveryOutput)
{
    std::mt19937 random(35);
    for (int trial = 0; trial < 200; ++trial) {
        const int half = std::uniform_int_distribution<int>(2, 6)(random);
        // Each course runs clockwise from north by less than a half turn:
        // N ... E, or S ... E; in that order the polygon is convex.
        std::vector<std::pair<double, std::string>> courses;
        for (int i = 0; i < half; ++i) {
            const int degrees = std::uniform_int_distribution<int>(0, 89)(random);
            const int minutes = std::uniform_int_distribution<int>(0, 59)(random);
            int tenths = std::uniform_int_distribution<int>(0, 599)(random);
            if (random() % 2 == 0) {
                tenths = tenths / 10 * 10 + 5;  // a half second
            } else if (random() % 2 == 0) {
                // Half a hundredth of a degree: seconds of 18 past a multiple of 36.
                const int seconds = ((18 - 24 * minutes) % 36 + 36) % 36 + (random() % 2 == 0 ? 36 : 0);
                tenths = seconds < 60 ? seconds * 10 : (seconds - 36) * 10;
            }
            const double angle = degrees + minutes / 60.0 + tenths / 36000.0;
            const bool north = angle == 0 || random() % 2 == 0;
            const std::string feet = Format(" %.2f\n", std::uniform_int_distribution<int>(100, 99999)(random) / 100.0);
            courses.emplace_back(north ? angle : 180 - angle, Packed(north, degrees, minutes, tenths, true) + feet);
        }
        std::sort(courses.begin(), courses.end());
        std::string text;
        for (const auto& c : courses) {
            text += c.second;
        }
        for (const auto& c : courses) {
            std::string reversed = c.second;
            reversed[0] = reversed[0] == 'n' ? 's' : 'n';
            const std::size_t side = reversed.find(' ') - 1;
            reversed[side] = reversed[side] == 'e' ? 'w' : 'e';
            text += reversed;
        }
        const parcel::Parcel p = Read(text);
        const parcel::Survey survey = parcel::Measure(p.courses);
        const std::string report = ReportOf(p);
        ASSERT_NE(report.find("closure     closed exactly"), std::string::npos) << text << report;
        const auto entered = Table(report, "#  packed");
        const auto adjusted = Table(report, "#  bearing");
        const std::vector<std::string> described = DescribedBearings(parcel::Description(p, survey));
        std::istringstream written(parcel::AdjustedCourses(p, survey));
        std::string line;
        std::getline(written, line);  // its title
        ASSERT_EQ(entered.size(), p.courses.size()) << text;
        ASSERT_EQ(adjusted.size(), p.courses.size()) << text;
        ASSERT_EQ(described.size(), p.courses.size()) << text;
        for (std::size_t i = 0; i < p.courses.size(); ++i) {
            const std::string name = text + "course " + std::to_string(i + 1);
            EXPECT_EQ(AdjustedBearing(adjusted[i]), EnteredBearing(entered[i])) << name;
            EXPECT_EQ(adjusted[i].at(4), entered[i].at(5)) << name << ": decimal";
            EXPECT_EQ(adjusted[i].at(5), entered[i].at(6)) << name << ": length";
            EXPECT_EQ(described[i], EnteredBearing(entered[i])) << name;
            ASSERT_TRUE(std::getline(written, line)) << name;
            EXPECT_EQ(parcel::EnteredDegreesMinutesSeconds(Read(line + "\nn1e 1\nn2e 1\n").courses[0].bearing, {}),
                      EnteredBearing(entered[i]))
                << name << ": adjusted course " << line;
            // Its reverse, half the courses on: the same angle and decimals.
            const std::size_t j = (i + p.courses.size() / 2) % p.courses.size();
            EXPECT_EQ(entered[i].at(3), entered[j].at(3)) << name << ": its reverse";
            EXPECT_EQ(entered[i].at(5).substr(1, entered[i].at(5).size() - 2),
                      entered[j].at(5).substr(1, entered[j].at(5).size() - 2))
                << name << ": its reverse";
        }
    }
}

// The library's decimal degrees of a step are the independent reference of
// the decimal column, away from the ties where the two rules differ (the
// library's the direction's, ties to even; the column's the angle's, a
// half up), and a course's reverse shows the same digits.
TEST(ParcelNotation, DecimalsAreTheLibrarysHundredthsOfTheAngle)
{
    using CorvaneM0200::DVec3d;
    using CorvaneM0200::Utf8String;
    using CorvaneM0200::Building::Shared::UnitConverter;
    std::mt19937 random(2027);
    for (int trial = 0; trial < 20000; ++trial) {
        const int degrees = std::uniform_int_distribution<int>(0, 89)(random);
        const int minutes = std::uniform_int_distribution<int>(0, 59)(random);
        const int tenths = std::uniform_int_distribution<int>(0, 599)(random);
        const double angle = degrees + minutes / 60.0 + tenths / 36000.0;
        const double off_tie = std::fabs(std::fmod(angle * 100, 1.0) - 0.5);
        if (off_tie < 1e-6 || (degrees == 0 && minutes == 0 && tenths < 18)) {
            continue;  // a tie, or a bearing that rounds to due north
        }
        const bool north = random() % 2 == 0;
        const bool east = random() % 2 == 0;
        const std::string packed = Packed(north, degrees, minutes, tenths, east);
        const parcel::Parcel p = Read(packed + " 100\nn1e 1\nn2e 1\n");
        const Point step = {std::cos(p.courses[0].direction), std::sin(p.courses[0].direction)};
        Utf8String library;
        UnitConverter::DirectionToMeetsAndBoundsString(library, DVec3d::From(step.x, step.y, 0));
        EXPECT_EQ(parcel::EnteredDecimalOf(packed, step), std::string(library)) << packed;
        EXPECT_EQ(parcel::DecimalOf(step), std::string(library)) << packed;
        const std::string reverse = parcel::DecimalOf({-step.x, -step.y});
        EXPECT_EQ(reverse.substr(1, reverse.size() - 2), std::string(library).substr(1, library.size() - 2)) << packed;
    }
}

// At the ties of the hundredths, where the direction's last bit decides,
// a computed step and its mirror in each quadrant show the same digits.
TEST(ParcelNotation, DecimalsOfAComputedStepAreTheSameInEveryQuadrant)
{
    int differ = 0;
    for (int k = 0; k < 9000; ++k) {
        const double angle = (k + 0.5) / 100 * std::numbers::pi / 180;
        const Point step = {std::sin(angle) * 1000, std::cos(angle) * 1000};
        const std::string digits = parcel::DecimalOf(step).substr(1, parcel::DecimalOf(step).size() - 2);
        for (const Point mirror : {Point{-step.x, step.y}, Point{step.x, -step.y}, Point{-step.x, -step.y}}) {
            const std::string other = parcel::DecimalOf(mirror);
            if (other.substr(1, other.size() - 2) != digits && ++differ < 10) {
                ADD_FAILURE() << (k + 0.5) / 100 << " degrees: " << parcel::DecimalOf(step) << " and " << other;
            }
        }
    }
}

TEST(ParcelNotation, CardinalCoursesKeepTheirEnteredLetters)
{
    // Closed exactly, each course as entered; then with a misclosure along
    // the meridian, which leaves the courses due north and south so.
    const struct {
        const char* courses;
        std::vector<std::string> entered;   // the packed column, the bearing and the decimals
        std::vector<std::string> adjusted;  // the adjusted table's bearing and decimals
        const char* packed;                 // the adjusted courses
    } cases[] = {
        {"N 0\xC2\xB0"
         "00'00\" W 100\nS 90\xC2\xB0"
         "00'00\" E 50\nS 0\xC2\xB0"
         "00'00\" W 100\nN 90\xC2\xB0"
         "00'00\" W 50\n",
         {"n0.0000w N 0\xC2\xB0"
          "00'00\" W n0.00w",
          "s90.0000e S 90\xC2\xB0"
          "00'00\" E s90.00e",
          "s0.0000w S 0\xC2\xB0"
          "00'00\" W s0.00w",
          "n90.0000w N 90\xC2\xB0"
          "00'00\" W n90.00w"},
         {"N 0\xC2\xB0"
          "00'00\" W n0.00w",
          "S 90\xC2\xB0"
          "00'00\" E s90.00e",
          "S 0\xC2\xB0"
          "00'00\" W s0.00w",
          "N 90\xC2\xB0"
          "00'00\" W n90.00w"},
         "n0.0000w 100.00\ns90.0000e 50.00\ns0.0000w 100.00\nn90.0000w 50.00\n"},
        {"n0e 100.02\nn90e 100\ns0w 100\nn90w 100\n",
         {"n0e N 0\xC2\xB0"
          "00'00\" E n0.00e",
          "n90e N 90\xC2\xB0"
          "00'00\" E n90.00e",
          "s0w S 0\xC2\xB0"
          "00'00\" W s0.00w",
          "n90w N 90\xC2\xB0"
          "00'00\" W n90.00w"},
         {"N 0\xC2\xB0"
          "00'00\" E n0.00e",
          "S 89\xC2\xB0"
          "59'50\" E s90.00e",
          "S 0\xC2\xB0"
          "00'00\" W s0.00w",
          "S 89\xC2\xB0"
          "59'50\" W s90.00w"},
         "n0.0000e 100.01\ns89.5950e 100.00\ns0.0000w 100.00\ns89.5950w 100.00\n"},
    };
    for (const auto& c : cases) {
        const parcel::Parcel p = Read(c.courses);
        const parcel::Survey survey = parcel::Measure(p.courses);
        const std::string report = ReportOf(p);
        const auto entered = Table(report, "#  packed");
        const auto adjusted = Table(report, "#  bearing");
        ASSERT_EQ(entered.size(), 4U) << c.courses;
        ASSERT_EQ(adjusted.size(), 4U) << c.courses;
        std::vector<std::string> bearings;
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(entered[i].at(1) + ' ' + EnteredBearing(entered[i]) + ' ' + entered[i].at(5), c.entered[i])
                << c.courses << report;
            EXPECT_EQ(AdjustedBearing(adjusted[i]) + ' ' + adjusted[i].at(4), c.adjusted[i]) << c.courses << report;
            bearings.push_back(c.adjusted[i].substr(0, c.adjusted[i].rfind(' ')));
        }
        EXPECT_EQ(DescribedBearings(parcel::Description(p, survey)), bearings) << c.courses;
        EXPECT_EQ(parcel::AdjustedCourses(p, survey), "# adjusted by the compass rule\n" + std::string(c.packed))
            << c.courses;
    }
}

// ---- The description --------------------------------------------------------

TEST(ParcelDescription, BeginsAtThePointOfBeginningThatTheFileNames)
{
    const std::string courses = "n15.12405e 100\ns60e 100\ns15.12405w 100\nn60w 100\n";
    const struct {
        std::string text;
        const char* first;
    } cases[] = {
        {courses, "Beginning at a point;"},
        {"# Lot 4\nbeginning at an iron pin at the north-east corner of Lot 4\n" + courses,
         "Beginning at an iron pin at the north-east corner of Lot 4;"},
        {"Beginning at a stone mound;\n\n" + courses, "Beginning at a stone mound;"},
        {"BEGINNING AT the old oak:\n" + courses, "Beginning at the old oak;"},
    };
    for (const auto& c : cases) {
        const std::string description = DescriptionOf(c.text);
        EXPECT_EQ(description.substr(0, description.find('\n')), c.first) << c.text;
    }
    EXPECT_EQ(Refusal("beginning at a pin\nbeginning at a stone\n" + courses),
              "line 2, column 1: a second point of beginning: beginning at a stone");
    EXPECT_EQ(Refusal(courses + "beginning at a pin\n"), "line 5, column 1: not a bearing: beginning at a pin");
}

/// A random parcel of 3 to 12 courses, and a closing course so that it
/// closes about as a survey does; some points of beginning named.
std::string RandomParcel(std::mt19937& random)
{
    std::string text = random() % 3 == 0 ? "beginning at pin " + std::to_string(random() % 100) + '\n' : "";
    const int n = std::uniform_int_distribution<int>(3, 12)(random);
    for (int i = 0; i < n; ++i) {
        // Lengths from thousandths of a foot (some written to more places
        // than the hundredth, near a power of ten) to a hundred thousand feet.
        const int kind = static_cast<int>(random() % 8);
        const double scale = kind == 0 ? 0.0001 : kind == 1 ? 0.01 : kind < 4 ? 1 : 100;
        const int figure = kind == 0 ? std::uniform_int_distribution<int>(95, 105)(random)
                                     : std::uniform_int_distribution<int>(1, 200000)(random);
        text += Format("%c%u.%02u%02u%c %.6f\n", random() % 2 ? 'n' : 's', static_cast<unsigned>(random() % 90),
                       static_cast<unsigned>(random() % 60), static_cast<unsigned>(random() % 60),
                       random() % 2 ? 'e' : 'w', scale * figure / 100.0);
    }
    const parcel::Parcel open = Read(text);
    const Point end = parcel::Measure(open.courses).entered.corners.back();
    const double extra = static_cast<double>(random() % 100) / 100.0;
    return text + parcel::PackedOf({-end.x, -end.y}) + Format(" %.2f\n", std::hypot(end.x, end.y) + extra);
}

/// The area that the courses of a description enclose, from its text alone:
/// the bearings and distances as written, in long double, walked from the
/// point of beginning, the last course taken back to it (as the report's
/// area of courses that do not close).
long double AreaOfTheWrittenCourses(const std::string& description)
{
    const std::regex course("thence ([NS]) ([0-9]+)\xC2\xB0([0-9]{2})'([0-9]{2})\" ([EW]) ([0-9,]+\\.[0-9]+) feet");
    std::vector<std::pair<long double, long double>> corners = {{0, 0}};
    for (auto it = std::sregex_iterator(description.begin(), description.end(), course); it != std::sregex_iterator();
         ++it) {
        const auto& m = *it;
        std::string feet = m[6].str();
        feet.erase(std::remove(feet.begin(), feet.end(), ','), feet.end());
        const long double angle =
            (std::stold(m[2].str()) + std::stold(m[3].str()) / 60 + std::stold(m[4].str()) / 3600) *
            std::numbers::pi_v<long double> / 180;
        corners.emplace_back(corners.back().first + std::sin(angle) * std::stold(feet) * (m[5] == "E" ? 1 : -1),
                             corners.back().second + std::cos(angle) * std::stold(feet) * (m[1] == "N" ? 1 : -1));
    }
    corners.back() = {0, 0};
    long double twice = 0;
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
        twice += corners[i].first * corners[i + 1].second - corners[i + 1].first * corners[i].second;
    }
    return std::fabs(twice) / 2;
}

// Read back and described again, a description is the same text; its area
// is that of its courses as written, computed here from its text.
TEST(ParcelDescription, DescribedAgainIsTheSameText)
{
    std::mt19937 random(9);
    for (int trial = 0; trial < 300; ++trial) {
        const std::string text = RandomParcel(random);
        const std::string description = DescriptionOf(text);
        EXPECT_EQ(DescriptionOf(description), description) << text;
        const std::smatch stated = [&description] {
            std::smatch m;
            std::regex_search(description, m, std::regex("containing ([0-9,]+\\.[0-9]{2}) square feet"));
            return m;
        }();
        ASSERT_FALSE(stated.empty()) << description;
        std::string figure = stated[1].str();
        figure.erase(std::remove(figure.begin(), figure.end(), ','), figure.end());
        const long double area = AreaOfTheWrittenCourses(description);
        EXPECT_NEAR(std::stold(figure), area, 0.005 + 1e-12 * area) << description;
    }
    // A description open by more than the rounding of its courses is
    // adjusted again, as any parcel.
    const std::string open =
        "thence n0e 100.5 feet;\nthence n90e 100 feet;\nthence s0e 100 feet;\nthence n90w 100 feet "
        "to the point of beginning,\n";
    const std::string adjusted = DescriptionOf(open);
    EXPECT_EQ(adjusted, DescriptionOf("n0e 100.5\nn90e 100\ns0e 100\nn90w 100\n"));
    EXPECT_EQ(DescribedBearings(adjusted).at(1),
              "S 89\xC2\xB0"
              "55'42\" E")
        << adjusted;
}

TEST(ParcelDescription, AdjustedCoursesHaveNoThousandsSeparators)
{
    // Lengths from an independent compass rule: 1,039.24, 923.95 and 1,180.44 ft.
    const parcel::Parcel p = Read("n0e 1234.5\nn90e 1000\ns45w 1000\n");
    const std::string written = parcel::AdjustedCourses(p, parcel::Measure(p.courses));
    EXPECT_EQ(written.find(','), std::string::npos) << written;
    EXPECT_NE(written.find(" 1039.24\n"), std::string::npos) << written;
    EXPECT_NE(written.find(" 1180.44\n"), std::string::npos) << written;
}

}  // namespace
