// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/Complex.h"

#include <cmath>
#include <limits>
#include <ostream>

namespace vorb::rf {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// 1 for an infinity, 0 for anything else, with x's sign: how an infinite
// operand enters the recovery of a NaN result.
double boxed(double x) {
    return std::copysign(std::isinf(x) ? 1.0 : 0.0, x);
}

double zeroIfNaN(double x) {
    return std::isnan(x) ? std::copysign(0.0, x) : x;
}

} // namespace

Complex Complex::recoveredProduct(Complex a, Complex b) {
    double x = a.re_ * b.re_ - a.im_ * b.im_;
    double y = a.re_ * b.im_ + a.im_ * b.re_;
    // An infinite factor gives an infinite product whatever the other's
    // parts (the IEEE annex's rule).
    double p = a.re_, q = a.im_, r = b.re_, s = b.im_;
    bool recover = false;
    if (std::isinf(p) || std::isinf(q)) {
        p = boxed(p), q = boxed(q), r = zeroIfNaN(r), s = zeroIfNaN(s);
        recover = true;
    }
    if (std::isinf(r) || std::isinf(s)) {
        r = boxed(r), s = boxed(s), p = zeroIfNaN(p), q = zeroIfNaN(q);
        recover = true;
    }
    if (recover) {
        x = kInf * (p * r - q * s);
        y = kInf * (p * s + q * r);
    }
    return {x, y};
}

Complex Complex::recoveredQuotient(Complex a, Complex b) {
    const double p = a.re_, q = a.im_, r = b.re_, s = b.im_;
    const Complex quotient = smithQuotient(a, b);
    double x = quotient.re_, y = quotient.im_;
    if (r == 0 && s == 0 && (!std::isnan(p) || !std::isnan(q))) {
        x = std::copysign(kInf, r) * p;
        y = std::copysign(kInf, r) * q;
    } else if ((std::isinf(p) || std::isinf(q)) && std::isfinite(r) && std::isfinite(s)) {
        const double bp = boxed(p), bq = boxed(q);
        x = kInf * (bp * r + bq * s);
        y = kInf * (bq * r - bp * s);
    } else if ((std::isinf(r) || std::isinf(s)) && std::isfinite(p) && std::isfinite(q)) {
        const double br = boxed(r), bs = boxed(s);
        x = 0.0 * (p * br + q * bs);
        y = 0.0 * (q * br - p * bs);
    }
    return {x, y};
}

std::ostream& operator<<(std::ostream& out, Complex z) {
    return out << '(' << z.real() << ',' << z.imag() << ')';
}

} // namespace vorb::rf
