// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Capacitors and inductors with a finite unloaded Q, modelled as a reactance
// with a resistance in series.
#include "rf/TwoPort.h"

#include <limits>

namespace vorb::rf {

enum class PartKind { capacitor, inductor };

struct Part {
    PartKind kind;
    double value; // F or H
};

// How the series resistance follows frequency.
enum class QLaw {
    fixed,    // R = |X(fo)| / Qu, the same at every frequency
    constant, // R = |X(f)| / Qu: Qu holds at every frequency
};

struct Losses {
    double QuL = std::numeric_limits<double>::infinity();
    double QuC = std::numeric_limits<double>::infinity();
    QLaw law = QLaw::fixed;
    double fo = 0; // Hz, where the fixed law sets the resistance
};

// The reactance of the part at f (Hz): omega L, or -1 / (omega C).
double partReactance(const Part& part, double f);
// The series resistance of the part at f under the losses' law.
double partResistance(const Part& part, double f, const Losses& losses);
// Resistance plus reactance.
Complex partImpedance(const Part& part, double f, const Losses& losses);
// d(impedance)/d(omega) at f: of the reactance, and of the resistance where
// the law makes it follow frequency.
Complex partImpedanceSlope(const Part& part, double f, const Losses& losses);

} // namespace vorb::rf
