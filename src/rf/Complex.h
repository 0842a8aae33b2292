// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The engine's complex numbers: two doubles with the products, quotients,
// magnitudes and angles written out here, so that every build rounds them
// the same (the standard libraries differ: one divides by Smith's method,
// another scales by powers of two first; one takes |z|^2 from hypot).
#include "base/PortableMath.h"

#include <complex>
#include <iosfwd>

namespace vorb::rf {

class Complex {
public:
    constexpr Complex(double re = 0.0, double im = 0.0) : re_(re), im_(im) {}
    // For checks against the standard library's complex arithmetic.
    explicit Complex(std::complex<double> z) : re_(z.real()), im_(z.imag()) {}
    explicit operator std::complex<double>() const { return {re_, im_}; }

    constexpr double real() const { return re_; }
    constexpr double imag() const { return im_; }

    Complex& operator+=(Complex z) { return *this = *this + z; }
    Complex& operator-=(Complex z) { return *this = *this - z; }
    Complex& operator*=(Complex z) { return *this = *this * z; }
    Complex& operator/=(Complex z) { return *this = *this / z; }
    Complex& operator*=(double k) { return *this = *this * k; }
    Complex& operator/=(double k) { return *this = *this / k; }

    friend constexpr Complex operator+(Complex a, Complex b) {
        return {a.re_ + b.re_, a.im_ + b.im_};
    }
    friend constexpr Complex operator-(Complex a, Complex b) {
        return {a.re_ - b.re_, a.im_ - b.im_};
    }
    friend constexpr Complex operator+(Complex a, double k) { return {a.re_ + k, a.im_}; }
    friend constexpr Complex operator+(double k, Complex a) { return {k + a.re_, a.im_}; }
    friend constexpr Complex operator-(Complex a, double k) { return {a.re_ - k, a.im_}; }
    friend constexpr Complex operator-(double k, Complex a) { return {k - a.re_, -a.im_}; }
    friend constexpr Complex operator-(Complex a) { return {-a.re_, -a.im_}; }
    friend constexpr Complex operator+(Complex a) { return a; }
    // The plain product and Smith's quotient inline; only a result NaN in
    // both parts (an infinite or zero operand somewhere) goes to the
    // recovery, which works the same result out again and mends it.
    friend Complex operator*(Complex a, Complex b) {
        const double x = a.re_ * b.re_ - a.im_ * b.im_;
        const double y = a.re_ * b.im_ + a.im_ * b.re_;
        if (x != x && y != y) [[unlikely]]
            return recoveredProduct(a, b);
        return {x, y};
    }
    friend constexpr Complex operator*(Complex a, double k) { return {a.re_ * k, a.im_ * k}; }
    friend constexpr Complex operator*(double k, Complex a) { return {k * a.re_, k * a.im_}; }
    friend Complex operator/(Complex a, Complex b) {
        const Complex q = smithQuotient(a, b);
        if (q.re_ != q.re_ && q.im_ != q.im_) [[unlikely]]
            return recoveredQuotient(a, b);
        return q;
    }
    friend constexpr Complex operator/(Complex a, double k) { return {a.re_ / k, a.im_ / k}; }
    friend Complex operator/(double k, Complex a) { return Complex{k} / a; }
    friend constexpr bool operator==(Complex a, Complex b) {
        return a.re_ == b.re_ && a.im_ == b.im_;
    }

private:
    // Smith's method: the ratio of the divisor's smaller part to its larger,
    // so that no square can overflow.
    static constexpr Complex smithQuotient(Complex a, Complex b) {
        const double p = a.re_, q = a.im_, r = b.re_, s = b.im_;
        if ((r < 0 ? -r : r) >= (s < 0 ? -s : s)) {
            const double t = s / r, d = r + s * t;
            return {(p + q * t) / d, (q - p * t) / d};
        }
        const double t = r / s, d = r * t + s;
        return {(p * t + q) / d, (q * t - p) / d};
    }
    static Complex recoveredProduct(Complex a, Complex b);
    static Complex recoveredQuotient(Complex a, Complex b);

    double re_, im_;
};

constexpr double real(Complex z) {
    return z.real();
}
constexpr double imag(Complex z) {
    return z.imag();
}
constexpr Complex conj(Complex z) {
    return {z.real(), -z.imag()};
}
// |z|^2, summed as it stands.
constexpr double norm(Complex z) {
    return z.real() * z.real() + z.imag() * z.imag();
}
inline double abs(Complex z) {
    return portable::hypot(z.real(), z.imag());
}
inline double arg(Complex z) {
    return portable::atan2(z.imag(), z.real());
}
inline Complex polar(double r, double theta) {
    return {r * portable::cos(theta), r * portable::sin(theta)};
}

// As (re,im), the way the standard library writes its complex numbers.
std::ostream& operator<<(std::ostream& out, Complex z);

} // namespace vorb::rf
