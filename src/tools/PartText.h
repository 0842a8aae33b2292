// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// How parts and networks read in the report and the files.
#include "rf/Ladder.h"

#include <string>
#include <vector>

namespace vorb::tools {

// Significant digits of every figure in engineering form: enough to tell
// any two values of the E192 series apart.
inline constexpr int kEngineeringDigits = 4;

// The value to kEngineeringDigits significant digits with the SI prefix
// that puts it from 1 to 999.9 (none from 1 to 999.9 of the unit itself),
// never below the smallest given: "10.92 kVA", "220.0 pF", "0.6366 pF".
std::string engineering(double value, const char* unit, int smallestPrefix = -15);
// A part's value: pF and up for capacitors, nH and up for inductors.
std::string engineering(const rf::Part& part);
// "F" or "H".
const char* unitOf(const rf::Part& part);
// A figure in dB as printed to three decimals, without the sign of a value
// that rounds to 0.
double shownDb(double dB);
// "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& items);
// "both networks", "the 3 networks".
std::string networksText(std::size_t count);

} // namespace vorb::tools
