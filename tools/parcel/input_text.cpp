// Reading the input whole, in blocks.
#include "input_text.h"

#include <cerrno>
#include <cstring>

#include "bad_input.h"

namespace parcel {
namespace {

constexpr std::size_t kBlock = 1 << 16;

}  // namespace

std::string ReadAll(std::FILE* in)
{
    std::string text;
    char block[kBlock];
    for (;;) {
        errno = 0;
        const std::size_t got = std::fread(block, 1, sizeof block, in);
        text.append(block, got);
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

}  // namespace parcel
