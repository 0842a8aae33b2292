// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Lowpass filters whose capacitors are all standard values: the ripple and
// the cutoff are searched within the user's limits until every capacitor of
// the synthesised ladder lands on the series; the capacitors are then taken
// as those values and the inductors as the synthesis gives them for the
// ripple and cutoff found (coils are wound to any value, capacitors bought).
#include "rf/FilterSynthesis.h"
#include "rf/StandardValues.h"

#include <optional>

namespace vorb::rf {

struct StandardCapacitorQuery {
    // The type, form, order and terminations (and stopDb for the elliptic);
    // fc and the ripple are what is searched.
    FilterSpec base;
    double fcMin = 0, fcMax = 0; // Hz
    double maxSwr = 1.2;         // chebyshev and elliptic: the largest passband SWR allowed
    ESeries series = ESeries::E12;
    double tolerance = 0.005; // how far (relative) an ideal capacitor may be from its value
    // When above 0: of the designs found, the one with the most loss at this
    // frequency (the second harmonic); otherwise the one of lowest SWR.
    double rejectAt = 0; // Hz
};

struct StandardCapacitorDesign {
    FilterDesign design;       // capacitors on the series, inductors re-solved
    double swr = 1;            // the passband's largest, from the ripple found
    double worstDeviation = 0; // the ideal capacitors' largest relative distance from their values
};

// The lowest SWR searched: below it the ripple is too small to matter.
inline constexpr double kLowestSearchedSwr = 1.005;

[[nodiscard]] std::optional<StandardCapacitorDesign>
searchStandardCapacitors(const StandardCapacitorQuery& query);

} // namespace vorb::rf
