// Locale switching for the tests and the fuzz targets, on glibc and on the
// Windows C runtime, in one place: the names of the locales that they use
// on each, what each runtime lacks, and a locale set for a scope, either for
// the process (setlocale) or for the calling thread only (uselocale on
// glibc; _configthreadlocale(_ENABLE_PER_THREAD_LOCALE) then setlocale on
// Windows).
#pragma once

#include <clocale>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include <locale.h>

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
            ? std::string("the build did not make it there (tests/locales/CMakeLists.txt)")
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
/// (tests/locales/CMakeLists.txt); the Windows C runtime has only its own
/// locales.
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

/// What this C runtime can have: a thread with a locale of its own, a
/// two-byte decimal separator, the locales that the build makes for the
/// tests. glibc has all three; msvcrt.dll, the C runtime that MinGW-w64
/// links, none: it has no per-thread locales
/// (_configthreadlocale(_ENABLE_PER_THREAD_LOCALE) gives -1), no locale with
/// a two-byte separator (its Pashto_Afghanistan has the comma), and only its
/// own locales, for which the build makes none. The tests of what a runtime
/// cannot have are not made for it (a test around which
/// BUILDINGSHARED_MADE_LOCALES is tested, a case list that leaves it out).
#if defined(_WIN32)
#define BUILDINGSHARED_MADE_LOCALES 0
constexpr bool kThreadLocales = false;
constexpr bool kTwoByteSeparator = false;
#else
#define BUILDINGSHARED_MADE_LOCALES 1
constexpr bool kThreadLocales = true;
constexpr bool kTwoByteSeparator = true;
#endif
constexpr bool kMadeLocales = BUILDINGSHARED_MADE_LOCALES != 0;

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
#if !defined(_WIN32)
    /// Switches the calling thread to `loaded`, which the caller loaded and
    /// frees (LoadedLocales).
    explicit ScopedLocale(locale_t loaded)
        : scope_(LocaleScope::Thread), ok_(true), locale_(loaded), owned_(false), previous_(uselocale(loaded))
    {
    }
#endif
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
            if (owned_) {
                freelocale(locale_);
            }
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
    bool owned_ = true;  ///< made here by newlocale, so freed here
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
#if !defined(_WIN32)
    explicit ThreadLocale(locale_t loaded) : ScopedLocale(loaded) {}
#endif
};

#if !defined(_WIN32)
/// Locales loaded once and kept until it goes, for switching threads to
/// them over and over (ThreadLocale of a locale_t) without loading them
/// again each time: glibc frees a locale's data with the last locale_t that
/// uses it, and reads it again from its files for the next. Those of the
/// names that cannot be loaded are left out.
class LoadedLocales {
public:
    explicit LoadedLocales(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            const locale_t locale = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
            if (locale != static_cast<locale_t>(nullptr)) {
                loaded_.push_back(locale);
            }
        }
    }
    ~LoadedLocales()
    {
        for (const locale_t locale : loaded_) {
            freelocale(locale);
        }
    }
    LoadedLocales(const LoadedLocales&) = delete;
    LoadedLocales& operator=(const LoadedLocales&) = delete;

    /// The locales loaded, in the order of their names.
    const std::vector<locale_t>& loaded() const { return loaded_; }

private:
    std::vector<locale_t> loaded_;
};
#endif

/// True if a new thread can have `name` as its own locale.
inline bool ThreadCanHaveLocale(const char* name)
{
    bool ok = false;
    std::thread probe([&] { ok = ThreadLocale(name).ok(); });
    probe.join();
    return ok;
}

}  // namespace testing_support
