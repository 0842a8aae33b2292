// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The output tank of a valve amplifier: a pi (C1 tune, L1, C2 load) from the
// plate load R1 to the load R2, or a pi-L (the pi to a middle resistance,
// then a series L2 to R2), designed for a loaded Q at one frequency, and the
// tank as a ladder of arms that the analyses walk.
#include "rf/ArmPlace.h"
#include "rf/Parts.h"
#include "rf/TwoPort.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace vorb::rf {

// A design the inputs cannot give: the message is one line for the user.
struct TankRefusal : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// What the loaded Q of a pi means.
enum class QDefinition {
    r1,    // Q = R1 / X(C1): the input half's Q alone
    total, // Q = Q1 + Q2, the sum of both halves' Q (the handbooks' since the mid-1990s)
};
const char* qDefinitionName(QDefinition d); // "r1", "total"

// The least Q that takes R1 to R2 under the definition: the pi then has one
// capacitor open (an L network). r1: sqrt(R1/R2 - 1), or 0 when R1 <= R2;
// total: sqrt(Rhigh/Rlow - 1).
double leastQ(double R1, double R2, QDefinition d);

// A pi as two L halves back to back through the virtual resistance Rv
// below both terminations: Q1 = sqrt(R1/Rv - 1), Q2 = sqrt(R2/Rv - 1),
// X(C1) = R1/Q1, X(C2) = R2/Q2, X(L) = Rv (Q1 + Q2).
struct PiDesign {
    double C1 = 0, L = 0, C2 = 0; // F, H, F
    double Rv = 0;                // ohm
    double Q1 = 0, Q2 = 0;
};

// Refuses (TankRefusal) Q below leastQ, and terminations or f not above 0.
PiDesign designPi(double R1, double R2, double f, double Q, QDefinition d);

// The pi to Rmid, then the L-section from Rmid down to R2: a shunt C across
// Rmid (joined with the pi's C2) and a series L2 to the load.
struct PiLDesign {
    PiDesign pi;                               // R1 to Rmid
    double Rmid = 0;                           // ohm
    double Cmid = 0;                           // the L-section's shunt capacitor, F
    double L2 = 0;                             // H
    double C2() const { return pi.C2 + Cmid; } // the one load capacitor at the middle
};

// The middle resistance taken when none is given: sqrt(R1 R2).
double defaultMiddleResistance(double R1, double R2);
// Refuses Rmid not above R2 and a Q below what R1 to Rmid needs.
PiLDesign designPiL(double R1, double R2, double Rmid, double f, double Q, QDefinition d);

// The tank as a ladder from the plate end: each arm one part, in series or
// across the line. The two variable capacitors are named by index.

struct TankPart {
    const char* name;
    ArmPlace place;
    Part part;
};

struct TankNetwork {
    std::vector<TankPart> parts; // from the R1 end
    int tune = 0;                // index of C1
    int load = 2;                // index of C2
};

// C1 shunt, L1 series, C2 shunt.
TankNetwork piNetwork(const PiDesign& d);
// C1 shunt, L1 series, C2 shunt (the joined capacitor), L2 series.
TankNetwork piLNetwork(const PiLDesign& d);

// The network's chain matrix at f with its parts' losses.
Abcd tankAbcd(const TankNetwork& net, double f, const Losses& losses);

// The network solved at f with the load ZL, driven at the plate by whatever
// current gives 1 V rms across the load; scale all of it by one factor for
// any other drive.
struct ArmState {
    Complex V, I; // across and through the part
};
struct TankSolution {
    std::vector<ArmState> parts;
    Complex V1, I1; // at the plate, I1 into the network
    Complex V2, I2; // across the load, I2 into it
};
TankSolution solveTank(const TankNetwork& net, double f, const Losses& losses, Complex ZL);

// The impedance the plate sees with ZL at the output.
Complex tankInputImpedance(const TankNetwork& net, double f, const Losses& losses, Complex ZL);
// Z21 = V2 / I1 with R2 across the output: the load's voltage per ampere of
// plate current, the plate an ideal current source.
Complex transferImpedance(const TankNetwork& net, double f, const Losses& losses, double R2);

} // namespace vorb::rf
