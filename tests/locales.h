// Locale switching for the tests, on glibc and on the Windows C runtime, in
// one place: the comma locale's and the two-byte-separator locale's names on
// each, and a locale set for a scope, either for the process (setlocale) or
// for the calling thread only (uselocale on glibc;
// _configthreadlocale(_ENABLE_PER_THREAD_LOCALE) then setlocale on Windows).
#pragma once

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#if !defined(_WIN32)
#include <unistd.h>
#endif

#include <locale.h>

#include <gtest/gtest.h>

#include "support.h"

/// Leaves the running test for want of a locale: a skip with `why`, or in
/// continuous integration (CI=true), which generates every locale that the
/// tests use, a failure.
#define BUILDINGSHARED_LOCALE_MISSING(why) BUILDINGSHARED_PREREQUISITE_MISSING(why)

namespace testing_support {

/// A locale whose decimal separator is the comma: German as glibc names it
/// (made by the build with localedef, found through LOCPATH), and as the
/// Windows C runtime names it (its code page 1252, whose isspace also takes
/// 0xA0, the no-break space).
#if defined(_WIN32)
constexpr const char* kCommaLocale = "German_Germany.1252";
#else
constexpr const char* kCommaLocale = "de_DE.UTF-8";
#endif

/// Why the C runtime could not load the locale `name`: what was tried, and
/// what most likely stopped it.
inline std::string WhyLocaleMissing(const std::string& name)
{
#if defined(_WIN32)
    return "the C runtime does not know the locale " + name;
#else
    // glibc reads a locale from the folders of LOCPATH alone where it is set,
    // else from its archive (or folders) in /usr/lib/locale.
    const char* locpath = std::getenv("LOCPATH");  // NOLINT(concurrency-mt-unsafe): nothing sets it
    const std::string tried = locpath != nullptr ? std::string("in LOCPATH=") + locpath
                                                 : std::string("in /usr/lib/locale (LOCPATH is not set)");
    const std::string::size_type dot = name.find('.');
    const std::string charset = dot == std::string::npos ? "UTF-8" : name.substr(dot + 1);
    const std::string generate =
        locpath != nullptr
            ? std::string("the build did not make it there (tests/CMakeLists.txt)")
            : "it is not generated (localedef -i " + name.substr(0, dot) + " -f " + charset + " " + name + ")";
    return "locale " + name + " could not be loaded, tried " + tried + ": either " + generate +
           ", or, for a cross build under an emulator, its data are in the build machine's byte order or locale "
           "archive, which the target's C library cannot read (localedef --no-archive, with --big-endian for a "
           "big-endian target, into a folder that LOCPATH names)";
#endif
}

/// A locale whose decimal separator is two bytes, U+066B in UTF-8, on glibc
/// only. The Windows C runtime's locales are code-page locales with a
/// one-byte separator: Wine's Pashto_Afghanistan has the comma.
constexpr const char* kTwoByteSeparatorLocale = "ps_AF.UTF-8";

/// The locales that the build makes for the tests whose decimal separator
/// is a byte that strtod reads itself, found through LOCPATH
/// (tests/CMakeLists.txt); the Windows C runtime has only its own locales.
constexpr const char* kMinusSeparatorLocale = "decimal-minus.UTF-8";
constexpr const char* kPlusSeparatorLocale = "decimal-plus.UTF-8";
constexpr const char* kSpaceSeparatorLocale = "decimal-space.UTF-8";
constexpr const char* kTabSeparatorLocale = "decimal-tab.UTF-8";
constexpr const char* kLetterXSeparatorLocale = "decimal-x.UTF-8";
constexpr const char* kDigitOneSeparatorLocale = "decimal-one.UTF-8";
/// Separators that are the last digit of 1e20, 2^64 and DBL_MAX: a whole
/// number's printf text in them loses that digit.
constexpr const char* kDigitZeroSeparatorLocale = "decimal-zero.UTF-8";
constexpr const char* kDigitSixSeparatorLocale = "decimal-six.UTF-8";
constexpr const char* kDigitEightSeparatorLocale = "decimal-eight.UTF-8";

/// Why this runtime cannot have the two-byte separator, nor the test
/// locales, or nullptr where it can.
#if defined(_WIN32)
constexpr const char* kNoTwoByteSeparator =
    "the Windows C runtime has no locale with a two-byte decimal separator (its Pashto_Afghanistan has the comma)";
constexpr const char* kNoTestLocales =
    "the Windows C runtime has only its own locales, none with such a separator; the build makes none for it";
#else
constexpr const char* kNoTwoByteSeparator = nullptr;
constexpr const char* kNoTestLocales = nullptr;
#endif

/// Nine U+066B, 18 bytes: a decimal separator that localedef refuses (it
/// takes one character), written into a locale at run time.
constexpr const char* kLongSeparator = "\xd9\xab\xd9\xab\xd9\xab\xd9\xab\xd9\xab\xd9\xab\xd9\xab\xd9\xab\xd9\xab";

#if !defined(_WIN32)
/// A locale with the decimal separator kLongSeparator, made once for the
/// process in the LOCPATH folder and removed when the process ends: a copy
/// of the folder of ps_AF.UTF-8 there, whose LC_NUMERIC gets the long
/// separator in place of U+066B. The file is glibc's: a magic number, the
/// count of items, each item's offset, then the items, the decimal
/// separator (a terminated text) first; all in the machine's byte order.
/// The longer separator moves every later item by a multiple of 8 bytes
/// (padded with NULs after its terminator), so that the word-sized items
/// keep their alignment.
class LongSeparatorLocale {
public:
    LongSeparatorLocale()
    {
        const char* locpath = std::getenv("LOCPATH");  // NOLINT(concurrency-mt-unsafe): read before any thread starts
        if (locpath == nullptr || *locpath == '\0') {
            why_not_ = "LOCPATH is not set: the tests' locales are made in the build tree (tests/CMakeLists.txt)";
            return;
        }
        name_ = "nine-U066B-" + std::to_string(::getpid());
        const std::filesystem::path base = std::filesystem::path(locpath) / kTwoByteSeparatorLocale;
        folder_ = std::filesystem::path(locpath) / name_;
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
        std::filesystem::copy(base, folder_, std::filesystem::copy_options::recursive, error);
        if (error) {
            why_not_ = "cannot copy " + base.string() + " to " + folder_.string() + ": " + error.message();
            return;
        }
        why_not_ = RewriteSeparator(folder_ / "LC_NUMERIC");
    }
    ~LongSeparatorLocale()
    {
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }
    LongSeparatorLocale(const LongSeparatorLocale&) = delete;
    LongSeparatorLocale& operator=(const LongSeparatorLocale&) = delete;

    /// The locale's name, for setlocale and newlocale.
    const std::string& name() const { return name_; }
    /// Empty once the locale is made; otherwise why it is not.
    const std::string& why_not() const { return why_not_; }

private:
    static std::string RewriteSeparator(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::uint32_t count = 0;
        if (old.size() < 2 * sizeof count) {
            return file.string() + " is too short for a locale file";
        }
        std::memcpy(&count, old.data() + sizeof count, sizeof count);
        const std::size_t header = (2 + std::size_t{count}) * sizeof count;
        if (count < 2 || old.size() < header) {
            return file.string() + " does not have the layout of glibc's LC_NUMERIC";
        }
        std::vector<std::uint32_t> offsets(count);
        std::memcpy(offsets.data(), old.data() + 2 * sizeof count, count * sizeof count);
        if (offsets[0] != header || offsets[1] <= offsets[0] || offsets[1] > old.size() ||
            std::strcmp(old.data() + offsets[0], "\xd9\xab") != 0) {
            return file.string() + " does not begin with the separator U+066B where glibc's LC_NUMERIC has it";
        }
        std::string separator = kLongSeparator;
        separator.push_back('\0');
        const std::size_t old_size = offsets[1] - offsets[0];
        while ((separator.size() - old_size) % 8 != 0) {
            separator.push_back('\0');
        }
        const auto shift = static_cast<std::uint32_t>(separator.size() - old_size);
        std::vector<char> made(old.begin(), old.begin() + offsets[0]);
        made.insert(made.end(), separator.begin(), separator.end());
        made.insert(made.end(), old.begin() + offsets[1], old.end());
        for (std::size_t i = 1; i < count; ++i) {
            const std::uint32_t moved = offsets[i] + shift;
            std::memcpy(made.data() + (2 + i) * sizeof count, &moved, sizeof moved);
        }
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(made.data(), static_cast<std::streamsize>(made.size()));
        out.close();
        return out ? std::string() : "cannot write " + file.string();
    }

    std::string name_;
    std::filesystem::path folder_;
    std::string why_not_;
};

/// The process's one long-separator locale.
inline const LongSeparatorLocale& TheLongSeparatorLocale()
{
    static const LongSeparatorLocale locale;
    return locale;
}
#endif

/// How a test switches locale: for the whole process (setlocale) or for the
/// calling thread only.
enum class LocaleScope { Process, Thread };

/// Switches to the locale `name` for its lifetime, then back. ok() is false
/// where the runtime does not know the locale or, for one thread, cannot give
/// a thread a locale of its own; nothing is switched then.
class ScopedLocale {
public:
    ScopedLocale(const char* name, LocaleScope scope) : scope_(scope)
    {
#if defined(_WIN32)
        // MinGW-w64's C runtime, msvcrt.dll, has no per-thread locales: its
        // _configthreadlocale refuses _ENABLE_PER_THREAD_LOCALE with -1, and
        // a setlocale would change every thread's locale.
        if (scope_ == LocaleScope::Thread) {
            previous_mode_ = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
            if (previous_mode_ == -1) {
                return;
            }
        }
        SetForProcess(name);
#else
        if (scope_ == LocaleScope::Process) {
            SetForProcess(name);
        } else {
            locale_ = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
            ok_ = locale_ != static_cast<locale_t>(nullptr);
            if (ok_) {
                previous_ = uselocale(locale_);
            }
        }
#endif
    }
    ~ScopedLocale()
    {
#if defined(_WIN32)
        if (ok_) {
            static_cast<void>(std::setlocale(LC_ALL, before_.c_str()));
        }
        if (scope_ == LocaleScope::Thread && previous_mode_ != -1) {
            static_cast<void>(_configthreadlocale(previous_mode_));
        }
#else
        if (!ok_) {
            return;
        }
        if (scope_ == LocaleScope::Process) {
            static_cast<void>(std::setlocale(LC_ALL, before_.c_str()));
        } else {
            static_cast<void>(uselocale(previous_));
            freelocale(locale_);
        }
#endif
    }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    bool ok() const
    {
        return ok_;
    }

private:
    void SetForProcess(const char* name)
    {
        const char* before = std::setlocale(LC_ALL, nullptr);
        before_ = before != nullptr ? before : "C";
        ok_ = std::setlocale(LC_ALL, name) != nullptr;
    }

    LocaleScope scope_;
    bool ok_ = false;
    std::string before_;
#if defined(_WIN32)
    int previous_mode_ = -1;
#else
    locale_t locale_ = static_cast<locale_t>(nullptr);
    locale_t previous_ = static_cast<locale_t>(nullptr);
#endif
};

/// The process's locale set to `name` for the scope.
class ProcessLocale : public ScopedLocale {
public:
    explicit ProcessLocale(const char* name) : ScopedLocale(name, LocaleScope::Process) {}
};

/// The calling thread's own locale set to `name` for the scope, the other
/// threads' left as they are.
class ThreadLocale : public ScopedLocale {
public:
    explicit ThreadLocale(const char* name) : ScopedLocale(name, LocaleScope::Thread) {}
};

/// Why a thread of this runtime can never have a locale of its own, or
/// nullptr where it can.
#if defined(_WIN32)
constexpr const char* kNoThreadLocales =
    "msvcrt.dll has no per-thread locales (_configthreadlocale(_ENABLE_PER_THREAD_LOCALE) gives -1)";
#else
constexpr const char* kNoThreadLocales = nullptr;
#endif

/// Empty if a thread can have `name` as its own locale; otherwise why not.
inline std::string WhyNoThreadLocale(const char* name)
{
    bool ok = false;
    std::thread probe([&] { ok = ThreadLocale(name).ok(); });
    probe.join();
    if (ok) {
        return {};
    }
    if (kNoThreadLocales != nullptr) {
        return std::string("a thread cannot have its own locale ") + name + ": " + kNoThreadLocales;
    }
    return WhyLocaleMissing(name);
}

}  // namespace testing_support
