// Small pieces of text handling that reading courses and reading bearings
// share: ASCII only, so that no locale changes them.
#pragma once

#include <string_view>

namespace parcel {

/// The white space around and between the parts of a course line.
constexpr std::string_view kBlank = " \t\r";

inline std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(kBlank);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlank) + 1 - first);
}

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool IsOneOf(char c, std::string_view letters)
{
    return letters.find(c) != std::string_view::npos;
}

}  // namespace parcel
