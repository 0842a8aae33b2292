// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/FilterSynthesis.h"

#include "rf/EllipticFunctions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace vorb::rf {
namespace {

using Real = long double;
using ComplexL = std::complex<Real>;
// Coefficients in ascending powers of s.
using Poly = std::vector<Real>;

constexpr Real kPiL = std::numbers::pi_v<Real>;

// ---- Polynomials -----------------------------------------------------------

ComplexL evaluate(const Poly& p, ComplexL s) {
    ComplexL sum = 0;
    for (auto it = p.rbegin(); it != p.rend(); ++it)
        sum = sum * s + *it;
    return sum;
}

ComplexL derivative(const Poly& p, ComplexL s) {
    ComplexL sum = 0;
    for (std::size_t i = p.size() - 1; i >= 1; --i)
        sum = sum * s + static_cast<Real>(i) * p[i];
    return sum;
}

// lead * prod (s - root) for roots that are real or come in conjugate pairs.
Poly fromRoots(const std::vector<ComplexL>& roots, Real lead) {
    std::vector<ComplexL> c{1};
    for (const ComplexL& r : roots) {
        c.push_back(0);
        for (std::size_t i = c.size() - 1; i >= 1; --i)
            c[i] = c[i - 1] - r * c[i];
        c[0] = -r * c[0];
    }
    Poly p(c.size());
    for (std::size_t i = 0; i < c.size(); ++i)
        p[i] = lead * c[i].real();
    return p;
}

Poly add(const Poly& a, const Poly& b, Real sign) {
    Poly sum(std::max(a.size(), b.size()), 0);
    for (std::size_t i = 0; i < a.size(); ++i)
        sum[i] += a[i];
    for (std::size_t i = 0; i < b.size(); ++i)
        sum[i] += sign * b[i];
    return sum;
}

// p - g s q
Poly minusSTimes(const Poly& p, Real g, const Poly& q) {
    Poly r = p;
    if (r.size() < q.size() + 1) r.resize(q.size() + 1, 0);
    for (std::size_t i = 0; i < q.size(); ++i)
        r[i + 1] -= g * q[i];
    return r;
}

// The quotient of p by s^2 + w2, the remainder (zero in exact arithmetic
// wherever this is used) dropped.
Poly deflate(const Poly& p, Real w2) {
    const std::size_t n = p.size() - 1;
    Poly q(n - 1, 0);
    Poly work = p;
    for (std::size_t i = n; i >= 2; --i) {
        q[i - 2] = work[i];
        work[i - 2] -= w2 * work[i];
    }
    return q;
}

// The roots of p by the Aberth-Ehrlich iteration, each then polished by
// Newton's method on p itself.
std::vector<ComplexL> roots(const Poly& p) {
    const std::size_t n = p.size() - 1;
    const Real radius = std::pow(std::fabs(p[0] / p[n]), 1 / static_cast<Real>(n));
    std::vector<ComplexL> z(n);
    for (std::size_t i = 0; i < n; ++i)
        z[i] = std::polar(radius, 2 * kPiL * static_cast<Real>(i) / static_cast<Real>(n) + 0.4L);
    for (int iteration = 0; iteration < 500; ++iteration) {
        Real largest = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const ComplexL ratio = evaluate(p, z[i]) / derivative(p, z[i]);
            ComplexL sum = 0;
            for (std::size_t j = 0; j < n; ++j)
                if (j != i) sum += 1.0L / (z[i] - z[j]);
            const ComplexL step = ratio / (1.0L - ratio * sum);
            z[i] -= step;
            largest = std::max(largest, std::abs(step) / std::max(std::abs(z[i]), Real{1e-30L}));
        }
        if (largest < 1e-18L) break;
    }
    for (ComplexL& r : z)
        for (int i = 0; i < 3; ++i)
            r -= evaluate(p, r) / derivative(p, r);
    return z;
}

// ---- The responses' characteristic polynomials ------------------------------

// Normalised to a passband edge of 1 rad/s. E is strictly Hurwitz and F has
// E's leading coefficient, so that (E + F) / (E - F) has a pole at infinity:
// the first arm's element.
struct Characteristic {
    Poly E, F;
    std::vector<Real> zeros; // finite transmission zeros, rad/s
    Real selectivity = 0;    // elliptic: the stopband edge
};

std::vector<ComplexL> butterworthPoles(int n, Real radius) {
    std::vector<ComplexL> p;
    for (int k = 1; k <= n; ++k)
        p.push_back(std::polar(radius, kPiL * static_cast<Real>(2 * k + n - 1) / (2 * n)));
    return p;
}

// |S21|^2 = K / (1 + w^2n), K = 4r / (1 + r)^2 for the terminations' ratio r.
// The zeros of F lie on a circle of radius (1 - K)^(1/2n), in the left half
// plane, so that F(0) / E(0) = +sqrt(1 - K).
Characteristic butterworth(int n, Real ratio) {
    const Real K = 4 * ratio / ((1 + ratio) * (1 + ratio));
    const Real alpha = std::pow(std::max(Real{0}, 1 - K), 1 / static_cast<Real>(2 * n));
    return {fromRoots(butterworthPoles(n, 1), 1), fromRoots(butterworthPoles(n, alpha), 1), {}, 0};
}

Real epsilonOf(Real rippleDb) {
    return std::sqrt(std::expm1(rippleDb * std::log(Real{10}) / 10));
}

// |F / P| = eps |T_n(w)|: F's zeros at j cos((2k - 1) pi / 2n).
Characteristic chebyshev(int n, Real rippleDb) {
    const Real eps = epsilonOf(rippleDb);
    const Real a = std::asinh(1 / eps) / static_cast<Real>(n);
    std::vector<ComplexL> poles, reflectionZeros;
    for (int k = 1; k <= n; ++k) {
        const Real theta = kPiL * static_cast<Real>(2 * k - 1) / static_cast<Real>(2 * n);
        poles.emplace_back(-std::sinh(a) * std::sin(theta), std::cosh(a) * std::cos(theta));
        reflectionZeros.emplace_back(0, std::cos(theta));
    }
    reflectionZeros[static_cast<std::size_t>(n / 2)] = 0; // cos(pi/2) exactly
    const Real lead = eps * std::pow(Real{2}, static_cast<Real>(n - 1));
    return {fromRoots(poles, lead), fromRoots(reflectionZeros, lead), {}, 0};
}

// Odd order n: the elliptic rational function R with R(1) = 1, zeros at 0
// and +-zeta_j = sn(2jK/n, k), poles at +-1/(k zeta_j). |F / P| = eps |R|,
// and E from E(s)E(-s) = (P + F)(P - F): the roots of P + F reflected into
// the left half plane.
Characteristic elliptic(int n, Real rippleDb, Real stopDb) {
    const Real eps = epsilonOf(rippleDb);
    const Real k1 = eps / std::sqrt(std::expm1(stopDb * std::log(Real{10}) / 10));
    const Modulus m = selectivityModulus(n, k1);
    const Real q = nome(m.k, m.kPrime);
    std::vector<Real> zeta;
    for (int j = 1; j <= n / 2; ++j)
        zeta.push_back(
            snOfQuarterPeriodFraction(static_cast<Real>(2 * j) / static_cast<Real>(n), q));
    Real r0 = 1, kz = 1;
    std::vector<ComplexL> fRoots{0}, pRoots;
    Characteristic c;
    for (Real z : zeta) {
        r0 *= (1 - m.k * m.k * z * z) / (1 - z * z);
        kz *= m.k * m.k * z * z;
        fRoots.emplace_back(0, z);
        fRoots.emplace_back(0, -z);
        const Real omega = 1 / (m.k * z);
        pRoots.emplace_back(0, omega);
        pRoots.emplace_back(0, -omega);
        c.zeros.push_back(omega);
    }
    const Real lead = eps * r0 / kz;
    c.F = fromRoots(fRoots, lead);
    const Poly P = fromRoots(pRoots, 1);
    std::vector<ComplexL> eRoots = roots(add(P, c.F, 1));
    for (ComplexL& r : eRoots)
        if (r.real() > 0) r = -r;
    c.E = fromRoots(eRoots, lead);
    c.selectivity = 1 / m.k;
    std::sort(c.zeros.begin(), c.zeros.end());
    return c;
}

// ---- Ladder extraction -------------------------------------------------------

// An arm of the normalised ladder. Arms alternate between the immittance W
// the extraction starts from (even index) and its inverse (odd index): a
// single element of value g, or, in the inverse domain, a trap resonant at
// sqrt(w2) whose immittance is a s / (s^2 + w2).
struct NormalArm {
    bool trap = false;
    Real g = 0;
    Real a = 0, w2 = 0;
};

struct Extraction {
    std::vector<NormalArm> arms;
    Real termination = 0; // the immittance left at the far end, in its arm's domain
};

// W = N / D with deg N = deg D + 1. Each finite zero in turn: a partial
// removal of the element g s that leaves a zero of W at j w, then the full
// removal of the pole that the inverse has there (the trap). The zeros at
// infinity that remain come off as a continued fraction.
Extraction extract(Poly N, Poly D, const std::vector<Real>& zeroOrder) {
    Extraction out;
    for (Real w : zeroOrder) {
        const ComplexL jw(0, w);
        const Real w2 = w * w;
        const Real g = (evaluate(N, jw) / evaluate(D, jw)).imag() / w;
        const Poly Q = deflate(minusSTimes(N, g, D), w2);
        const Real a = (evaluate(D, jw) / (jw * evaluate(Q, jw))).real();
        Poly Dn = deflate(minusSTimes(D, a, Q), w2);
        out.arms.push_back({false, g, 0, 0});
        out.arms.push_back({true, 0, a, w2});
        N = Q;
        D = std::move(Dn);
    }
    while (true) {
        const std::size_t degD = D.size() - 1;
        const Real g = N.back() / D.back();
        out.arms.push_back({false, g, 0, 0});
        Poly rest = minusSTimes(N, g, D);
        if (degD == 0) {
            out.termination = rest[0] / D[0];
            return out;
        }
        rest.resize(degD); // the two leading terms cancel
        N = std::move(D);
        D = std::move(rest);
    }
}

// W at DC, from the far end's immittance: W = g1 s + 1 / (g2 s + 1 / (...)),
// so it is the termination after an odd number of arms and its inverse after
// an even number.
Real dcImmittance(const Extraction& e) {
    return e.arms.size() % 2 == 1 ? e.termination : 1 / e.termination;
}

bool allPositive(const Extraction& e) {
    return std::all_of(e.arms.begin(), e.arms.end(),
                       [](const NormalArm& arm) { return arm.trap ? arm.a > 0 : arm.g > 0; });
}

// How widely the normalised element values spread: the ratio of the largest
// to the smallest.
Real spread(const Extraction& e) {
    Real lo = std::numeric_limits<Real>::max(), hi = 0;
    auto see = [&](Real v) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    };
    for (const NormalArm& arm : e.arms) {
        if (arm.trap) {
            see(1 / arm.a);
            see(arm.a / arm.w2);
        } else {
            see(arm.g);
        }
    }
    return hi / lo;
}

// Of the orders in which the traps can be taken off, those that give
// positive parts; of these the one whose parts spread least.
Extraction extractLadder(const Characteristic& c, Real dcValue) {
    const Poly N = add(c.E, c.F, 1);
    Poly D = add(c.E, c.F, -1);
    D.pop_back(); // equal leading coefficients
    std::vector<Real> order = c.zeros;
    std::sort(order.begin(), order.end());
    std::optional<Extraction> best;
    do {
        Extraction e = extract(N, D, order);
        if (!allPositive(e)) continue;
        if (std::fabs(dcImmittance(e) / dcValue - 1) > 1e-6L) continue;
        if (!best || spread(e) < spread(*best)) best = std::move(e);
    } while (std::next_permutation(order.begin(), order.end()));
    if (!best) throw std::runtime_error("the ladder's synthesis lost its precision");
    return *best;
}

// ---- From the normalised ladder to parts ---------------------------------------

FilterArm denormalise(const NormalArm& arm, bool inverse, FilterForm form, double R, double wc) {
    // In the pi form the extraction's W is the input admittance times R: an
    // element of W is a shunt capacitor, of its inverse a series inductor.
    // The t form is the dual.
    const bool capacitorLike = (form == FilterForm::pi) != inverse;
    const ArmPlace place = capacitorLike ? ArmPlace::shunt : ArmPlace::series;
    auto C = [&](Real g) {
        return FilterElement{ElementKind::C, static_cast<double>(g) / (wc * R)};
    };
    auto L = [&](Real g) { return FilterElement{ElementKind::L, static_cast<double>(g) * R / wc}; };
    if (!arm.trap) return {place, {capacitorLike ? C(arm.g) : L(arm.g)}};
    // a s / (s^2 + w2): a parallel LC as an impedance (pi), a series LC as an
    // admittance (t).
    if (form == FilterForm::pi) return {place, {L(arm.a / arm.w2), C(1 / arm.a)}};
    return {place, {L(1 / arm.a), C(arm.a / arm.w2)}};
}

bool isOdd(int n) {
    return n % 2 != 0;
}

} // namespace

std::optional<std::string> filterSpecProblem(const FilterSpec& req) {
    const int n = req.order;
    if (!(req.fc > 0) || !std::isfinite(req.fc)) return "the cutoff must be above 0 Hz";
    if (!(req.R1 > 0) || !(req.R2 > 0) || !std::isfinite(req.R1) || !std::isfinite(req.R2))
        return "the terminations must be above 0 ohm";
    if (req.type != FilterType::elliptic && req.stopDb != 0)
        return "a stopband attenuation is for the elliptic response only";
    switch (req.type) {
    case FilterType::butterworth:
        if (n < 2 || n > 11) return "a butterworth filter has 2 to 11 arms";
        if (req.rippleDb != 0) return "the butterworth response has no ripple";
        if (!isOdd(n) && req.R1 != req.R2) {
            if (req.form == FilterForm::pi && req.R2 > req.R1)
                return "an even-order pi ladder ends in a series arm and needs R2 below R1: use "
                       "the t form";
            if (req.form == FilterForm::t && req.R2 < req.R1)
                return "an even-order t ladder ends in a shunt arm and needs R2 above R1: use the "
                       "pi form";
        }
        return std::nullopt;
    case FilterType::chebyshev:
        if (!isOdd(n))
            return "an even-order chebyshev response has |S21| < 1 at DC, so it cannot join "
                   "equal terminations: use an odd order";
        if (n < 3 || n > 11) return "a chebyshev filter has 3 to 11 arms";
        break;
    case FilterType::elliptic:
        if (n < 3 || n > 9 || !isOdd(n)) return "an elliptic filter has an odd order from 3 to 9";
        break;
    }
    if (req.R1 != req.R2) return "the chebyshev and elliptic ladders join equal terminations";
    if (!(req.rippleDb > 0) || req.rippleDb > 3)
        return "the passband ripple must be above 0 dB and at most 3 dB";
    if (req.type == FilterType::elliptic && (!(req.stopDb > req.rippleDb + 1) || req.stopDb > 150))
        return "the stopband attenuation must be at least 1 dB above the ripple and at most "
               "150 dB";
    return std::nullopt;
}

FilterDesign synthesizeFilter(const FilterSpec& req) {
    if (const auto problem = filterSpecProblem(req)) throw std::invalid_argument(*problem);
    // The extraction's far-end immittance is at least 1 (with W the impedance
    // over R in the t form, the admittance times R in the pi form), so the end
    // it starts from is the one of higher resistance in the pi form and of
    // lower resistance in the t form; when that is R2, the ladder is made from
    // the R2 end and turned round.
    const bool fromR2 = req.form == FilterForm::pi ? req.R2 > req.R1 : req.R2 < req.R1;
    const double Rref = fromR2 ? req.R2 : req.R1;
    const double Rfar = fromR2 ? req.R1 : req.R2;
    const Real ratio = std::max(Rfar, Rref) / std::min(Rfar, Rref);
    Characteristic c;
    switch (req.type) {
    case FilterType::butterworth:
        c = butterworth(req.order, ratio);
        break;
    case FilterType::chebyshev:
        c = chebyshev(req.order, req.rippleDb);
        break;
    case FilterType::elliptic:
        c = elliptic(req.order, req.rippleDb, req.stopDb);
        break;
    }
    const Extraction e = extractLadder(c, ratio);
    FilterDesign design{req, {}, 0, {}};
    const double wc = 2 * std::numbers::pi * req.fc;
    for (std::size_t i = 0; i < e.arms.size(); ++i)
        design.arms.push_back(denormalise(e.arms[i], i % 2 == 1, req.form, Rref, wc));
    if (fromR2) std::reverse(design.arms.begin(), design.arms.end());
    if (req.type == FilterType::elliptic) {
        design.fs = static_cast<double>(c.selectivity) * req.fc;
        for (Real w : c.zeros)
            design.transmissionZeros.push_back(static_cast<double>(w) * req.fc);
    }
    return design;
}

double swrFromRipple(double rippleDb) {
    const double gamma = std::sqrt(-std::expm1(-rippleDb * std::numbers::ln10 / 10));
    return (1 + gamma) / (1 - gamma);
}

double rippleFromSwr(double swr) {
    const double gamma = (swr - 1) / (swr + 1);
    return -10 * std::log1p(-gamma * gamma) / std::numbers::ln10;
}

double ellipticSelectivity(int order, double rippleDb, double stopDb) {
    const Real eps = epsilonOf(rippleDb);
    const Real k1 = eps / std::sqrt(std::expm1(stopDb * std::log(Real{10}) / 10));
    return static_cast<double>(1 / selectivityModulus(order, k1).k);
}

Abcd filterAbcd(const std::vector<FilterArm>& arms, double f) {
    const Complex jw(0, 2 * std::numbers::pi * f);
    auto impedance = [&](const FilterElement& e) {
        return e.kind == ElementKind::L ? jw * e.value : 1.0 / (jw * e.value);
    };
    Abcd m;
    for (const FilterArm& arm : arms) {
        if (arm.place == ArmPlace::series) {
            Complex Y = 0; // the elements in parallel
            for (const FilterElement& e : arm.elements)
                Y += 1.0 / impedance(e);
            m = m * seriesElement(1.0 / Y);
        } else {
            Complex Z = 0; // the elements in series
            for (const FilterElement& e : arm.elements)
                Z += impedance(e);
            m = m * shuntElement(1.0 / Z);
        }
    }
    return m;
}

double filterGainDb(const FilterDesign& design, double f) {
    return transducerGainDb(filterAbcd(design.arms, f), design.req.R1, design.req.R2);
}

namespace {
constexpr std::string_view kTypeNames[] = {"butterworth", "chebyshev", "elliptic"};
constexpr std::string_view kFormNames[] = {"pi", "t"};

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& ch : out)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}
} // namespace

std::string_view filterTypeName(FilterType type) {
    return kTypeNames[static_cast<int>(type)];
}

std::optional<FilterType> parseFilterType(std::string_view name) {
    const std::string key = lower(name);
    for (int i = 0; i < 3; ++i)
        if (key == kTypeNames[i]) return static_cast<FilterType>(i);
    return std::nullopt;
}

std::string_view filterFormName(FilterForm form) {
    return kFormNames[static_cast<int>(form)];
}

std::optional<FilterForm> parseFilterForm(std::string_view name) {
    const std::string key = lower(name);
    for (int i = 0; i < 2; ++i)
        if (key == kFormNames[i]) return static_cast<FilterForm>(i);
    return std::nullopt;
}

} // namespace vorb::rf
