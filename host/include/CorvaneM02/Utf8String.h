// The text type of the host framework's base library, as far as
// BuildingShared uses it: a UTF-8 string that is a std::string with no data
// of its own.
#pragma once

#include <string>

namespace CorvaneM0200 {

/// A NUL-terminated UTF-8 text with value semantics. It adds no data and no
/// virtual function to std::string, so every std::string operation applies.
struct Utf8String : std::string {
    Utf8String() = default;
    /// Copies a NUL-terminated text.
    Utf8String(const char* text);  // NOLINT(google-explicit-constructor)
    /// Copies the text of a standard string.
    explicit Utf8String(const std::string& text) : std::string(text) {}
};

}  // namespace CorvaneM0200
