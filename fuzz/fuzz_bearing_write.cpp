// The bearing writer on a direction of two arbitrary doubles: the text is a
// quadrant letter, the number with two decimals (or printf's NaN) and a
// quadrant letter, at most 23 characters; and the reader takes every numeric
// text back: status 0, or the failure status exactly where the two decimals, read as
// minutes, take the bearing past 90 degrees (n89.99e is 89 degrees 99
// minutes). And in the C locale, de_DE.UTF-8 and ps_AF.UTF-8 alike, the
// text is the reference's, the first form of the writer on snprintf.
#include <BuildingShared/UnitConverter.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bearing_reference.h"
#include "fuzz_locales.h"

// The locales are made once, before the first input, so that they do not
// count as that input's leak.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    static_cast<void>(fuzz_support::BearingLocales());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using CorvaneM0200::Building::Shared::UnitConverter;
    double xy[2];
    if (size != sizeof xy) {
        return 0;
    }
    std::memcpy(xy, data, sizeof xy);
    const CorvaneM0200::DVec3d direction = CorvaneM0200::DVec3d::From(xy[0], xy[1], 0);
    fuzz_support::InEachLocale([&] {
        CorvaneM0200::Utf8String written;
        UnitConverter::DirectionToMeetsAndBoundsString(written, direction);
        if (written != bearing_reference::Write(CorvaneM0200::DVec3d::From(1, 0, 0).AngleToXY(direction))) {
            std::abort();
        }
    });
    CorvaneM0200::Utf8String out("previous content, long enough to live on the heap");
    UnitConverter::DirectionToMeetsAndBoundsString(out, CorvaneM0200::DVec3d::From(xy[0], xy[1], 0));

    const std::string text = out;
    if (text.size() < 3 || text.size() > 23 || std::strlen(out.c_str()) != text.size()) {
        std::abort();
    }
    if ((text.front() != 'n' && text.front() != 's') || (text.back() != 'e' && text.back() != 'w')) {
        std::abort();
    }
    const std::string number = text.substr(1, text.size() - 2);
    if (number == "nan" || number == "-nan") {
        return 0;
    }
    // Digits, a point, two digits; from 0.00 to 90.00.
    const std::size_t point = number.find('.');
    if (point == std::string::npos || point == 0 || number.size() != point + 3) {
        std::abort();
    }
    for (std::size_t i = 0; i < number.size(); ++i) {
        if (i != point && std::isdigit(static_cast<unsigned char>(number[i])) == 0) {
            std::abort();
        }
    }
    const int degrees = std::stoi(number.substr(0, point));
    const int decimals = std::stoi(number.substr(point + 1));
    if (degrees > 90 || (degrees == 90 && decimals != 0)) {
        std::abort();
    }

    double angle = -1;
    const int status = UnitConverter::MeetsAndBoundsStringToDouble(angle, out.c_str());
    const bool overshoots = degrees * 60 + decimals > 90 * 60;
    if (status != (overshoots ? UnitConverter::FailureStatus : 0)) {
        std::abort();
    }
    return 0;
}
