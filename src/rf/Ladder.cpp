// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/Ladder.h"

#include "base/PortableMath.h"

#include <cmath>
#include <numbers>

namespace vorb::rf {

namespace {

Complex reciprocal(Complex z) {
    return conj(z) / norm(z);
}

// The parts [first, last) of one arm.
struct Arm {
    Placement placement;
    std::size_t first, last;
};

std::vector<Arm> armsOf(const Ladder& ladder) {
    std::vector<Arm> arms;
    const std::vector<PartSlot>& slots = ladder.topology->parts;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (arms.empty() || slots[i].arm != slots[arms.back().first].arm)
            arms.push_back({ladder.topology->arms[static_cast<std::size_t>(slots[i].arm)], i, i});
        arms.back().last = i + 1;
    }
    return arms;
}

// The arm's own impedance from its parts' impedances Z(i): one part as it
// is, several joined (in parallel in a series arm, in series in a shunt arm).
template <typename PartZ> Complex armImpedance(const PartZ& Z, const Arm& arm) {
    if (arm.last - arm.first == 1) return Z(arm.first);
    Complex sum = 0;
    for (std::size_t i = arm.first; i < arm.last; ++i)
        sum += arm.placement == Placement::series ? reciprocal(Z(i)) : Z(i);
    return arm.placement == Placement::series ? reciprocal(sum) : sum;
}

Complex armImpedance(const std::vector<Complex>& Z, const Arm& arm) {
    return armImpedance([&](std::size_t i) { return Z[i]; }, arm);
}

std::vector<Complex> partImpedances(const Ladder& ladder, double f, const Losses& losses) {
    std::vector<Complex> Z;
    Z.reserve(ladder.parts.size());
    for (const Part& part : ladder.parts)
        Z.push_back(partImpedance(part, f, losses));
    return Z;
}

} // namespace

Ladder designedLadder(const Topology& topology, const SectionState& state) {
    return {&topology, topology.design(state)};
}

Placement placement(const Ladder& ladder, std::size_t index) {
    return ladder.topology->arms[static_cast<std::size_t>(armOf(ladder, index))];
}

const char* partName(const Ladder& ladder, std::size_t index) {
    return ladder.topology->parts[index].name;
}

int armOf(const Ladder& ladder, std::size_t index) {
    return ladder.topology->parts[index].arm;
}

// Arm by arm as armsOf finds them, with nothing allocated: a sweep calls
// this at every point.
Abcd ladderAbcd(const Ladder& ladder, double f, const Losses& losses) {
    const std::vector<PartSlot>& slots = ladder.topology->parts;
    const auto Z = [&](std::size_t i) { return partImpedance(ladder.parts[i], f, losses); };
    Abcd m;
    for (std::size_t first = 0; first < slots.size();) {
        std::size_t last = first + 1;
        while (last < slots.size() && slots[last].arm == slots[first].arm)
            ++last;
        const Arm arm{ladder.topology->arms[static_cast<std::size_t>(slots[first].arm)], first,
                      last};
        const Complex Za = armImpedance(Z, arm);
        m = m *
            (arm.placement == Placement::series ? seriesElement(Za) : shuntElement(reciprocal(Za)));
        first = last;
    }
    return m;
}

AbcdSlope ladderAbcdSlope(const Ladder& ladder, double f, const Losses& losses) {
    const std::vector<Complex> Z = partImpedances(ladder, f, losses);
    std::vector<Complex> dZ;
    dZ.reserve(ladder.parts.size());
    for (const Part& part : ladder.parts)
        dZ.push_back(partImpedanceSlope(part, f, losses));
    // (M E)' = M' E + M E', one arm's element E at a time.
    AbcdSlope s{Abcd{}, Abcd{0.0, 0.0, 0.0, 0.0}};
    const auto times = [](const Abcd& a, const Abcd& b) { return a * b; };
    const auto plus = [](const Abcd& a, const Abcd& b) {
        return Abcd{a.A + b.A, a.B + b.B, a.C + b.C, a.D + b.D};
    };
    for (const Arm& arm : armsOf(ladder)) {
        const Complex Za = armImpedance(Z, arm);
        Complex dZa = 0;
        for (std::size_t i = arm.first; i < arm.last; ++i)
            // In parallel: Za = 1 / sum(1 / Zi), so dZa = Za^2 sum(dZi / Zi^2).
            dZa += arm.placement == Placement::series && arm.last - arm.first > 1
                       ? Za * Za * dZ[i] / (Z[i] * Z[i])
                       : dZ[i];
        Abcd e, de{0.0, 0.0, 0.0, 0.0};
        if (arm.placement == Placement::series) {
            e = seriesElement(Za);
            de.B = dZa;
        } else {
            e = shuntElement(reciprocal(Za));
            de.C = -dZa / (Za * Za);
        }
        s.dm = plus(times(s.dm, e), times(s.m, de));
        s.m = times(s.m, e);
    }
    return s;
}

namespace {

// Every part's voltage and current with one ampere into the load ZL, walked
// from the load back to the source.
LadderSolution perAmpereIntoLoad(const Ladder& ladder, const std::vector<Complex>& Z, Complex ZL) {
    const std::vector<Arm> arms = armsOf(ladder);
    LadderSolution s;
    s.parts.resize(ladder.parts.size());
    s.I2 = 1.0;
    s.V2 = ZL;
    Complex V = s.V2, I = s.I2;
    for (auto a = arms.rbegin(); a != arms.rend(); ++a) {
        const bool single = a->last - a->first == 1;
        if (a->placement == Placement::series) {
            const Complex Va = armImpedance(Z, *a) * I;
            for (std::size_t i = a->first; i < a->last; ++i)
                s.parts[i] = single ? PartState{Va, I} : PartState{Va, Va / Z[i]};
            V += Va;
        } else {
            const Complex Ia = V / armImpedance(Z, *a);
            for (std::size_t i = a->first; i < a->last; ++i)
                s.parts[i] = single ? PartState{V, Ia} : PartState{Z[i] * Ia, Ia};
            I += Ia;
        }
    }
    s.V1 = V;
    s.I1 = I;
    return s;
}

} // namespace

LadderSolution solveLadder(const Ladder& ladder, double f, const Losses& losses, Complex emf,
                           Complex Zs, Complex ZL) {
    // One ampere into the load, then everything scaled to the source's EMF.
    LadderSolution s = perAmpereIntoLoad(ladder, partImpedances(ladder, f, losses), ZL);
    const Complex k = emf / (s.V1 + Zs * s.I1);
    for (PartState& p : s.parts) {
        p.V *= k;
        p.I *= k;
    }
    s.V1 *= k;
    s.I1 *= k;
    s.V2 *= k;
    s.I2 *= k;
    return s;
}

double partsDissipationDb(const Ladder& ladder, double f, const Losses& losses, Complex ZL) {
    const std::vector<Complex> Z = partImpedances(ladder, f, losses);
    const LadderSolution s = perAmpereIntoLoad(ladder, Z, ZL);
    double heat = 0; // W, with one ampere into the load
    for (std::size_t i = 0; i < Z.size(); ++i)
        heat += norm(s.parts[i].I) * Z[i].real();
    return 10.0 / std::numbers::ln10 * portable::log1p(heat / ZL.real());
}

double emfForAvailablePower(double P, double R1) {
    return std::sqrt(4.0 * P * R1);
}

} // namespace vorb::rf
