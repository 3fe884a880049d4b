// The tables of the parcel program's report read back as rows of fields,
// shared by the tests that run the program and those that call its report
// in-process. Needs only the report's text.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

namespace parcel_test {

using Rows = std::vector<std::vector<std::string>>;

/// The rows of the report's table whose header starts with `header`, each
/// split at white space, up to the blank line after the table.
inline Rows Table(const std::string& report, const std::string& header)
{
    Rows rows;
    const std::size_t at = report.find(header);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no table \"" << header << "\" in\n" << report;
        return rows;
    }
    std::istringstream lines(report.substr(report.find('\n', at) + 1));
    for (std::string line; std::getline(lines, line) && !line.empty();) {
        std::istringstream fields(line);
        std::vector<std::string> row;
        for (std::string field; fields >> field;) {
            row.push_back(field);
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace parcel_test
