// Input text as the program shows it back, in messages and the report:
// what a terminal would obey is spelled out instead.
#pragma once

#include <string>
#include <string_view>

namespace parcel {

/// `text` with its control characters (C0, DEL, C1), its bidirectional
/// controls (U+202A-202E, U+2066-2069, U+200E, U+200F, U+061C) and the
/// bytes that are not UTF-8 escaped: \x1b, \u202e, \xff. The rest of the
/// text, and a backslash, are left as they are.
std::string Shown(std::string_view text);

/// The code point that `text` (not empty) starts with and the bytes of its
/// UTF-8 sequence; 0 where it starts no sequence of the shortest form, up to
/// U+10FFFF, without surrogates.
std::size_t Utf8Sequence(std::string_view text, char32_t& code);

/// True for the code points that Shown escapes, and the drawing replaces.
bool IsControl(char32_t code);

/// The number of code points before `offset` in `text`, plus one: the
/// column of the character at that byte.
std::size_t ColumnAt(std::string_view text, std::size_t offset);

}  // namespace parcel
