// The one error that the parcel's own figures raise.
#pragma once

#include <stdexcept>

namespace parcel {

/// Input that is not a parcel, or a parcel whose figures a double cannot
/// hold; the message names the line where there is one.
struct BadInput : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace parcel
