/*
 * Copies C text into the string type's std::string base.
 */
#include <CorvaneM02/Utf8String.h>

namespace CorvaneM0200 {

// The text must not be null; std::string needs its terminator.
Utf8String::Utf8String(const char* text) : std::string(text) {}

}  // namespace CorvaneM0200
