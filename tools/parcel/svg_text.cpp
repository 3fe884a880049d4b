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
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    refused = 1;
    if (lead < 0x80) {
        return (lead >= 0x20 && lead != 0x7F) || lead == '\t' ? 1 : 0;
    }
    std::size_t size = 0;
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < size) {
        return 0;
    }
    for (std::size_t i = 1; i < size; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) {
            return 0;
        }
        code = (code << 6u) | (byte(i) & 0x3Fu);
    }
    // The shortest form only, up to U+10FFFF, no surrogates, no C1 or
    // bidirectional controls and no non-characters U+FFFE and U+FFFF.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[size] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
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
