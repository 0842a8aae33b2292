// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// A tank retuned across a band: the coils held as designed, the tune and
// load capacitors found again for an exact match (Zin = R1) at each edge,
// and what the variable capacitors must then reach over all the bands.
#include "rf/AmateurBands.h"
#include "rf/TankDesign.h"

#include <string>
#include <vector>

namespace vorb::rf {

struct Retune {
    bool matched = false;  // false: no pair of capacitors (both at or above 0) matches
    double C1 = 0, C2 = 0; // F
    double RL_dB = 0;      // at R1 with the capacitors found
};

// The tune (net.tune, a shunt capacitor at the plate, then a series coil)
// and load (net.load, the shunt capacitor after that coil) capacitors that
// make the network's input R1 at f, with R2 at the output and every part's
// loss. Ideal parts have a closed form: with Yp = Gp + j Bp the admittance
// the load capacitor sees toward R2 and XL the coil's reactance, the load
// capacitor's susceptance is u Rp^-1 - Bp with
//   u = (Rp +- sqrt(R1 Rp - XL^2)) / XL,  Rp = 1 / Gp,
// of the two the one nearer the load capacitor's present value. Lossy parts
// start from that and go on by Newton's method on Zin = R1.
Retune retuneTank(const TankNetwork& net, double f, double R1, double R2, const Losses& losses);

// The network with these two capacitors in place.
TankNetwork withCapacitors(TankNetwork net, double C1, double C2);

struct BandRetune {
    Band band;
    Retune low, high;      // at the band's edges
    bool ownCoils = false; // the coils are the user's values, not the design's
};
BandRetune retuneBand(const TankNetwork& net, const Band& band, double R1, double R2,
                      const Losses& losses);

// The range of a variable air capacitor taken as usual, maximum over
// minimum (e.g. 25 to 250 pF).
inline constexpr double kVariableCapacitorRatio = 10;

struct CapacitorRange {
    double min = 0, max = 0; // F; both 0 when no band gives a value
};

enum class TankFlagKind {
    noMatch,       // no tune and load capacitor match the band's edge
    tuneBelowZero, // C1 - cout below 0: the valve's own capacitance is already too much
    beyondRange,   // the band needs more than the variable's range from the least value
};

struct TankFlag {
    std::string band;
    TankFlagKind kind;
    const char* part;    // "C1", "C2"
    std::string message; // one line with a suggestion
};

struct TankRanges {
    CapacitorRange tune; // C1 - cout, over every band's edges
    CapacitorRange load; // C2
    std::vector<TankFlag> flags;
};

// The tune capacitor is C1 less cout (F), the valve's output capacitance
// and strays across the same points.
TankRanges capacitorRanges(const std::vector<BandRetune>& bands, double cout,
                           double ratio = kVariableCapacitorRatio);

} // namespace vorb::rf
