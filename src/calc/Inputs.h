// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The five user inputs, as the program holds them.

namespace vorb {

struct Inputs {
    float fo = 100.0f; // MHz
    float fx = 200.0f; // MHz
    float R1 = 50.0f;  // ohm
    float R2 = 50.0f;  // ohm
    float Q1 = 1.0f;
};

inline constexpr Inputs DefaultInputs{};

} // namespace vorb
