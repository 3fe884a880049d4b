// Input text spelled out where a terminal would obey it.
#include "shown_text.h"

#include <array>

namespace parcel {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

/// The code point that `text` starts with and the bytes of its UTF-8
/// sequence; 0 bytes, and the first byte as `code`, for a sequence that is
/// not UTF-8.
std::size_t Decode(std::string_view text, char32_t& code)
{
    const std::size_t size = Utf8Sequence(text, code);
    if (size == 0) {
        // Utf8Sequence may have masked `code` before giving up: for the byte 0xC3 followed by "("
        // it leaves 0x03. Escape needs the raw byte.
        code = static_cast<unsigned char>(text[0]);
    }
    return size;
}

/// "\x1b" for a byte, "\u202e" for a code point.
std::string Escape(char32_t code, bool byte)
{
    std::string text = byte ? "\\x" : "\\u";
    // Four digits are enough, as the highest code point that IsControl accepts is U+2069.
    const int digits = byte ? 2 : 4;
    for (int i = digits - 1; i >= 0; --i) {
        text += kHexDigits[(code >> (4u * static_cast<unsigned>(i))) & 0xFu];
    }
    return text;
}

}  // namespace

std::size_t Utf8Sequence(std::string_view text, char32_t& code)
{
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    code = lead;
    if (lead < 0x80) {
        return 1;
    }
    std::size_t size = 0;
    // 0xC0 and 0xC1 are left out: they could only start an overlong form of an ASCII character.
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
        // Each further byte adds six bits: E2 80 AE goes from 0x02 to 0x80 to 0x202E.
        code = (code << 6u) | (byte(i) & 0x3Fu);
    }
    // The least code point for each size, indexed by it. E0 9F BF decodes to 0x7FF, below 0x800,
    // and is refused as overlong.
    static constexpr std::array<char32_t, 5> kLeast = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast.at(size) || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return size;
}

bool IsControl(char32_t code)
{
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || (code >= 0x202A && code <= 0x202E) ||
           (code >= 0x2066 && code <= 0x2069) || code == 0x200E || code == 0x200F || code == 0x061C;
}

std::string Shown(std::string_view text)
{
    std::string shown;
    while (!text.empty()) {
        char32_t code = 0;
        const std::size_t size = Decode(text, code);
        if (size == 0) {
            shown += Escape(code, true);
        } else if (IsControl(code)) {
            shown += Escape(code, code < 0x80);
        } else {
            shown += text.substr(0, size);
        }
        // After a bad byte only that byte is skipped, so a valid character right behind it is
        // still shown.
        text.remove_prefix(size == 0 ? 1 : size);
    }
    return shown;
}

std::size_t ColumnAt(std::string_view text, std::size_t offset)
{
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        // Continuation bytes do not count: in "é=" the "=" is at offset 2 but in column 2.
        column += (static_cast<unsigned char>(text[i]) & 0xC0u) != 0x80u ? 1 : 0;
    }
    return column;
}

}  // namespace parcel
