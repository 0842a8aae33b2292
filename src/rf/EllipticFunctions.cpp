// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/EllipticFunctions.h"

#include <cmath>
#include <numbers>

namespace vorb::rf {
namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;

long double agm(long double a, long double b) {
    for (int i = 0; i < 64 && std::fabs(a - b) > 1e-19L * a; ++i) {
        const long double mean = (a + b) / 2;
        b = std::sqrt(a * b);
        a = mean;
    }
    return (a + b) / 2;
}

// The series stop when a term no longer changes the sum; the bound only
// guards against a nome too close to 1.
constexpr int kMaxTerms = 200;

long double theta2(long double q) {
    long double sum = 0;
    for (int m = 0; m < kMaxTerms; ++m) {
        const long double term = std::pow(q, static_cast<long double>(m * (m + 1)));
        sum += term;
        if (term < 1e-22L * sum) break;
    }
    return 2 * std::pow(q, 0.25L) * sum;
}

long double theta3(long double q, bool alternating) {
    long double sum = 1;
    for (int m = 1; m < kMaxTerms; ++m) {
        const long double term = 2 * std::pow(q, static_cast<long double>(m * m));
        sum += (alternating && m % 2 == 1) ? -term : term;
        if (term < 1e-22L * std::fabs(sum)) break;
    }
    return sum;
}

// theta1(z, q) and theta4(z, q) at the argument z.
long double theta1(long double z, long double q) {
    long double sum = 0;
    for (int m = 0; m < kMaxTerms; ++m) {
        const long double half = static_cast<long double>(m) + 0.5L;
        const long double weight = std::pow(q, half * half);
        const long double term = weight * std::sin(static_cast<long double>(2 * m + 1) * z);
        sum += m % 2 == 0 ? term : -term;
        if (weight < 1e-22L) break;
    }
    return 2 * sum;
}

long double theta4(long double z, long double q) {
    long double sum = 1;
    for (int m = 1; m < kMaxTerms; ++m) {
        const long double weight = std::pow(q, static_cast<long double>(m * m));
        const long double term = 2 * weight * std::cos(static_cast<long double>(2 * m) * z);
        sum += m % 2 == 1 ? -term : term;
        if (weight < 1e-22L) break;
    }
    return sum;
}

} // namespace

long double completeEllipticK(long double kPrime) {
    return kPi / (2 * agm(1, kPrime));
}

long double nome(long double k, long double kPrime) {
    return std::exp(-kPi * completeEllipticK(k) / completeEllipticK(kPrime));
}

Modulus modulusFromNome(long double q) {
    const long double t3 = theta3(q, false);
    const long double ratio2 = theta2(q) / t3;
    const long double ratio4 = theta3(q, true) / t3;
    return {ratio2 * ratio2, ratio4 * ratio4};
}

long double snOfQuarterPeriodFraction(long double x, long double q) {
    // sn(u) = (theta3 / theta2) theta1(z) / theta4(z) with z = pi u / (2 K).
    const long double z = kPi * x / 2;
    return theta3(q, false) / theta2(q) * theta1(z, q) / theta4(z, q);
}

Modulus selectivityModulus(int n, long double k1) {
    // The nomes of the two moduli are related by q1 = q^n.
    const long double k1Prime = std::sqrt((1 - k1) * (1 + k1));
    const long double logQ1 = -kPi * completeEllipticK(k1) / completeEllipticK(k1Prime);
    return modulusFromNome(std::exp(logQ1 / static_cast<long double>(n)));
}

} // namespace vorb::rf
