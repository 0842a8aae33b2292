// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Coils for the filters: windings on the common iron-powder toroids, and
// single-layer air coils.
#include <optional>
#include <span>
#include <string_view>

namespace vorb::rf {

struct ToroidCore {
    int size;  // 37 for a T-37: the outer diameter in hundredths of an inch
    int mix;   // 2, 6 or 10
    double AL; // uH per 100 turns (AL / 10 is nH per turn squared)
    double odMm, idMm, heightMm;
};

// The cores of mixes 2, 6 and 10 from T-37 to T-200, where the maker lists them.
[[nodiscard]] std::span<const ToroidCore> toroidCores();

// "T50-2", "t68-6", "T-50-2": T, the size, an optional dash, a dash and the mix.
[[nodiscard]] std::optional<ToroidCore> findToroid(std::string_view name);

// Wire beyond the turns themselves: per turn, for the wire's own thickness
// at the core's corners; and the two leads together.
inline constexpr double kTurnAllowanceMm = 1.0;
inline constexpr double kLeadsAllowanceMm = 50.0;

struct ToroidWinding {
    int turns;
    double inductance; // H, for the whole turns
    double wireLengthMm;
};

// N = 100 sqrt(L[uH] / AL), rounded to whole turns (at least 1); wire per
// turn 2 height + (OD - ID) + kTurnAllowanceMm, plus kLeadsAllowanceMm.
[[nodiscard]] ToroidWinding windToroid(const ToroidCore& core, double L);

struct AirWinding {
    double turns;    // as solved, not rounded
    double lengthMm; // turns times pitch
    double wireLengthMm;
    bool inWheelerRange; // length above 0.4 diameter, where the formula holds to about 1 %
};

// Wheeler's single-layer formula, L[uH] = d^2 n^2 / (18 d + 40 l) with d and
// l in inches, solved for n with l = n pitch; d is the diameter from wire
// centre to wire centre. Wire: n turns of sqrt((pi d)^2 + pitch^2), plus
// kLeadsAllowanceMm.
[[nodiscard]] AirWinding windAirCoil(double L, double diameterMm, double pitchMm);

} // namespace vorb::rf
