// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Two-port networks as ABCD (chain) matrices in double precision complex
// arithmetic, and the figures taken from them between real terminations.
// SI units throughout: ohm, siemens, Hz.
#include "rf/Complex.h"

namespace vorb::rf {

// V1 = A V2 + B I2, I1 = C V2 + D I2, with I2 flowing out of port 2.
struct Abcd {
    Complex A{1.0}, B{0.0}, C{0.0}, D{1.0};
};

// An impedance in series between the ports.
Abcd seriesElement(Complex Z);
// An admittance across the line.
Abcd shuntElement(Complex Y);
// a followed by b (a nearer port 1).
Abcd cascade(const Abcd& a, const Abcd& b);
inline Abcd operator*(const Abcd& a, const Abcd& b) {
    return cascade(a, b);
}

// The network between a source of resistance R1 and a load R2: the
// denominator den = A R2 + B + C R1 R2 + D R1 shared by the gain and the
// reflection at the R1 end, and the reflection's numerator, so that
// Gamma = num / den and V2 / EMF = R2 / den.
struct Terminated {
    Complex den, num;
};
Terminated terminated(const Abcd& m, double R1, double R2);

// Impedance seen at port 1 with ZL across port 2.
Complex inputImpedance(const Abcd& m, Complex ZL);

// Power into R2 over the power available from a source of resistance R1, in dB.
double transducerGainDb(const Abcd& m, double R1, double R2);

// |Gamma| below which the return loss is reported as this floor (120 dB).
inline constexpr double kReflectionFloor = 1e-6;
// -20 log10 |Gamma| with Gamma = (Zin - R1) / (Zin + R1), |Gamma| floored.
double returnLossDb(Complex Zin, double R1);

// Power into the network over power delivered to the real load R2, in dB:
// the part of the transducer loss that the network's resistances dissipate
// (the rest is the mismatch loss at port 1).
double dissipatedLossDb(const Abcd& m, double R2);

struct SParameters {
    Complex S11, S21, S12, S22;
};

// Power waves referred to the real resistance Z01 at port 1 and Z02 at port 2.
SParameters sParameters(const Abcd& m, double Z01, double Z02);

} // namespace vorb::rf
