// Reading the input whole, in blocks, within its bounds.
#include "input_text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "bad_input.h"
#include "shown_text.h"

namespace parcel {
namespace {

constexpr std::size_t kBlock = 1 << 16;
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  ///< U+2026, in UTF-8

/// The bytes of the character that `text` (not empty) starts with: its
/// UTF-8 sequence, or the one byte that starts none.
std::size_t CharacterSize(std::string_view text)
{
    char32_t code = 0;
    return std::max<std::size_t>(Utf8Sequence(text, code), 1);
}

}  // namespace

std::string ReadAll(std::FILE* in)
{
    std::string text;
    char block[kBlock];
    std::size_t line = 1;
    std::size_t line_start = 0;  ///< of the line being read, in `text`
    for (;;) {
        errno = 0;
        const std::size_t got = std::fread(block, 1, sizeof block, in);
        if (got > kLongestInput - text.size()) {
            throw BadInput("larger than 16 MiB (" + std::to_string(kLongestInput) + " bytes): not a parcel's courses");
        }
        const std::size_t from = text.size();
        text.append(block, got);
        // The lines that this block ends, and the one that it leaves open.
        for (std::size_t end = text.find('\n', from);; end = text.find('\n', line_start)) {
            const std::size_t stop = end == std::string::npos ? text.size() : end;
            if (stop - line_start > kLongestLine) {
                throw BadInput("line " + std::to_string(line) + ": longer than " + std::to_string(kLongestLine) +
                               " bytes: not a course");
            }
            if (end == std::string::npos) {
                break;
            }
            ++line;
            line_start = end + 1;
        }
        if (got < sizeof block) {
            break;
        }
    }
    if (std::ferror(in) != 0) {
        const int error = errno;
        throw BadInput(std::string("cannot read it") + (error != 0 ? ": " + std::string(std::strerror(error)) : ""));
    }
    return text;
}

std::string Excerpt(std::string_view text, std::size_t most)
{
    std::size_t characters = 0;
    std::size_t kept = 0;  ///< bytes of the first `most` - 1 characters
    for (std::size_t at = 0; at < text.size(); at += CharacterSize(text.substr(at))) {
        if (++characters == most) {
            kept = at;
        }
        if (characters > most) {
            return std::string(text.substr(0, kept)) + std::string(kEllipsis);
        }
    }
    return std::string(text);
}

}  // namespace parcel
