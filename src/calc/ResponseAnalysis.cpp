// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "calc/ResponseAnalysis.h"

#include "calc/StoredFloat.h"

#include <cmath>

namespace vorb {

namespace {

// Stands in for a zero resistance or reactance in the conversions, and for a
// zero real part of the reflection coefficient at an exact match.
constexpr float kZeroStandIn = 1e-6f;
// At a parallel resonance the divisor of the shunt step is 0 up to rounding.
constexpr float kResonanceBelow = 1e-5f;
// Positive whatever the sign of the sum it replaces.
constexpr float kResonanceStandIn = 1e-4f;

constexpr float kGainDbPerNeper = 4.343f;        // 10 / ln 10
// Twice the gain's factor, because this one is applied to a magnitude and the other to a power
// ratio.
constexpr float kReturnLossDbPerNeper = 8.6859f; // 20 / ln 10

float resonanceGuarded(float s) {
    return std::fabs(s) < kResonanceBelow ? kResonanceStandIn : s;
}

// Shunt C1 at the R1 end, series Ls, shunt C2 across R2.
Impedance lowpassInput(float f, float R2, const LowpassComponents& c) {
    // Works from the load back to R1. The helper returns a magnitude, so the minus sign makes the
    // reactance capacitive.
    const float xC1 = -capacitorReactance(f, c.C1);
    const float xC2 = -capacitorReactance(f, c.C2);
    const float xL = inductorReactance(f, c.Ls);
    Impedance z = parallelToSeries(R2, xC2);
    // Series reactances simply add, which is why the load was converted to series form first; the
    // shunt C1 below needs the parallel form again.
    z.X = store(Ext{xL} + z.X);
    z = seriesToParallel(z.R, z.X);
    const float s = resonanceGuarded(store(Ext{xC1} + z.X));
    // Two reactances in parallel, product over sum. With -50 and 50 the sum 0 has become 1e-4, so
    // the result is -2.5e7, nearly an open circuit.
    z.X = store(Ext{xC1} * z.X / s);
    return parallelToSeries(z.R, z.X);
}

// Series C1 on the R1 side, shunt Lp, series C2 to R2.
Impedance highpassInput(float f, float R2, const HighpassComponents& c) {
    const float xC1 = -capacitorReactance(f, c.C1);
    const float xC2 = -capacitorReactance(f, c.C2);
    const float xL = inductorReactance(f, c.Lp);
    // C2 is in series with the load, so the parallel form is needed for the shunt Lp and the
    // series form again for C1.
    Impedance z = seriesToParallel(R2, xC2);
    const float s = resonanceGuarded(store(Ext{xL} + z.X));
    z.X = store(Ext{xL} * z.X / s);
    z = parallelToSeries(z.R, z.X);
    z.X = store(Ext{xC1} + z.X);
    return z;
}

} // namespace

ResponseFrequencies responseFrequencies(const Inputs& inputs) {
    const float fo = inputs.fo;
    // The order is fixed: analyseNetwork takes the return loss at kFxRow, so fx must stay at index
    // 5.
    return {store(Ext{fo} / 3), store(Ext{fo} / 2), fo, store(Ext{fo} * 2), store(Ext{fo} * 3),
            inputs.fx};
}

Impedance networkInput(Network network, float f, float R2, const SectionDesign& design) {
    return network == Network::lowpass ? lowpassInput(f, R2, design.lowpass)
                                       : highpassInput(f, R2, design.highpass);
}

float transducerGain(float R1, Impedance in) {
    // The factor 4 puts a perfect match at 0 dB: with R1 = R = 50 and X = 0 the argument is 50 /
    // 10000 * 50 * 4 = 1. A mismatch gives a negative gain.
    return store(kGainDbPerNeper * lnChecked(Ext{R1} / (sq(Ext{R1} + in.R) + sq(in.X)) * in.R * 4));
}

float returnLoss(float R1, Impedance in) {
    return store(-kReturnLossDbPerNeper * lnChecked(Ext{reflectionMagnitude(R1, in.R, in.X)}));
}

void analyseNetwork(Network network, const Inputs& inputs, const SectionDesign& design,
                    const ResponseFrequencies& freq, NetworkResponse& out) {
    for (int row = 0; row < kResponseRows; ++row) {
        const Impedance in = networkInput(network, freq[row], inputs.R2, design);
        out.G[row] = transducerGain(inputs.R1, in);
        if (row == kFxRow) out.RL = returnLoss(inputs.R1, in);
    }
}

void analyseResponse(const Inputs& inputs, const SectionDesign& design, ResponseTable& table) {
    table.freq = responseFrequencies(inputs);
    analyseNetwork(Network::lowpass, inputs, design, table.freq, table.lowpass);
    analyseNetwork(Network::highpass, inputs, design, table.freq, table.highpass);
}

float capacitorReactance(float f, float C) {
    // 1e6 balances MHz times pF: 10 pF at 100 MHz gives about 159 ohm.
    return store(Ext{1e6f} / (Ext{f} * C * kPi * 2));
}

float inductorReactance(float f, float L) {
    // MHz times nH is 1e-3, hence the division: 50 nH at 100 MHz gives about 31.4 ohm.
    return store(Ext{f} / 1000 * L * kPi * 2);
}

Impedance parallelToSeries(float Rp, float Xp) {
    if (Xp == 0) Xp = kZeroStandIn;
    if (Rp == 0) Rp = kZeroStandIn;
    // Rp = 50 with Xp = -50 gives Rs = 1 / (0.02 + 0.02) = 25 and Xs = -25; the sign of the
    // reactance carries over through q.
    const float Rs = store(1 / (1 / Ext{Rp} + Rp / sq(Xp)));
    const float q = store(Ext{Rp} / Xp);
    return {Rs, store(Ext{Rs} * q)};
}

Impedance seriesToParallel(float Rs, float Xs) {
    if (Rs == 0) Rs = kZeroStandIn;
    if (Xs == 0) Xs = kZeroStandIn;
    const float Rp = store(sq(Xs) / Rs + Rs);
    // Repeats the sum instead of using Rp, which has already been through store. Rs = 25 with Xs =
    // -25 leads back to 50 and -50.
    const float Xp = store((sq(Xs) / Rs + Rs) * Rs / Xs);
    return {Rp, Xp};
}

float reflectionMagnitude(float R0, float R, float X) {
    const float r = store(Ext{R} / R0);
    const float x = store(Ext{X} / R0);
    // The squared magnitude of r + jx + 1, with both parts scaled by R0. For r = 3 and x = 0 it is
    // 16, and the real part below is 8 / 16 = 0.5.
    const float d = store(sq(r) + Ext{r} * 2 + 1 + sq(x));
    float gammaR = store((sq(r) - 1 + sq(x)) / d);
    const float gammaI = store(Ext{x} / d * 2);
    // Without this an exact match would hand returnLoss the logarithm of 0.
    if (gammaR == 0) gammaR = kZeroStandIn;
    return store(sqrtChecked(sq(gammaR) + sq(gammaI)));
}

} // namespace vorb
