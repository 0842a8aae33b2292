// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The number texts of the report and the files.
#include <string>

namespace vorb::tools {

// The shortest text that reads back as the same double.
std::string shortest(double value);
void appendShortest(std::string& out, double value);
// A stored single-precision input as the decimal that reads back as it.
double decimalOf(float value);

// printf into a string.
[[gnu::format(printf, 1, 2)]] std::string format(const char* fmt, ...);

} // namespace vorb::tools
