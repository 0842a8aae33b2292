// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// What every part of a ladder must stand when the source delivers its
// power: voltage across it, current through it, the reactive power it
// handles and the power its resistance turns to heat, from the solved
// circuit at one frequency.
#include "rf/Ladder.h"

#include <vector>

namespace vorb::rf {

struct PartStress {
    double Vrms = 0, Vpeak = 0; // across the part, V
    double Irms = 0;            // through it, A
    double reactive_VA = 0;     // |I|^2 |X|
    double dissipated_W = 0;    // |I|^2 R of its series resistance
};

struct LadderStress {
    std::vector<PartStress> parts; // as the ladder's
    double input_W = 0; // into the network
    double load_W = 0;  // into the load
};

struct StressCase {
    double f = 0;       // Hz
    double power_W = 0; // available from the source
    double R1 = 0;      // the source's resistance, ohm
    Complex ZL;         // the load
};

[[nodiscard]] LadderStress ladderStress(const Ladder& ladder, const StressCase& c,
                                        const Losses& losses);

// A load of the given SWR referred to R2 at reflection phase phase_deg.
[[nodiscard]] Complex loadOfSwr(double R2, double swr, double phase_deg);

// The most of each figure over the phases of a load of one SWR, and the
// phase (degrees) where it occurs.
struct WorstFigure {
    double value = 0;
    double phase_deg = 0;
};

struct PartWorstStress {
    WorstFigure Vrms, Vpeak, Irms, reactive_VA, dissipated_W;
};

struct SwrStress {
    double swr = 1;
    int phases = 0; // the load's phase stepped evenly round the circle
    std::vector<PartWorstStress> parts; // as the ladder's
};

[[nodiscard]] SwrStress stressOverSwr(const Ladder& ladder, const StressCase& matched, double R2,
                                      double swr, const Losses& losses, int phases = 360);

} // namespace vorb::rf
