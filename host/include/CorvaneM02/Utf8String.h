// Text types of the host framework's base library, as far as BuildingShared
// uses them: a UTF-8 string that is a std::string with no data of its own,
// and a string built from a printf-style format.
#pragma once

#include <string>
#include <utility>

namespace CorvaneM0200 {

struct Utf8PrintfString;

/// A NUL-terminated UTF-8 text with value semantics. It adds no data and no
/// virtual function to std::string, so every std::string operation applies.
struct Utf8String : std::string {
    Utf8String() = default;
    /// Copies a NUL-terminated text.
    Utf8String(const char* text) : std::string(text) {}  // NOLINT(google-explicit-constructor)
    /// Copies the text of a standard string.
    explicit Utf8String(const std::string& text) : std::string(text) {}
    /// Takes over the text of `source`, which is left empty.
    Utf8String(Utf8PrintfString&& source);  // NOLINT(google-explicit-constructor)
};

/// A text formatted by the standard printf rules (vsnprintf), in the locale
/// of the calling thread. Once built it is a plain std::string.
struct Utf8PrintfString : std::string {
    // A printf-style variadic constructor is the host framework's interface.
    explicit Utf8PrintfString(const char* format, ...)  // NOLINT(cert-dcl50-cpp)
        __attribute__((format(printf, 2, 3)));
};

}  // namespace CorvaneM0200
