// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/TankDesign.h"

#include "base/PortableMath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace vorb::rf {

namespace {

// Designs pi and pi-L matching networks from the terminations, frequency and loaded Q, and solves
// them as circuits. A pi is treated as two L-sections meeting at a virtual resistance Rv, and a
// pi-L adds a third from Rmid down to R2. piNetwork and piLNetwork list the parts from plate to
// load; tankAbcd multiplies them in that order, while solveTank walks back from the load. The
// input and transfer impedances are read from solveTank's result.
double omega(double f) {
    return 2.0 * std::numbers::pi * f;
}

// Four significant digits for the refusal messages: 1234.6 reads as 1235.
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", v);
    return text;
}

void checkTerminations(double R1, double R2, double f) {
    // The tests are written as a negated "above 0" so that NaN, which fails every comparison, is
    // refused too.
    if (!(R1 > 0 && std::isfinite(R1))) throw TankRefusal("R1 must be above 0 ohm");
    if (!(R2 > 0 && std::isfinite(R2))) throw TankRefusal("R2 must be above 0 ohm");
    if (!(f > 0 && std::isfinite(f))) throw TankRefusal("the frequency must be above 0 Hz");
}

// The Q of an L-section between R and a lower Rv, from R / Rv = 1 + Q^2: 500 ohm to 50 ohm gives
// 3. The clamp turns an R at or below Rv into 0 instead of the root of a negative number.
double halfQ(double R, double Rv) {
    return std::sqrt(std::max(R / Rv - 1.0, 0.0));
}

// Q1 + Q2 falls as Rv rises; Q >= leastQ puts the root in
// [Rlow / (1 + Q^2), Rlow], where the sum is at least Q at the low end
// (its Rlow half alone is Q there) and at most Q at the high end.
double virtualResistanceForTotalQ(double R1, double R2, double Q) {
    const double Rlow = std::min(R1, R2);
    // Bisecting the logarithm gives the same relative precision for any size of resistance. The
    // count of 200 ends the loop where neighbouring doubles lie further apart than 1e-15. A sum
    // above Q means Rv is too low, so the low end moves up.
    double lo = portable::log(Rlow / (1.0 + Q * Q)), hi = portable::log(Rlow);
    for (int i = 0; i < 200 && hi - lo > 1e-15; ++i) {
        const double mid = 0.5 * (lo + hi);
        const double Rv = portable::exp(mid);
        (halfQ(R1, Rv) + halfQ(R2, Rv) > Q ? lo : hi) = mid;
    }
    return portable::exp(0.5 * (lo + hi));
}

Complex admittance(const Part& part, double f, const Losses& losses) {
    // A zero capacitor arises at the least Q, where one half of the pi vanishes. Its impedance has
    // no finite value, so the open arm is answered before the division.
    if (part.kind == PartKind::capacitor && part.value == 0) return 0.0; // left open
    return 1.0 / partImpedance(part, f, losses);
}

} // namespace

const char* qDefinitionName(QDefinition d) {
    return d == QDefinition::r1 ? "r1" : "total";
}

// With Q defined at R1, only R1 has to come down to R2, and an R1 below R2 needs no Q at all. With
// the total, Rv may not exceed the smaller resistance, so the larger one sets the least.
double leastQ(double R1, double R2, QDefinition d) {
    if (d == QDefinition::r1) return halfQ(R1, R2);
    return halfQ(std::max(R1, R2), std::min(R1, R2));
}

PiDesign designPi(double R1, double R2, double f, double Q, QDefinition d) {
    checkTerminations(R1, R2, f);
    const double least = leastQ(R1, R2, d);
    if (!(Q > 0 && std::isfinite(Q))) throw TankRefusal("the loaded Q must be above 0");
    // The slack admits a Q equal to the least one but rounded just under it; halfQ's clamp then
    // absorbs the tiny negative remainder.
    if (Q < least * (1.0 - 1e-12))
        throw TankRefusal("Q " + number(Q) + " is below what the band needs: " + number(R1) +
                          " ohm to " + number(R2) + " ohm takes a Q of at least " + number(least) +
                          " (Q defined as " + qDefinitionName(d) + ")");
    PiDesign p;
    if (d == QDefinition::r1) {
        // For 5000 ohm and a Q of 12, Rv is 5000 / 145 = 34.5 ohm, and a 50 ohm R2 then gives Q2 =
        // 0.67.
        p.Rv = R1 / (1.0 + Q * Q);
        p.Q1 = Q;
    } else {
        p.Rv = virtualResistanceForTotalQ(R1, R2, Q);
        p.Q1 = halfQ(R1, p.Rv);
    }
    p.Q2 = halfQ(R2, p.Rv);
    const double w = omega(f);
    // A shunt arm's reactance is R / Q, which gives C = Q / (w R). The series arms are Rv Q1 and
    // Rv Q2, and one coil serves as both.
    p.C1 = p.Q1 / (w * R1);
    p.C2 = p.Q2 / (w * R2);
    p.L = p.Rv * (p.Q1 + p.Q2) / w;
    return p;
}

double defaultMiddleResistance(double R1, double R2) {
    return std::sqrt(R1 * R2);
}

PiLDesign designPiL(double R1, double R2, double Rmid, double f, double Q, QDefinition d) {
    checkTerminations(R1, R2, f);
    // At Rmid = R2 the L-section would have a Q of 0 and L2 would vanish.
    if (!(Rmid > R2 && std::isfinite(Rmid)))
        throw TankRefusal("the middle resistance " + number(Rmid) + " ohm must be above R2 " +
                          number(R2) + " ohm");
    PiLDesign p;
    // The pi sees Rmid as its load, so Q covers the pi alone and not QL, and a refusal from here
    // names Rmid as the far resistance.
    p.pi = designPi(R1, Rmid, f, Q, d);
    p.Rmid = Rmid;
    const double QL = halfQ(Rmid, R2);
    const double w = omega(f);
    p.Cmid = QL / (w * Rmid);
    p.L2 = QL * R2 / w;
    return p;
}

TankNetwork piNetwork(const PiDesign& d) {
    return {{{"C1", ArmPlace::shunt, {PartKind::capacitor, d.C1}},
             {"L1", ArmPlace::series, {PartKind::inductor, d.L}},
             {"C2", ArmPlace::shunt, {PartKind::capacitor, d.C2}}},
            0,
            2};
}

TankNetwork piLNetwork(const PiLDesign& d) {
    TankNetwork net = piNetwork(d.pi);
    // Index 2 is C2 as piNetwork lays the parts out, so that order must hold. L2 goes last, next
    // to the load.
    net.parts[2].part.value = d.C2();
    net.parts.push_back({"L2", ArmPlace::series, {PartKind::inductor, d.L2}});
    return net;
}

Abcd tankAbcd(const TankNetwork& net, double f, const Losses& losses) {
    Abcd m;
    // Matrix products do not commute, so the parts must be taken from the plate end onwards.
    for (const TankPart& p : net.parts)
        m = m * (p.place == ArmPlace::series ? seriesElement(partImpedance(p.part, f, losses))
                                             : shuntElement(admittance(p.part, f, losses)));
    return m;
}

TankSolution solveTank(const TankNetwork& net, double f, const Losses& losses, Complex ZL) {
    // From the load back to the plate with 1 V across the load.
    TankSolution s;
    s.parts.resize(net.parts.size());
    s.V2 = 1.0;
    // ZL must not be 0, since no current could put 1 V across a short.
    s.I2 = 1.0 / ZL;
    Complex V = s.V2, I = s.I2;
    // The index is tested before it is lowered, so it runs from the last part to 0 without
    // wrapping, and an empty network leaves the plate values equal to the load's.
    for (std::size_t i = net.parts.size(); i-- > 0;) {
        const TankPart& p = net.parts[i];
        if (p.place == ArmPlace::series) {
            // A series arm carries the current found so far and adds its drop to the voltage; a
            // shunt arm takes the voltage and adds its current.
            const Complex Vpart = I * partImpedance(p.part, f, losses);
            s.parts[i] = {Vpart, I};
            V += Vpart;
        } else {
            const Complex Ipart = V * admittance(p.part, f, losses);
            s.parts[i] = {V, Ipart};
            I += Ipart;
        }
    }
    s.V1 = V;
    s.I1 = I;
    return s;
}

Complex tankInputImpedance(const TankNetwork& net, double f, const Losses& losses, Complex ZL) {
    const TankSolution s = solveTank(net, f, losses, ZL);
    return s.V1 / s.I1;
}

// V2 is 1 V in the solution, so V2 / I1 is simply 1 / I1: load volts per ampere of plate current.
Complex transferImpedance(const TankNetwork& net, double f, const Losses& losses, double R2) {
    return 1.0 / solveTank(net, f, losses, R2).I1;
}

} // namespace vorb::rf
