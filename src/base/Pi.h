// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The program's pi, to six figures: the reactances of the calculation and
// the arcs of the drawings both use this value, not the exact one.

namespace vorb {

inline constexpr float kPi = 3.14159f;

} // namespace vorb
