// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// A built ladder driven from a source of resistance R1 into a load of any
// impedance: the figures of one frequency and of a sweep, and the parts'
// stress.
#include "rf/Ladder.h"
#include "rf/Load.h"
#include "rf/Stress.h"
#include "rf/Sweep.h"

#include <vector>

namespace vorb::rf {

// The figures into ZL. G is the power into the load's resistance over the
// power available from the source; RL is taken at the R1 end against R1;
// the transfer is 2 sqrt(R1 Re ZL) I2 / EMF, whose square magnitude is G;
// dissipated is the power into the network over the power into the load.
// S is the network's alone, referred to ref. For ZL = R2 these are the
// figures analysePoint gives. Re ZL must lie above 0.
// dZL is the load's d(impedance)/d(omega) at f, for the group delay.
PointAnalysis analyseIntoImpedance(const Ladder& ladder, double f, double R1, Complex ZL,
                                   const Losses& losses, const Reference& ref, Complex dZL = 0.0);

// The same into the load's impedance at f (LoadError outside a measured
// load's range).
PointAnalysis analyseIntoLoad(const Ladder& ladder, double f, double R1, const Load& load,
                              const Losses& losses, const Reference& ref);

NetworkSweep sweepIntoLoad(const Ladder& ladder, const std::vector<double>& f, double R1,
                           const Load& load, const Losses& losses, const Reference& ref);

// The parts' stress at f with power_W available from the R1 source.
LadderStress stressIntoLoad(const Ladder& ladder, double f, double power_W, double R1,
                            const Load& load, const Losses& losses);

} // namespace vorb::rf
