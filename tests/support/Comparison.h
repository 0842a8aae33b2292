// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Comparing whole runs: a saved-inputs record that reads back to the very
// same floats, and two screens. In the header alone, so that the library of
// the test support needs no GoogleTest.
#include "calc/Inputs.h"
#include "device/Screen.h"
#include "support/ScreenText.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace vorb::test {

// fo, fx, R1, R2 and Q1 with nine significant digits, which every float
// needs to read back as itself, and CR LF.
inline std::string exactRecord(const Inputs& inputs) {
    std::string record;
    for (float v : {inputs.fo, inputs.fx, inputs.R1, inputs.R2, inputs.Q1}) {
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
        if (!record.empty()) record += ',';
        record += text;
    }
    return record + "\r\n";
}

// For EXPECT_TRUE: whether the screens are the same pixel for pixel and
// entry for entry of the palette; if not, where they first differ, with the
// text of that row on both.
inline ::testing::AssertionResult sameScreen(const Screen& actual, const Screen& expected) {
    if (actual.palette() != expected.palette())
        return ::testing::AssertionFailure() << "the palettes differ";
    for (int y = 0; y < Screen::kHeight; ++y) {
        for (int x = 0; x < Screen::kWidth; ++x) {
            if (actual.pixel(x, y) == expected.pixel(x, y)) continue;
            const int row = y / 16 + 1;
            return ::testing::AssertionFailure()
                   << "the screens differ at pixel " << x << "," << y << "; row " << row
                   << " reads\n  " << utf8FromCp437(rowText(actual, row)) << "\nfor\n  "
                   << utf8FromCp437(rowText(expected, row));
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace vorb::test
