// Every platform's bits are x86-64's: each operation is run over the same
// inputs, made by integer arithmetic alone, and a digest of its results is
// compared with the digest that the x86-64 build gives. A processor, C
// library or compiler setting that changes one bit of one result (the x87
// unit's excess precision, a fused multiply-add, another printf) changes the
// digest. A NaN counts as one value whatever its sign and payload: only the
// sign of a NaN that the arithmetic makes is the processor's own.
#include <BuildingShared/UnitConverter.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace {

using CorvaneM0200::DVec3d;
using CorvaneM0200::Utf8String;
using CorvaneM0200::Building::Shared::UnitConverter;

constexpr int kInputs = 200000;  // per operation

/// splitmix64: the same numbers on every platform.
class Numbers {
public:
    std::uint64_t Next()
    {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15U);
        z = (z ^ (z >> 30U)) * 0xbf58476d1ce4e5b9U;
        z = (z ^ (z >> 27U)) * 0x94d049bb133111ebU;
        return z ^ (z >> 31U);
    }
    /// Any double, NaNs, infinities and subnormals among them; an exact
    /// integer scaled by a power of two; or a point on the grid of 0.05 or
    /// halfway between two of its points, scaled by one of the factors.
    double Value()
    {
        const std::uint64_t u = Next();
        switch (u % 4U) {
            case 0: {
                double d = 0;
                std::memcpy(&d, &u, sizeof d);
                return d;
            }
            case 1:
            case 2: {
                const auto mantissa = static_cast<std::int64_t>(Next() >> 11U) - (std::int64_t{1} << 52U);
                return std::ldexp(static_cast<double>(mantissa), -static_cast<int>((u >> 8U) % 64U));
            }
            default: {
                const auto step = static_cast<double>(static_cast<std::int64_t>(Next() % 4000001U) - 2000000);
                const double grid = (step + static_cast<double>((u >> 8U) % 2U) * 0.5) / 20.0;
                constexpr double kFactors[] = {1.0, 3.28084, 10.7639111056, 35.31466672148859, 0.3048, 0.09290304};
                return grid / kFactors[(u >> 16U) % 6U];
            }
        }
    }

private:
    std::uint64_t state_ = 0x5eed;
};

/// FNV-1a over the bytes of the results, in an order that is the same on
/// every platform.
class Digest {
public:
    void Add(std::uint64_t bits)
    {
        for (int i = 0; i < 8; ++i) {
            AddByte(static_cast<unsigned char>(bits >> (8U * static_cast<unsigned>(i))));
        }
    }
    void Add(double value)
    {
        std::uint64_t bits = 0x7ff8000000000000U;
        if (!std::isnan(value)) {
            std::memcpy(&bits, &value, sizeof bits);
        }
        Add(bits);
    }
    void Add(const std::string& text)
    {
        for (const char c : text) {
            AddByte(static_cast<unsigned char>(c));
        }
        AddByte(0);
    }
    std::uint64_t value() const { return hash_; }

private:
    void AddByte(unsigned char byte) { hash_ = (hash_ ^ byte) * 0x100000001b3U; }
    std::uint64_t hash_ = 0xcbf29ce484222325U;
};

std::string Hex(std::uint64_t value)
{
    char text[19];
    static_cast<void>(std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(value)));
    return text;
}

/// A bearing text of nearly every form that the reader meets: quadrant
/// letters right and wrong, the number as packed degrees or any double in
/// its shortest form, white space around it.
std::string BearingText(Numbers& numbers)
{
    const std::uint64_t u = numbers.Next();
    static constexpr const char* kFirst[] = {"n", "s", "n", "s", "N", "e", ""};
    static constexpr const char* kLast[] = {"e", "w", "e", "w", "W", "n", ""};
    static constexpr const char* kSpace[] = {"", "", "", " ", "\t", "\n "};
    std::string text = kSpace[u % 6U];
    text += kFirst[(u >> 3U) % 7U];
    char number[64];
    char* end = number;
    if ((u >> 6U) % 2U == 0) {
        // Degrees, minutes and seconds, with decimals of seconds.
        const std::uint64_t v = numbers.Next();
        const int length = std::snprintf(number, sizeof number, "%u.%08u", static_cast<unsigned>(v % 400U),
                                         static_cast<unsigned>((v >> 9U) % 100000000U));
        end = number + length;
    } else {
        end = std::to_chars(number, number + sizeof number, numbers.Value()).ptr;
    }
    text.append(number, end);
    text += kLast[(u >> 9U) % 7U];
    text += kSpace[(u >> 12U) % 6U];
    return text;
}

struct Conversion {
    const char* name;
    double (*operation)(double);
    std::uint64_t x86_64_digest;
};

#define CONVERSION(name) #name, &UnitConverter::name

// The digests that the x86-64 build gives. The six metric operations are
// the one rounding onto the grid, and give one digest.
const Conversion kConversions[] = {
    {CONVERSION(ToFeet), 0xbd3ce009a187b055U},         {CONVERSION(ToSquareFeet), 0x766c9709966d5547U},
    {CONVERSION(ToCubicFeet), 0x18ab426c7e9b8d6bU},    {CONVERSION(FromFeet), 0x98db99b0738ccc90U},
    {CONVERSION(FromSquareFeet), 0x22751a20a406eab7U}, {CONVERSION(FromCubicFeet), 0x56db77fca6ceed54U},
    {CONVERSION(ToMeters), 0x1af46b038b14b159U},       {CONVERSION(FromMeters), 0x1af46b038b14b159U},
    {CONVERSION(ToSquareMeters), 0x1af46b038b14b159U}, {CONVERSION(FromSquareMeters), 0x1af46b038b14b159U},
    {CONVERSION(ToCubicMeters), 0x1af46b038b14b159U},  {CONVERSION(FromCubicMeters), 0x1af46b038b14b159U},
};
constexpr std::uint64_t kDisplayDigest = 0x9a602d8af550872aU;
constexpr std::uint64_t kWriterDigest = 0x6f04b85056bf3220U;
constexpr std::uint64_t kReaderDigest = 0x79cbee4004004c06U;

TEST(PlatformBits, ConversionsGiveX86_64sBits)
{
    for (const Conversion& c : kConversions) {
        Numbers numbers;
        Digest digest;
        for (int i = 0; i < kInputs; ++i) {
            digest.Add(c.operation(numbers.Value()));
        }
        EXPECT_EQ(Hex(digest.value()), Hex(c.x86_64_digest)) << c.name << " over " << kInputs << " inputs";
    }
}

TEST(PlatformBits, DisplayGivesX86_64sTexts)
{
    Numbers numbers;
    Digest digest;
    for (int i = 0; i < kInputs; ++i) {
        const double value = numbers.Value();
        try {
            digest.Add(std::string(UnitConverter::PrepareNumberForDisplay(value)));
        } catch (const std::out_of_range& e) {
            digest.Add(std::string(e.what()));
        }
    }
    EXPECT_EQ(Hex(digest.value()), Hex(kDisplayDigest)) << "PrepareNumberForDisplay over " << kInputs << " inputs";
}

TEST(PlatformBits, WriterGivesX86_64sTexts)
{
    Numbers numbers;
    Digest digest;
    for (int i = 0; i < kInputs; ++i) {
        const double x = numbers.Value();
        const double y = numbers.Value();
        Utf8String out;
        UnitConverter::DirectionToMeetsAndBoundsString(out, DVec3d::From(x, y, 0));
        digest.Add(std::string(out));
    }
    EXPECT_EQ(Hex(digest.value()), Hex(kWriterDigest))
        << "DirectionToMeetsAndBoundsString over " << kInputs << " directions";
}

TEST(PlatformBits, ReaderGivesX86_64sAngles)
{
    Numbers numbers;
    Digest digest;
    for (int i = 0; i < kInputs; ++i) {
        const std::string text = BearingText(numbers);
        double angle = 777.25;
        try {
            const int status = UnitConverter::MeetsAndBoundsStringToDouble(angle, text.c_str());
            digest.Add(static_cast<std::uint64_t>(status));
        } catch (const std::out_of_range& e) {
            digest.Add(std::string(e.what()));
        }
        digest.Add(angle);
    }
    EXPECT_EQ(Hex(digest.value()), Hex(kReaderDigest)) << "MeetsAndBoundsStringToDouble over " << kInputs << " texts";
}

}  // namespace
