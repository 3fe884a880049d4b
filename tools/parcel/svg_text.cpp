// Numbers and text for the drawing.
#include "svg_text.h"

#include <algorithm>
#include <string_view>

#include "figures.h"
#include "shown_text.h"

namespace parcel {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  ///< U+FFFD, in UTF-8

/// The length of the UTF-8 sequence that `text` starts with, if it is one
/// of a code point that XML allows in character data; else 0, and in
/// `refused` the bytes to replace: the sequence of a code point that XML
/// does not allow, or the one byte that starts no sequence.
std::size_t AllowedSequence(std::string_view text, std::size_t& refused)
{
    char32_t code = 0;
    const std::size_t size = Utf8Sequence(text, code);
    refused = 1;
    if (size == 0) {
        return 0;
    }
    if (code == '\t') {
        return 1;
    }
    // No control characters (bidirectional ones included) and no
    // non-characters U+FFFE and U+FFFF.
    if (IsControl(code) || code == 0xFFFE || code == 0xFFFF) {
        refused = size;
        return 0;
    }
    return size;
}

}  // namespace

std::string Num(double value)
{
    std::string text = Show(value);
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    return text;
}

std::string XmlText(const std::string& text)
{
    std::string escaped;
    std::string_view rest = text;
    while (!rest.empty()) {
        std::size_t refused = 1;
        const std::size_t size = AllowedSequence(rest, refused);
        switch (size == 0 ? '\0' : rest[0]) {
            case '\0':
                escaped += kReplacement;
                break;
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += rest.substr(0, size);
        }
        rest.remove_prefix(size == 0 ? refused : size);
    }
    return escaped;
}

}  // namespace parcel
