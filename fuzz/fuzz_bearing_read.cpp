// The bearing reader on arbitrary bytes, against a small model of the form
// it accepts: white space, n or s, a number that strtod takes whole, e or w,
// white space, at most 99 bytes.
//  - A text not of that form gives the failure status with `angle` untouched.
//  - A number beyond the range of a double throws the stod range error,
//    `angle` untouched.
//  - Otherwise the status is 0 with a direction angle inside the quadrant
//    that the letters name, or the failure status with `angle` holding a decoded angle
//    that is no bearing (above 90 degrees, negative, NaN) or the number
//    being negative.
// Nothing is read past the text's terminator (the copy has no slack).
// And in the C locale, de_DE.UTF-8 and ps_AF.UTF-8 alike, the status, the
// angle to the bit, the exception and errno are the reference's, the first
// form of the reader on strtod.
#include <BuildingShared/UnitConverter.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "bearing_reference.h"
#include "fuzz_locales.h"

namespace {

using CorvaneM0200::Building::Shared::UnitConverter;

constexpr double kUntouched = -12345.5;
constexpr double kQuarterTurn = 1.5707963267948966;
constexpr double kFullTurn = 6.283185307179586;

struct Form {
    bool ok = false;
    bool out_of_range = false;
    char north_south = 0;
    char east_west = 0;
    double number = 0;
};

Form Model(const char* text)
{
    Form form;
    std::string s = text;
    if (s.size() > 99) {
        return form;
    }
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!s.empty() && space(s.front())) {
        s.erase(0, 1);
    }
    while (!s.empty() && space(s.back())) {
        s.pop_back();
    }
    if (s.size() < 3 || (s.front() != 'n' && s.front() != 's') || (s.back() != 'e' && s.back() != 'w')) {
        return form;
    }
    const std::string number = s.substr(1, s.size() - 2);
    char* stop = nullptr;
    errno = 0;
    form.number = std::strtod(number.c_str(), &stop);
    form.out_of_range = errno == ERANGE;
    form.ok = stop != number.c_str() && stop == number.c_str() + number.size();
    form.north_south = s.front();
    form.east_west = s.back();
    return form;
}

/// What one call of a reader did: status, angle bits, exception, errno.
struct Outcome {
    int status = 0;
    std::uint64_t angle = 0;
    bool threw = false;
    int error = 0;

    bool operator==(const Outcome&) const = default;
};

template <typename Reader>
Outcome Run(Reader read, const char* text)
{
    Outcome outcome;
    double angle = kUntouched;
    errno = EDOM;
    try {
        outcome.status = read(angle, text);
    } catch (const std::out_of_range& error) {
        outcome.threw = std::strcmp(error.what(), "stod argument out of range") == 0;
        outcome.status = -1;
    }
    outcome.error = errno;
    std::memcpy(&outcome.angle, &angle, sizeof angle);
    return outcome;
}

bool InQuadrant(const Form& form, double angle)
{
    const double start = (form.north_south == 'n') ? (form.east_west == 'e' ? 0 : 1) : (form.east_west == 'w' ? 2 : 3);
    return angle >= start * kQuarterTurn && angle <= (start + 1) * kQuarterTurn && angle <= kFullTurn;
}

}  // namespace

// The locales are made once, before the first input, so that they do not
// count as that input's leak.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    static_cast<void>(fuzz_support::BearingLocales());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::unique_ptr<char[]> text(new char[size + 1]);
    std::memcpy(text.get(), data, size);
    text[size] = '\0';
    fuzz_support::InEachLocale([&] {
        if (!(Run(UnitConverter::MeetsAndBoundsStringToDouble, text.get()) ==
              Run(bearing_reference::Read, text.get()))) {
            std::abort();
        }
    });
    const Form form = Model(text.get());

    double angle = kUntouched;
    int status = 0;
    try {
        status = UnitConverter::MeetsAndBoundsStringToDouble(angle, text.get());
    } catch (const std::out_of_range& error) {
        if (!form.ok || !form.out_of_range || std::strcmp(error.what(), "stod argument out of range") != 0 ||
            angle != kUntouched) {
            std::abort();
        }
        return 0;
    }
    if (form.ok && form.out_of_range) {
        std::abort();  // should have thrown
    }
    if (!form.ok) {
        if (status != UnitConverter::FailureStatus || angle != kUntouched) {
            std::abort();
        }
        return 0;
    }
    if (status == 0) {
        if (form.number < 0 || std::isnan(form.number) || !InQuadrant(form, angle)) {
            std::abort();
        }
    } else if (status == UnitConverter::FailureStatus) {
        const bool no_bearing = std::isnan(angle) || angle < 0.0 || angle > kQuarterTurn;
        if (angle == kUntouched || !(no_bearing || form.number < 0)) {
            std::abort();
        }
    } else {
        std::abort();
    }
    return 0;
}
