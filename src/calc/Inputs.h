// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The five user inputs, as the program holds them.
#include "base/SavedRecord.h"

namespace vorb {

struct Inputs {
    float fo = 100.0f; // MHz
    float fx = 200.0f; // MHz
    float R1 = 50.0f;  // ohm
    float R2 = 50.0f;  // ohm
    float Q1 = 1.0f;
};

inline constexpr Inputs DefaultInputs{};

// The inputs as the saved record holds them, and back.
inline SavedValues recordOf(const Inputs& in) {
    return {in.fo, in.fx, in.R1, in.R2, in.Q1};
}
inline Inputs inputsFromRecord(const SavedValues& v) {
    return {.fo = v[0], .fx = v[1], .R1 = v[2], .R2 = v[3], .Q1 = v[4]};
}

} // namespace vorb
