// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// A ladder's figures between R1 and R2 at many frequencies in the fewest
// operations, for the sweep's files and the Monte Carlo. The ladder is read
// once into its arms and its parts' models; at each frequency one walk from
// the load back to the source, one ampere into R2, gives V1 and I1 and so the
// denominator den = V1 + R1 I1 shared by the gain and Gamma's numerator
// V1 - R1 I1, each part's current for the heat its resistance dissipates,
// and, carried along, d(den)/d(omega) for the group delay. Complex numbers
// are written out as pairs of doubles, so no library routine checks every
// product or division for infinities, and nothing is allocated.
//
// The figures are those of analysePoint to rounding, not to the bit (about
// 1e-12 relative): the operations are the same algebra in another order.
// Where that rounding would be a larger part of a figure (a gain or a return
// loss within 1e-4 dB of 0, a group delay far below the slopes it is the
// difference of) the figure is the point analysis's own. The chain matrix,
// and so the S-parameters, are ladderAbcd's to the bit.
#include "rf/Ladder.h"
#include "rf/Parts.h"
#include "rf/Sweep.h"
#include "rf/TwoPort.h"

#include <cstddef>
#include <limits>
#include <vector>

namespace vorb::rf {

class LadderFigures {
public:
    LadderFigures(const Ladder& ladder, const Terminations& terms, const Losses& losses);

    // The figures at f (Hz), those of `which` (SweepFigure) at least; the
    // others are left at 0.
    [[nodiscard]] SweepFigures at(double f, unsigned which = kEveryFigure) const;
    // The transducer gain and the return loss (with its floor) at f, dB.
    [[nodiscard]] double gainDb(double f) const;
    [[nodiscard]] double returnLossDb(double f) const;
    // What the gain and the return loss are taken from, each falling as its
    // figure rises: |den|^2, and |Gamma|^2 (floored), so that many trials
    // can be ordered by them and only the figures asked for worked out.
    [[nodiscard]] double denominator2(double f) const;
    [[nodiscard]] double reflection2(double f) const;
    [[nodiscard]] double gainOf(double denominator2) const;
    [[nodiscard]] static double returnLossOf(double reflection2);
    // The chain matrix at f, and the S-parameters referred to ref.
    [[nodiscard]] Abcd chain(double f) const;
    [[nodiscard]] SParameters sParameters(double f, const Reference& ref) const;

    // The part at index (from the R1 end) given another value, F or H: the
    // same ladder drawn off its values, as the Monte Carlo draws it.
    void setValue(std::size_t index, double value);
    [[nodiscard]] std::size_t parts() const { return parts_.size(); }

private:
    // One part's impedance at omega: the reactance, and a resistance set once
    // (the fixed law, from the reactance at fo) or |X| / Qu (constant law).
    struct PartModel {
        bool inductor = false;
        double value = 0;
        double fixedR = 0;       // the fixed law's resistance, 0 for an ideal part
        double perReactance = 0; // the constant law's 1 / Qu, else 0
        double Qu = std::numeric_limits<double>::infinity(); // the constant law's, else none
        double fixedPerValue = 0; // fixed law: fixedR per henry, or fixedR times farads
    };
    struct ArmRange {
        bool series = false;
        std::size_t first = 0, last = 0;
    };
    struct Walk;

    [[nodiscard]] Walk walk(double f, bool heat, bool slope) const;

    Ladder ladder_; // for the figures the walk leaves to the point analysis
    Losses losses_;
    std::vector<PartModel> parts_;
    std::vector<ArmRange> arms_;
    double R1_ = 0, R2_ = 0;
};

} // namespace vorb::rf
