#include <CorvaneM02/Utf8String.h>

#include <cstdarg>
#include <cstdio>

namespace CorvaneM0200 {

Utf8String::Utf8String(Utf8PrintfString&& source) : std::string(std::move(static_cast<std::string&>(source)))
{
    // A moved-from std::string is only "valid but unspecified"; promise empty.
    source.clear();
}

// A printf-style variadic constructor is the host framework's interface.
Utf8PrintfString::Utf8PrintfString(const char* format, ...)  // NOLINT(cert-dcl50-cpp)
{
    // Measure first, then format straight into the string's own storage.
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (length > 0) {
        resize(static_cast<size_type>(length));
        // The same format and arguments: the same length, which fits.
        static_cast<void>(std::vsnprintf(data(), static_cast<size_t>(length) + 1, format, again));
    }
    va_end(again);
}

}  // namespace CorvaneM0200
