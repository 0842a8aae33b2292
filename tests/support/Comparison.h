// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Comparing whole runs: a saved-inputs record that reads back to the very
// same floats, and two screens.
#include "calc/Inputs.h"
#include "device/Screen.h"

#include <gtest/gtest.h>
#include <string>

namespace vorb::test {

// fo, fx, R1, R2 and Q1 with nine significant digits, which every float
// needs to read back as itself, and CR LF.
std::string exactRecord(const Inputs& inputs);

// For EXPECT_TRUE: whether the screens are the same pixel for pixel and
// entry for entry of the palette; if not, where they first differ, with the
// text of that row on both.
::testing::AssertionResult sameScreen(const Screen& actual, const Screen& expected);

} // namespace vorb::test
