// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// One run of the command: the inputs as given, the design the calculation
// makes of them, the two ladders ideal and as built, the parts' losses and
// the sweep. Each feature reads it; the ones that change the design (the
// inputs, the parts, the losses, the sweep) fill it in, in order.
#include "calc/Inputs.h"
#include "calc/SectionCalculation.h"
#include "rf/BuiltNetwork.h"
#include "rf/Ladder.h"
#include "rf/Parts.h"
#include "rf/Sweep.h"
#include "rf/Tolerance.h"

#include <array>
#include <iosfwd>
#include <optional>
#include <vector>

namespace vorb::tools {

inline constexpr int kNetworks = 2; // the lowpass pi, then the highpass T

struct SweepPlan {
    double startHz = 0, stopHz = 0;
    int points = 401;
    bool linear = false;
    bool asked = false; // given on the command line, not the default fo/10 to 10 fo
};

// The parts' tolerances and how the Monte Carlo draws them.
struct TolerancePlan {
    rf::Tolerances tolerances;
    rf::MonteCarloSettings monteCarlo;
};

class DesignRun {
public:
    explicit DesignRun(std::ostream& standardOutput) : out(standardOutput) {}

    std::ostream& out; // where "-" writes
    Inputs inputs;     // as given
    bool minQ = false;
    SectionState state; // the design; state.inputs as designed
    rf::Terminations terms{};
    std::array<rf::Ladder, kNetworks> ideal{}, built{};
    rf::PartSeries series;                  // built = ideal snapped to these
    std::optional<TolerancePlan> tolerance; // asked for with --tol-l or --tol-c
    rf::Losses losses;
    SweepPlan sweep;

    // True when the built parts are snapped to a series.
    bool standardParts() const { return series.inductors || series.capacitors; }
    // fo in Hz.
    double foHz() const;
    // The six frequencies of the response table, Hz.
    std::array<double, kResponseRows> rowFrequencies() const;
    // The built network at one frequency, with the parts' losses.
    rf::PointAnalysis analyse(int network, double fHz,
                              const rf::Reference& ref = rf::Reference{}) const;

    std::vector<double> frequencies() const;
    // The sweep of both built networks, worked out once when first asked for.
    const rf::SweepResult& sweepResult() const;
    const rf::NetworkSweep& sweepOf(int network) const;

private:
    mutable std::optional<rf::SweepResult> sweepResult_;
};

} // namespace vorb::tools
