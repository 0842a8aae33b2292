// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// What a designed tank does in the amplifier: the harmonics of the plate
// current that reach the load, the share of the plate's power that reaches
// it, and what every part must stand. The plate is taken as an ideal
// current source throughout (a valve's plate resistance is far above the
// tank's R1).
#include "rf/Stress.h"
#include "rf/TankDesign.h"

#include <vector>

namespace vorb::rf {

// The rule for spurious emissions by the fundamental's frequency: 43 dB
// below it under 30 MHz, 60 dB from 30 MHz (to 225 MHz).
double defaultSpurLimitDb(double f);

struct HarmonicLevel {
    int n = 0;
    double dBc = 0;       // 20 log10 |In Z21(n f)| / |I1 Z21(f)|; -infinity for none
    double limit_dBc = 0; // the limit as a level: minus the dB below
    bool pass = false;    // dBc at or below limit_dBc
};

// n = 2 .. kHighestHarmonic at the load R2 for the plate current's pulse
// of the conduction angle (degrees) at the fundamental f.
std::vector<HarmonicLevel> harmonicLevels(const TankNetwork& net, double f, double R2,
                                          const Losses& losses, double conductionDeg,
                                          double spurLimitDb);

// The tank delivering load_W into R2 at f.
struct TankPower {
    double efficiency = 0; // load over input, 0..1
    double input_W = 0;    // from the plate
    double load_W = 0;
    double loss_W = 0;          // input less load
    std::vector<double> part_W; // each part's share of the loss, in the network's order
};
TankPower tankPower(const TankNetwork& net, double f, double R2, const Losses& losses,
                    double load_W);

struct TankPartStress {
    double Vpeak = 0; // across the part, V
    double Irms = 0;  // through it, A
};

struct TankStress {
    std::vector<TankPartStress> parts;
    double plateVpeak = 0;    // RF at the plate
    double blockingVpeak = 0; // the plate's DC blocking capacitor: plateV_dc + plateVpeak
    double load_W = 0;
};

// At the matched load R2, the plate driven for load_W into it; plateV_dc
// the supply (0 when not known).
TankStress tankStress(const TankNetwork& net, double f, double R2, const Losses& losses,
                      double load_W, double plateV_dc);

struct TankPartWorst {
    WorstFigure Vpeak, Irms;
};

struct TankWorstStress {
    double swr = 1;
    std::vector<TankPartWorst> parts;
    WorstFigure plateVpeak, blockingVpeak;
};

// The plate current held at the matched case's, the load's reflection
// stepped round the circle of this SWR (phases points from 0 degrees): the
// most of each figure and where.
TankWorstStress tankStressOverSwr(const TankNetwork& net, double f, double R2, const Losses& losses,
                                  double load_W, double plateV_dc, double swr, int phases = 360);

} // namespace vorb::rf
