// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The figures of a ladder between its terminations at one frequency and over
// a sweep of frequencies.
#include "base/PortableMath.h"
#include "rf/Ladder.h"
#include "rf/Parts.h"
#include "rf/TwoPort.h"

#include <vector>

namespace vorb::rf {

// Source resistance R1 and load resistance R2, ohm.
struct Terminations {
    double R1, R2;
};

// The real resistances the S-parameters are referred to at each port.
struct Reference {
    double Z01 = 50, Z02 = 50;
};

struct PointAnalysis {
    double f = 0;             // Hz
    double G_dB = 0;          // transducer gain between R1 and R2
    double RL_dB = 0;         // return loss at the R1 end
    double dissipated_dB = 0; // the part of the transducer loss the parts dissipate
    Complex Zin;              // at the R1 end with R2 across the other
    Complex transfer;         // 2 sqrt(R1 R2) V2 / EMF: S21 referred to R1 and R2
    double groupDelay_s = 0;  // -d(phase of the transfer)/d(omega), worked out at f
    SParameters S;            // referred to the Reference
};

PointAnalysis analysePoint(const Ladder& ladder, double f, const Terminations& terms,
                           const Losses& losses, const Reference& ref);

// What a sweep's outputs show of a point: analysePoint's figures, to the bit,
// without the S-parameters.
struct SweepFigures {
    double G_dB = 0, RL_dB = 0, dissipated_dB = 0;
    double groupDelay_s = 0;
};

// Which of them to work out (the others are left at 0): any of these or'd.
enum SweepFigure : unsigned {
    kGain = 1,
    kReturnLoss = 2,
    kDissipated = 4,
    kDelay = 8,
    kEveryFigure = 15,
};

SweepFigures sweepFigures(const Ladder& ladder, double f, const Terminations& terms,
                          const Losses& losses, unsigned which = kEveryFigure);
SweepFigures sweepFigures(const PointAnalysis& p);

// The frequencies of a sweep, each worked out from its index alone, as
// sweepFrequencies gives them.
struct SweepGrid {
    double start = 0, stop = 0;
    std::size_t points = 0;
    bool linear = false;

    SweepGrid() = default;
    SweepGrid(double startHz, double stopHz, std::size_t count, bool isLinear)
        : start(startHz), stop(stopHz), points(count), linear(isLinear),
          ratio_(isLinear || !(startHz > 0) ? 1.0 : stopHz / startHz) {}

    [[nodiscard]] std::size_t size() const { return points; }
    [[nodiscard]] double operator[](std::size_t i) const;
    // Whether every frequency lies above the one before. Where the steps are
    // far wider than any frequency can be off, that holds without working
    // them out; else each is worked out once and compared.
    [[nodiscard]] bool ascends() const;

private:
    portable::PowersOf ratio_{1.0}; // stop / start, for the log spacing
};

// POINTS frequencies from start to stop, both included, spaced evenly in
// frequency (linear) or in its logarithm. Throws std::invalid_argument for
// fewer than 2 points, start >= stop, or a log sweep that does not start
// above 0.
std::vector<double> sweepFrequencies(double start, double stop, int points, bool linear);

// The phase in radians with every jump of more than pi between neighbours
// taken out by a whole turn.
std::vector<double> unwrapPhase(const std::vector<double>& wrapped);

// -d(phase)/d(omega) of the transfer over the sweep, seconds: centred
// differences of the unwrapped phase inside, one-sided at the two ends. For
// transfers known only at points (the sweeps take each point's own).
std::vector<double> groupDelay(const std::vector<double>& f, const std::vector<Complex>& transfer);

// -d(arg(1 / den))/d(omega) = Im(den' / den), seconds: the group delay of a
// transfer proportional to 1 / den.
double delayOfDenominator(Complex den, Complex dden);

struct NetworkSweep {
    std::vector<PointAnalysis> points;
    std::vector<double> groupDelay; // s, of the transfer
};

// The points of a sweep with the group delay each worked out.
NetworkSweep sweepOfPoints(std::vector<PointAnalysis> points);

NetworkSweep sweepNetwork(const Ladder& ladder, const std::vector<double>& f,
                          const Terminations& terms, const Losses& losses, const Reference& ref);

} // namespace vorb::rf
