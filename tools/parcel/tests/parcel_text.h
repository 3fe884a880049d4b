// What the parcel program's in-process tests share: a parcel read from
// text, its report, and the message that refuses it.
#pragma once

#include <sstream>
#include <string>

#include "courses.h"
#include "report.h"
#include "traverse.h"

namespace parcel_test {

inline parcel::Parcel Read(const std::string& text)
{
    std::istringstream in(text);
    return parcel::ReadParcel(in);
}

/// The report of `text`, by default whole and with no closure standard.
inline std::string ReportOf(const std::string& text, parcel::ReportParts parts = {true, true, 0})
{
    const parcel::Parcel p = Read(text);
    std::ostringstream out;
    parcel::Report(out, p, parcel::Measure(p.courses), parts);
    return out.str();
}

/// The message of the BadInput that reading and measuring `text` throws,
/// or "".
inline std::string Refusal(const std::string& text)
{
    try {
        const parcel::Parcel p = Read(text);
        parcel::Measure(p.courses);
    } catch (const parcel::BadInput& error) {
        return error.what();
    }
    return "";
}

inline bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

}  // namespace parcel_test
