// Locale switching for the tests, on glibc and on the Windows C runtime:
// the comma locale's name on each, the process locale (setlocale) set for a
// scope, and one thread's own locale (uselocale on glibc;
// _configthreadlocale(_ENABLE_PER_THREAD_LOCALE) then setlocale on Windows).
#pragma once

#include <clocale>
#include <string>
#include <thread>

#include <locale.h>

namespace testing_support {

/// A locale whose decimal separator is the comma: German as glibc names it
/// (generated with localedef -i de_DE -f UTF-8 de_DE.UTF-8), and as the
/// Windows C runtime names it (its code page 1252, whose isspace also takes
/// 0xA0, the no-break space).
#if defined(_WIN32)
constexpr const char* kCommaLocale = "German_Germany.1252";
constexpr const char* kCommaLocaleMissing = "the C runtime does not know German_Germany.1252";
#else
constexpr const char* kCommaLocale = "de_DE.UTF-8";
constexpr const char* kCommaLocaleMissing = "de_DE.UTF-8 is not installed (localedef -i de_DE -f UTF-8 de_DE.UTF-8)";
#endif

/// The process's locale set to `name` for the scope; ok() is false if the
/// runtime does not know it, and the locale is then unchanged.
class ProcessLocale {
public:
    explicit ProcessLocale(const char* name) : before_(std::setlocale(LC_ALL, nullptr))
    {
        ok_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ProcessLocale() { static_cast<void>(std::setlocale(LC_ALL, before_.c_str())); }
    ProcessLocale(const ProcessLocale&) = delete;
    ProcessLocale& operator=(const ProcessLocale&) = delete;
    bool ok() const { return ok_; }

private:
    std::string before_;
    bool ok_ = false;
};

/// The calling thread's own locale set to `name` for the scope, the other
/// threads' left as they are; ok() is false where that cannot be had.
class ThreadLocale {
public:
    explicit ThreadLocale(const char* name)
    {
#if defined(_WIN32)
        // MinGW-w64's C runtime, msvcrt.dll, has no per-thread locales: its
        // _configthreadlocale refuses _ENABLE_PER_THREAD_LOCALE with -1, and
        // a setlocale would change every thread's locale.
        previous_mode_ = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
        if (previous_mode_ != -1) {
            const char* before = std::setlocale(LC_ALL, nullptr);
            before_ = before != nullptr ? before : "C";
            ok_ = std::setlocale(LC_ALL, name) != nullptr;
        }
#else
        locale_ = newlocale(LC_ALL_MASK, name, nullptr);
        if (locale_ != nullptr) {
            previous_ = uselocale(locale_);
            ok_ = true;
        }
#endif
    }
    ~ThreadLocale()
    {
#if defined(_WIN32)
        if (previous_mode_ != -1) {
            static_cast<void>(std::setlocale(LC_ALL, before_.c_str()));
            static_cast<void>(_configthreadlocale(previous_mode_));
        }
#else
        if (locale_ != nullptr) {
            uselocale(previous_);
            freelocale(locale_);
        }
#endif
    }
    ThreadLocale(const ThreadLocale&) = delete;
    ThreadLocale& operator=(const ThreadLocale&) = delete;
    bool ok() const
    {
        return ok_;
    }

private:
    bool ok_ = false;
#if defined(_WIN32)
    int previous_mode_ = -1;
    std::string before_;
#else
    locale_t locale_ = nullptr;
    locale_t previous_ = nullptr;
#endif
};

/// Empty if a thread can have `name` as its own locale; otherwise why not.
inline std::string WhyNoThreadLocale(const char* name)
{
    bool ok = false;
    std::thread probe([&] { ok = ThreadLocale(name).ok(); });
    probe.join();
    if (ok) {
        return {};
    }
#if defined(_WIN32)
    return std::string("a thread cannot have its own locale ") + name +
           ": msvcrt.dll has no per-thread locales (_configthreadlocale(_ENABLE_PER_THREAD_LOCALE) gives -1)";
#else
    return kCommaLocaleMissing;
#endif
}

}  // namespace testing_support
