// Text built whole in memory: a string stream that reports running out of
// memory instead of stopping short, as a plain one does without a word.
#pragma once

#include <new>
#include <sstream>
#include <string>
#include <utility>

namespace parcel {

class TextStream : public std::ostringstream {
public:
    /// A write that cannot grow the text throws (std::bad_alloc, or
    /// std::ios_base::failure), rather than setting a state nobody reads.
    TextStream() { exceptions(std::ios::badbit | std::ios::failbit); }

    /// The whole text; throws std::bad_alloc should the stream have failed.
    std::string Text()
    {
        if (fail()) {
            throw std::bad_alloc();
        }
        return std::move(*this).str();
    }
};

}  // namespace parcel
