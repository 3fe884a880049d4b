// The parcel's input in-process: read whole within its bounds, a failed
// read and memory that runs out never taken for the end of the courses,
// and the pieces of it that messages and titles keep.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <new>
#include <regex>
#include <sstream>
#include <streambuf>
#include <string>

#include "courses.h"
#include "drawing.h"
#include "input_text.h"
#include "traverse.h"

namespace {

/// A stream's buffer that gives `text`, then fails as a read that runs out
/// of memory does: its next read throws std::bad_alloc.
class RunsOutAfter : public std::streambuf {
public:
    explicit RunsOutAfter(std::string text) : text_(std::move(text))
    {
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }

protected:
    int_type underflow() override { throw std::bad_alloc(); }

private:
    std::string text_;
};

TEST(ParcelInput, RunningOutOfMemoryIsNeverTheEndOfTheCourses)
{
    // Four courses read, and memory runs out before the fifth: no parcel of
    // the four.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"between lines", "n0e 10\nn90e 10\ns0e 10\nn90w 10\n"},
        {"within a line", "n0e 10\nn90e 10\ns0e 10\nn90w 10\nn0e 1"},
    };
    for (const auto& c : cases) {
        RunsOutAfter buffer(c.text);
        std::istream in(&buffer);
        EXPECT_THROW(parcel::ReadParcel(in), std::bad_alloc) << c.name;
    }
}

/// The text read back from a temporary file holding `text`.
std::string ReadBack(const std::string& text)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), &std::fclose);
    if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file.get()) != text.size()) {
        throw std::runtime_error("cannot write a temporary file");
    }
    std::rewind(file.get());
    return parcel::ReadAll(file.get());
}

TEST(ParcelInput, IsReadWholeWithinItsBounds)
{
    const std::string line(parcel::kLongestLine, 'c');
    const struct {
        const char* name;
        std::string text;
        const char* message;  ///< nullptr for a text read whole
    } cases[] = {
        {"lines of the longest", line + "\n" + line + "\n" + line, nullptr},
        {"the longest line, last, with a CR", line.substr(1) + "\r\n", nullptr},
        {"a first line one byte over", line + "c\n", "line 1: longer than 4096 bytes: not a course"},
        {"a third line one byte over", "a\n\n" + line + "c", "line 3: longer than 4096 bytes: not a course"},
        {"a CRLF line one byte over", "a\r\n" + line + "\r\n", "line 2: longer than 4096 bytes: not a course"},
        // Across the blocks in which it is read (64 KiB).
        {"a line over the blocks' bound", std::string(65530, '\n') + line + "cc\n",
         "line 65531: longer than 4096 bytes: not a course"},
    };
    for (const auto& c : cases) {
        try {
            EXPECT_EQ(ReadBack(c.text), c.text) << c.name;
            EXPECT_EQ(c.message, nullptr) << c.name << ": read whole";
        } catch (const parcel::BadInput& error) {
            ASSERT_NE(c.message, nullptr) << c.name << ": " << error.what();
            EXPECT_EQ(std::string(error.what()), c.message) << c.name;
        }
    }
    std::string most;
    while (most.size() < parcel::kLongestInput) {
        most += std::string(std::min<std::size_t>(100, parcel::kLongestInput - most.size() - 1), 'c') + "\n";
    }
    ASSERT_EQ(most.size(), parcel::kLongestInput);
    EXPECT_EQ(ReadBack(most).size(), most.size());
    EXPECT_THROW(ReadBack(most + "c"), parcel::BadInput);
}

TEST(ParcelInput, ExcerptsKeepWholeCharacters)
{
    const std::string ellipsis = "\xE2\x80\xA6";
    const struct {
        const char* name;
        std::string text;
        std::size_t most;
        std::string excerpt;
    } cases[] = {
        {"short enough", "abc", 3, "abc"},
        {"one character over", "abcd", 3, "ab" + ellipsis},
        {"empty", "", 1, ""},
        {"two-byte letters", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 3, "\xC3\xA9\xC3\xA9" + ellipsis},
        {"three-byte letters that fit", "\xE2\x82\xAC\xE2\x82\xAC", 2, "\xE2\x82\xAC\xE2\x82\xAC"},
        {"bytes that are not UTF-8, one character each", "\x80\x80\x80\x80", 3, "\x80\x80" + ellipsis},
        {"a cut sequence at the end: two bytes, two characters", "ab\xE2\x82", 4, "ab\xE2\x82"},
        {"a lead byte without its rest",
         "\xE2"
         "abc",
         3,
         "\xE2"
         "a" +
             ellipsis},
        {"four-byte letters", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 2, "\xF0\x9F\x98\x80" + ellipsis},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parcel::Excerpt(c.text, c.most), c.excerpt) << c.name;
    }
}

/// The drawing's page width, as it writes it, for a parcel titled `title`.
std::string PageWidth(const std::string& title)
{
    std::istringstream in("# " + title + "\nn0e 100\nn90e 100\ns45w 141.4213562373095\n");
    const parcel::Parcel lot = parcel::ReadParcel(in);
    const std::string svg = parcel::Drawing(lot, parcel::Measure(lot.courses), "name", true);
    std::smatch width;
    return std::regex_search(svg, width, std::regex("width=\"([0-9.]+in)\"")) ? width[1].str() : "none";
}

TEST(ParcelInput, ATitleWidensThePageByItsCharactersWhateverItsBytes)
{
    // 90 characters of a title widen the page beyond its least width; each
    // byte that is not UTF-8 is drawn as one (U+FFFD).
    const auto repeated = [](const std::string& text) {
        std::string title;
        for (int i = 0; i < 90; ++i) {
            title += text;
        }
        return title;
    };
    const std::string plain = PageWidth(repeated("o"));
    ASSERT_NE(plain, "6.50in") << "the test's title does not widen the page";
    const struct {
        const char* name;
        std::string title;
    } cases[] = {
        {"continuation bytes", repeated("\x80")},
        {"lead bytes without their rest", repeated("\xE2")},
        {"two-byte letters", repeated("\xC3\xA9")},
        {"Latin-1 letters", repeated("\xE9")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PageWidth(c.title), plain) << c.name;
    }
}

}  // namespace
