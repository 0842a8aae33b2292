// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/Stress.h"

#include <cmath>
#include <numbers>

namespace vorb::rf {
namespace {

// Finds what each part of a ladder stands by solving the circuit for a set available source power
// and reading off every part's voltage and current. ladderStress does this for one load;
// stressOverSwr calls it for loads stepped round a circle of constant SWR and keeps the largest of
// each figure with its phase. Phasor magnitudes are taken as rms throughout, hence the sqrt 2 for
// a peak and the plain I^2 in the powers.
PartStress partStress(const Part& part, const PartState& state, double f, const Losses& losses) {
    PartStress s;
    s.Vrms = abs(state.V);
    s.Vpeak = std::numbers::sqrt2 * s.Vrms;
    s.Irms = abs(state.I);
    const double I2 = s.Irms * s.Irms;
    s.reactive_VA = I2 * std::fabs(partReactance(part, f));
    s.dissipated_W = I2 * partResistance(part, f, losses);
    return s;
}

// The comparison is strict, so of equal values the first phase stays, and a figure that is 0 at
// every phase reports phase 0.
void keepMost(WorstFigure& worst, double value, double phase_deg) {
    if (value > worst.value) worst = {value, phase_deg};
}

} // namespace

LadderStress ladderStress(const Ladder& ladder, const StressCase& c, const Losses& losses) {
    const LadderSolution s =
        solveLadder(ladder, c.f, losses, emfForAvailablePower(c.power_W, c.R1), c.R1, c.ZL);
    LadderStress stress;
    for (std::size_t i = 0; i < ladder.parts.size(); ++i)
        stress.parts.push_back(partStress(ladder.parts[i], s.parts[i], c.f, losses));
    stress.input_W = real(s.V1 * conj(s.I1));
    stress.load_W = real(s.V2 * conj(s.I2));
    return stress;
}

// The SWR sets the reflection's magnitude: 2 gives rho = 1/3, so the load is 2 R2 at 0 degrees and
// R2 / 2 at 180. An SWR of 1 gives R2 at every phase.
Complex loadOfSwr(double R2, double swr, double phase_deg) {
    const double rho = (swr - 1.0) / (swr + 1.0);
    const Complex gamma = polar(rho, phase_deg * std::numbers::pi / 180.0);
    return R2 * (1.0 + gamma) / (1.0 - gamma);
}

SwrStress stressOverSwr(const Ladder& ladder, const StressCase& matched, double R2, double swr,
                        const Losses& losses, int phases) {
    SwrStress worst;
    worst.swr = swr;
    worst.phases = phases;
    worst.parts.resize(ladder.parts.size());
    for (int k = 0; k < phases; ++k) {
        // 360.0 makes the division floating-point. Four phases give 0, 90, 180 and 270; 360 is
        // left out because it repeats 0.
        const double phase = 360.0 * k / phases;
        // Only the load changes from the matched case, so the source's EMF stays the same while
        // the power taken from it varies.
        StressCase c = matched;
        c.ZL = loadOfSwr(R2, swr, phase);
        const LadderStress s = ladderStress(ladder, c, losses);
        for (std::size_t i = 0; i < s.parts.size(); ++i) {
            const PartStress& p = s.parts[i];
            PartWorstStress& w = worst.parts[i];
            // Each figure is kept on its own, so one part's maxima may come from different phases
            // and need not occur together.
            keepMost(w.Vrms, p.Vrms, phase);
            keepMost(w.Vpeak, p.Vpeak, phase);
            keepMost(w.Irms, p.Irms, phase);
            keepMost(w.reactive_VA, p.reactive_VA, phase);
            keepMost(w.dissipated_W, p.dissipated_W, phase);
        }
    }
    return worst;
}

} // namespace vorb::rf
