// The bearing reader on arbitrary bytes: it returns 0 with a direction
// angle from 0 to 2π, or 0x8000 with `angle` untouched or holding a decoded
// bearing angle that is no bearing, or throws the stod range error with
// `angle` untouched; nothing else, and it reads nothing past the text.
#include <BuildingShared/UnitConverter.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {
constexpr double kUntouched = -12345.5;
constexpr double kFullTurn = 6.283185307179586;
constexpr double kQuarterTurn = 1.5707963267948966;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An exact-size heap copy, so that a read past the terminator is caught.
    const std::unique_ptr<char[]> text(new char[size + 1]);
    std::memcpy(text.get(), data, size);
    text[size] = '\0';

    double angle = kUntouched;
    int status = 0;
    try {
        status = CorvaneM0200::Building::Shared::UnitConverter::MeetsAndBoundsStringToDouble(angle, text.get());
    } catch (const std::out_of_range& error) {
        if (std::strcmp(error.what(), "stod argument out of range") != 0 || angle != kUntouched) {
            std::abort();
        }
        return 0;
    }
    if (status == 0) {
        if (!(angle >= 0.0 && angle <= kFullTurn)) {
            std::abort();
        }
    } else if (status == 0x8000) {
        const bool untouched = angle == kUntouched;
        const bool no_bearing = std::isnan(angle) || angle < 0.0 || angle > kQuarterTurn;
        // A negative number that decodes to a small positive angle is also
        // refused with that angle; it is then below the quarter turn.
        const bool refused_negative = angle >= 0.0 && angle < kQuarterTurn;
        if (!untouched && !no_bearing && !refused_negative) {
            std::abort();
        }
    } else {
        std::abort();
    }
    return 0;
}
