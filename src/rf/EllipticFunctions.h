// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The Jacobi elliptic functions an elliptic (Cauer) filter is built from, in
// long double. A modulus k comes with its complement k' = sqrt(1 - k^2)
// where both are needed, since k' near 0 cannot be recovered from k.
// Everything goes through the nome q = exp(-pi K'/K) and theta series, which
// converge fast for the moduli of practical filters (q below about 0.5).

namespace vorb::rf {

// The complete elliptic integral of the first kind K for the modulus whose
// complement is kPrime: pi / (2 agm(1, kPrime)).
[[nodiscard]] long double completeEllipticK(long double kPrime);

// The nome of the modulus k (given as k and its complement).
[[nodiscard]] long double nome(long double k, long double kPrime);

// A modulus and its complement from a nome (0 < q < 1).
struct Modulus {
    long double k, kPrime;
};
[[nodiscard]] Modulus modulusFromNome(long double q);

// sn(u, k) with u given as the fraction x = u / K of the quarter period, the
// form in which a filter's zeros come: sn(x K, k) for the modulus of nome q.
[[nodiscard]] long double snOfQuarterPeriodFraction(long double x, long double q);

// The degree equation: the selectivity modulus k of an order-n elliptic
// function whose discrimination modulus is k1 (n K'(k)/K(k) = K'(k1)/K(k1)).
[[nodiscard]] Modulus selectivityModulus(int n, long double k1);

} // namespace vorb::rf
