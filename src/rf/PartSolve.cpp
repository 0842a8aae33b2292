// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/PartSolve.h"

#include "base/PortableMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace vorb::rf {

namespace {

// w = (alpha t + beta) / (gamma t + delta).
struct Moebius {
    Complex alpha, beta, gamma, delta;

    [[nodiscard]] Complex operator()(Complex t) const {
        return (alpha * t + beta) / (gamma * t + delta);
    }
};

// The map that takes z1, z2, z3 to 0, 1, infinity, as coefficients.
Moebius crossRatio(const std::array<Complex, 3>& z) {
    return {z[1] - z[2], -z[0] * (z[1] - z[2]), z[1] - z[0], -z[2] * (z[1] - z[0])};
}

// The Moebius map through three points: t[i] to w[i].
Moebius through(const std::array<Complex, 3>& t, const std::array<Complex, 3>& w) {
    const Moebius a = crossRatio(t), b = crossRatio(w);
    // b^-1 composed with a; the inverse's matrix is the adjugate.
    return {b.delta * a.alpha - b.beta * a.gamma, b.delta * a.beta - b.beta * a.delta,
            -b.gamma * a.alpha + b.alpha * a.gamma, -b.gamma * a.beta + b.alpha * a.delta};
}

double omega(double f) {
    return 2.0 * std::numbers::pi * f;
}

// The value of a part of this kind whose reactance at f is X.
double valueOfReactance(PartKind kind, double X, double f) {
    return kind == PartKind::inductor ? X / omega(f) : -1.0 / (omega(f) * X);
}

bool realisable(PartKind kind, double X) {
    return std::isfinite(X) && (kind == PartKind::inductor ? X > 0 : X < 0);
}

Complex reflection(const Ladder& ladder, const SolveProblem& p) {
    const Complex Zin = inputImpedance(ladderAbcd(ladder, p.f, p.losses), p.terms.R2);
    return (Zin - p.terms.R1) / (Zin + p.terms.R1);
}

// Reactances a part is tried at: about the built one, of its sign.
std::array<Complex, 3> samplesAbout(double X) {
    return {0.5 * X, X, 2.0 * X};
}

class Problem {
public:
    Problem(const Ladder& built, const SolveProblem& p) : ladder_(built), p_(p) {}

    double reactance(std::size_t i) const { return partReactance(ladder_.parts[i], p_.f); }
    void setReactance(std::size_t i, double X) {
        ladder_.parts[i].value = valueOfReactance(ladder_.parts[i].kind, X, p_.f);
    }
    PartKind kind(std::size_t i) const { return ladder_.parts[i].kind; }
    const Ladder& ladder() const { return ladder_; }

    // Gamma as a function of part i's reactance, the others as they are.
    Moebius gammaOf(std::size_t i) {
        const double X = reactance(i);
        const std::array<Complex, 3> t = samplesAbout(X);
        std::array<Complex, 3> w;
        for (std::size_t k = 0; k < 3; ++k) {
            setReactance(i, t[k].real());
            w[k] = reflection(ladder_, p_);
        }
        setReactance(i, X);
        return through(t, w);
    }

private:
    Ladder ladder_;
    SolveProblem p_;
};

// The real roots of a t^2 + b t + c, fewer when it degenerates.
std::vector<double> realRoots(double a, double b, double c) {
    const double scale = std::max({std::fabs(a), std::fabs(b), std::fabs(c)});
    if (scale == 0) return {};
    if (std::fabs(a) <= 1e-12 * scale) {
        if (b == 0) return {};
        return {-c / b};
    }
    const double disc = b * b - 4 * a * c;
    if (disc < 0) return {};
    // The root that does not cancel, then the other from the product.
    const double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
    if (q == 0) return {0.0};
    return {q / a, c / q};
}

PartSolution bestOne(Problem problem, std::size_t i, const SolveProblem& p) {
    const Moebius g = problem.gammaOf(i);
    // |Gamma(t)|^2 = N(t) / D(t), both quadratics; N' D - N D' = 0 is a
    // quadratic too, its cubic terms cancelling.
    const double a = norm(g.alpha), b = (g.alpha * conj(g.beta)).real(), c = norm(g.beta);
    const double d = norm(g.gamma), e = (g.gamma * conj(g.delta)).real(), h = norm(g.delta);
    std::optional<double> best;
    double least = abs(g.alpha / g.gamma); // as t goes to either infinity
    for (double t : realRoots(a * e - b * d, a * h - c * d, b * h - c * e)) {
        const double m = abs(g(t));
        if (m < least) {
            least = m;
            best = t;
        }
    }
    if (!best) return {std::nullopt, ImpossiblePart{i, 0}};
    if (!realisable(problem.kind(i), *best))
        return {std::nullopt, ImpossiblePart{i, valueOfReactance(problem.kind(i), *best, p.f)}};
    problem.setReactance(i, *best);
    return {problem.ladder(), std::nullopt};
}

// How far the solved values lie from the built ones, on a log scale.
double distance(const Ladder& a, const Ladder& b) {
    double d = 0;
    for (std::size_t i = 0; i < a.parts.size(); ++i)
        d += std::fabs(portable::log(a.parts[i].value / b.parts[i].value));
    return d;
}

PartSolution exactTwo(Problem problem, std::size_t i, std::size_t j, const SolveProblem& p) {
    // The reactance j needs for Gamma = 0, as a function of i's.
    const double Xi = problem.reactance(i);
    const std::array<Complex, 3> t = samplesAbout(Xi);
    std::array<Complex, 3> need;
    for (std::size_t k = 0; k < 3; ++k) {
        problem.setReactance(i, t[k].real());
        const Moebius g = problem.gammaOf(j);
        need[k] = -g.beta / g.alpha;
    }
    problem.setReactance(i, Xi);
    const Moebius m = through(t, need);
    // Im[(P t + Q) conj(R t + S)] = 0 for real t.
    const Complex P = m.alpha, Q = m.beta, R = m.gamma, S = m.delta;
    const std::vector<double> roots =
        realRoots((P * conj(R)).imag(), (P * conj(S) + Q * conj(R)).imag(), (Q * conj(S)).imag());
    std::optional<Ladder> best;
    std::optional<ImpossiblePart> impossible;
    for (double ti : roots) {
        const double tj = m(ti).real();
        const bool okI = realisable(problem.kind(i), ti), okJ = realisable(problem.kind(j), tj);
        if (okI && okJ) {
            Problem solved = problem;
            solved.setReactance(i, ti);
            solved.setReactance(j, tj);
            if (!best ||
                distance(solved.ladder(), problem.ladder()) < distance(*best, problem.ladder()))
                best = solved.ladder();
        } else if (!impossible) {
            const std::size_t bad = okI ? j : i;
            impossible =
                ImpossiblePart{bad, valueOfReactance(problem.kind(bad), okI ? tj : ti, p.f)};
        }
    }
    if (best) return {best, std::nullopt};
    return {std::nullopt, impossible ? impossible : ImpossiblePart{i, 0}};
}

} // namespace

PartSolution solveParts(const Ladder& built, const std::vector<std::size_t>& parts,
                        const SolveProblem& problem) {
    for (std::size_t i : parts)
        if (i >= built.parts.size()) throw std::invalid_argument("no such part in the ladder");
    Problem p(built, problem);
    if (parts.size() == 1) return bestOne(p, parts[0], problem);
    if (parts.size() == 2 && parts[0] != parts[1]) return exactTwo(p, parts[0], parts[1], problem);
    throw std::invalid_argument("solve one part or two distinct ones");
}

} // namespace vorb::rf
