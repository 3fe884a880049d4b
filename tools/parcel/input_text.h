// The parcel's text, read whole from a file or from standard input: a read
// that fails is an error, never taken for the end of the input.
#pragma once

#include <cstdio>
#include <string>

namespace parcel {

/// Everything that `in` holds, up to its end; throws BadInput("cannot read
/// it: why") when a read fails, std::bad_alloc when memory runs out.
std::string ReadAll(std::FILE* in);

}  // namespace parcel
