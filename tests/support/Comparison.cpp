// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "support/Comparison.h"

#include "support/ScreenText.h"

#include <cstdio>

namespace vorb::test {

// Writes inputs as one comma-separated line and compares two screens, palette first and then
// pixels from the top left, stopping at the first difference.
std::string exactRecord(const Inputs& inputs) {
    std::string record;
    for (float v : {inputs.fo, inputs.fx, inputs.R1, inputs.R2, inputs.Q1}) {
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
        if (!record.empty()) record += ',';
        record += text;
    }
    return record + "\r\n";
}

::testing::AssertionResult sameScreen(const Screen& actual, const Screen& expected) {
    // Equal pixels are only equal colours if the palettes agree, so this comes first.
    if (actual.palette() != expected.palette())
        return ::testing::AssertionFailure() << "the palettes differ";
    for (int y = 0; y < Screen::kHeight; ++y) {
        for (int x = 0; x < Screen::kWidth; ++x) {
            if (actual.pixel(x, y) == expected.pixel(x, y)) continue;
            // Text rows are 16 pixels high and count from 1: y = 35 lies in row 3.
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
