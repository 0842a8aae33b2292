// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/TwoPort.h"

#include "base/PortableMath.h"

#include <algorithm>
#include <cmath>

namespace vorb::rf {

Abcd seriesElement(Complex Z) {
    return {1.0, Z, 0.0, 1.0};
}

Abcd shuntElement(Complex Y) {
    return {1.0, 0.0, Y, 1.0};
}

Abcd cascade(const Abcd& a, const Abcd& b) {
    return {a.A * b.A + a.B * b.C, a.A * b.B + a.B * b.D, a.C * b.A + a.D * b.C,
            a.C * b.B + a.D * b.D};
}

Terminated terminated(const Abcd& m, double R1, double R2) {
    const Complex P = m.A * R2 + m.B;
    const Complex Q = (m.C * R2 + m.D) * R1;
    return {P + Q, P - Q};
}

Complex inputImpedance(const Abcd& m, Complex ZL) {
    return (m.A * ZL + m.B) / (m.C * ZL + m.D);
}

double transducerGainDb(const Abcd& m, double R1, double R2) {
    // With the source EMF Es: Es = V2 (A + B/R2 + C R1 + D R1/R2).
    return 10.0 * portable::log10(4.0 * R1 * R2 / norm(terminated(m, R1, R2).den));
}

double returnLossDb(Complex Zin, double R1) {
    const double gamma = abs((Zin - R1) / (Zin + R1));
    return -20.0 * portable::log10(std::max(gamma, kReflectionFloor));
}

double dissipatedLossDb(const Abcd& m, double R2) {
    // Per volt across the load: V1 = A + B/R2, I1 = C + D/R2, load power 1/R2.
    const Complex V1 = m.A + m.B / R2;
    const Complex I1 = m.C + m.D / R2;
    return 10.0 * portable::log10(R2 * (V1 * conj(I1)).real());
}

SParameters sParameters(const Abcd& m, double Z01, double Z02) {
    const Terminated t = terminated(m, Z01, Z02);
    const Complex inverse = 1.0 / t.den;
    const double k = 2.0 * std::sqrt(Z01 * Z02);
    const Complex det = m.A * m.D - m.B * m.C;
    const Complex S22 = -m.A * Z02 + m.B - m.C * (Z01 * Z02) + m.D * Z01;
    return {t.num * inverse, k * inverse, k * det * inverse, S22 * inverse};
}

} // namespace vorb::rf
