// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/LoadAnalysis.h"

#include "base/PortableMath.h"

#include <cmath>
#include <utility>

namespace vorb::rf {

// Works from the ladder's chain matrix and its slope with frequency to the gain, input impedance,
// losses, transfer and group delay for a source R1 and a complex load. The versions that take a
// load evaluate it at the frequency and pass the numbers on, so a sweep repeats one calculation in
// the order of the frequencies given. Nothing is kept between calls.
PointAnalysis analyseIntoImpedance(const Ladder& ladder, double f, double R1, Complex ZL,
                                   const Losses& losses, const Reference& ref, Complex dZL) {
    const AbcdSlope slope = ladderAbcdSlope(ladder, f, losses);
    const Abcd &m = slope.m, &dm = slope.dm;
    // Per ampere into the load: V1 = A ZL + B, I1 = C ZL + D, and the source's
    // EMF is V1 + R1 I1.
    const Complex V1 = m.A * ZL + m.B;
    const Complex I1 = m.C * ZL + m.D;
    const Complex den = V1 + R1 * I1;
    const double RL = ZL.real();
    PointAnalysis p;
    p.f = f;
    // With A = D = 1, B = C = 0 and R1 = ZL = 50, den is 100 and the ratio 4 * 50 * 50 / 100^2 =
    // 1, so 0 dB.
    p.G_dB = 10.0 * portable::log10(4.0 * R1 * RL / norm(den));
    p.Zin = V1 / I1;
    p.RL_dB = returnLossDb(p.Zin, R1);
    p.dissipated_dB = partsDissipationDb(ladder, f, losses, ZL);
    p.transfer = 2.0 * std::sqrt(R1 * RL) / den;
    // The product rule on den = (A + R1 C) ZL + B + R1 D; without the dZL term the delay would
    // leave out the load's own change with frequency.
    const Complex dden = (dm.A + R1 * dm.C) * ZL + (m.A + R1 * m.C) * dZL + dm.B + R1 * dm.D;
    p.groupDelay_s = delayOfDenominator(den, dden);
    p.S = sParameters(m, ref.Z01, ref.Z02);
    return p;
}

PointAnalysis analyseIntoLoad(const Ladder& ladder, double f, double R1, const Load& load,
                              const Losses& losses, const Reference& ref) {
    return analyseIntoImpedance(ladder, f, R1, load.impedance(f), losses, ref,
                                load.impedanceSlope(f));
}

NetworkSweep sweepIntoLoad(const Ladder& ladder, const std::vector<double>& f, double R1,
                           const Load& load, const Losses& losses, const Reference& ref) {
    std::vector<PointAnalysis> points;
    points.reserve(f.size());
    for (double fi : f)
        points.push_back(analyseIntoLoad(ladder, fi, R1, load, losses, ref));
    return sweepOfPoints(std::move(points));
}

LadderStress stressIntoLoad(const Ladder& ladder, double f, double power_W, double R1,
                            const Load& load, const Losses& losses) {
    return ladderStress(ladder, {f, power_W, R1, load.impedance(f)}, losses);
}

} // namespace vorb::rf
