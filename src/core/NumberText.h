// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// How a number is written into the saved-inputs record.
#include <string>

namespace vorb {

// Seven significant digits of the value's exact decimal value (the eighth
// digit rounds half up), fixed notation while it stays short, otherwise a
// mantissa with "E+nn" or "E-nn". Throws RuntimeFailure for an infinity or
// NaN, which no input can hold.
std::string numberText(float value);

} // namespace vorb
