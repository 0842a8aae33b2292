// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Parts re-solved with the others held as built, losses included: two parts
// for an exact match at one frequency (Zin = R1, two real unknowns in one
// complex equation), one part for the best return loss there.
//
// At a fixed frequency a part's impedance is its reactance times a constant
// of its kind (j plus or minus 1/Qu, under either law), so the reflection is
// a bilinear (Moebius) function of each part's reactance. One part: the
// least |Gamma| over the real line is a root of a quadratic. Two parts: the
// reactance the second needs for Gamma = 0 is a Moebius function of the
// first's, and it is real where a quadratic in the first's vanishes. Both
// are fitted from three evaluations of the ladder itself, so joined arms and
// either loss law need nothing of their own.
#include "rf/Ladder.h"
#include "rf/Sweep.h"

#include <optional>
#include <string>
#include <vector>

namespace vorb::rf {

struct SolveProblem {
    Terminations terms{};
    Losses losses;
    double f = 0; // Hz, where the match is asked
};

// A value a part would need that no part has.
struct ImpossiblePart {
    std::size_t part = 0; // index in the ladder
    double value = 0;     // F or H it would need (negative), 0 when none exists at all
};

struct PartSolution {
    std::optional<Ladder> ladder; // the solved parts in place, when there is a solution
    std::optional<ImpossiblePart> impossible;
};

// Solves the parts at these indices (one or two, distinct) of the built
// ladder. Two parts: among the exact matches with both values above 0, the
// one nearest the built values; none: the part that would have to go
// negative (or, with no real match at all, `impossible` with value 0 for the
// first part). One part: the value of the least |Gamma|, refused when that
// value is not above 0.
[[nodiscard]] PartSolution solveParts(const Ladder& built, const std::vector<std::size_t>& parts,
                                      const SolveProblem& problem);

} // namespace vorb::rf
