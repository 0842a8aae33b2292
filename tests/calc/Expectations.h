// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Checks shared by the calculation tests.
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace vorb::test {

// A stored float matches a value written out in decimal when it lies within
// half a unit of the last written digit.
inline ::testing::AssertionResult readsAs(float value, const std::string& printed) {
    const auto point = printed.find('.');
    const int decimals =
        point == std::string::npos ? 0 : static_cast<int>(printed.size() - point - 1);
    const double tolerance = 0.5 * std::pow(10.0, -decimals);
    const double expected = std::strtod(printed.c_str(), nullptr);
    if (std::fabs(static_cast<double>(value) - expected) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << ::testing::PrintToString(value) << " does not read as " << printed;
}

} // namespace vorb::test
