// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Response of both designed networks between a source R1 and a load R2 at
// fo/3, fo/2, fo, 2fo, 3fo and fx: the transducer gain in dB at every row and
// the return loss in dB at fx. Reactances here carry their sign: positive for
// an inductor, negative for a capacitor.
#include "calc/Inputs.h"
#include "calc/SectionDesign.h"

#include <array>

namespace vorb {

inline constexpr int kResponseRows = 6;
inline constexpr int kFxRow = 5;

struct NetworkResponse {
    std::array<float, kResponseRows> G{}; // dB
    float RL = 0;                         // dB, at fx
};

using ResponseFrequencies = std::array<float, kResponseRows>; // MHz

struct ResponseTable {
    ResponseFrequencies freq{};
    NetworkResponse lowpass;
    NetworkResponse highpass;
};

enum class Network { lowpass, highpass };

// A resistance with a reactance, in series or in parallel as the name of the
// conversion says.
struct Impedance {
    float R = 0;
    float X = 0;
};

// fo/3, fo/2, fo, 2fo, 3fo and fx.
ResponseFrequencies responseFrequencies(const Inputs& inputs);

// Input impedance at the R1 end of one network at f (MHz), loaded by R2.
Impedance networkInput(Network network, float f, float R2, const SectionDesign& design);
// Transducer gain in dB between a source R1 and the network's load.
float transducerGain(float R1, Impedance in);
// Return loss in dB at the R1 end.
float returnLoss(float R1, Impedance in);

// The rows of one network at the given frequencies, each stored as it is
// found, and RL at fx.
void analyseNetwork(Network network, const Inputs& inputs, const SectionDesign& design,
                    const ResponseFrequencies& freq, NetworkResponse& out);

// The frequencies, then every lowpass row, then every highpass row.
void analyseResponse(const Inputs& inputs, const SectionDesign& design, ResponseTable& table);

// Magnitude of the reactance of C (pF) at f (MHz).
float capacitorReactance(float f, float C);
// Reactance of L (nH) at f (MHz).
float inductorReactance(float f, float L);
Impedance parallelToSeries(float Rp, float Xp);
Impedance seriesToParallel(float Rs, float Xs);
// |(R + jX - R0) / (R + jX + R0)|
float reflectionMagnitude(float R0, float R, float X);

} // namespace vorb
