// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Design of the section between R1 and R2 at fo: the lowpass pi network and
// the highpass T network derived from it. Reactances here are magnitudes.
#include "base/Pi.h"
#include "calc/Inputs.h"

namespace vorb {

struct LowpassComponents {
    float C1 = 0; // pF, shunt at the R1 end
    float C2 = 0; // pF, shunt at the R2 end
    float Ls = 0; // nH, series
};

struct HighpassComponents {
    float C1 = 0; // pF, series on the R1 side
    float C2 = 0; // pF, series on the R2 side
    float Lp = 0; // nH, shunt
};

struct SectionDesign {
    float minQ = 0; // kept from one recalculation to the next
    float Q2 = 0;
    float Rv = 0; // ohm, virtual resistance in the middle
    float XC1 = 0;
    float XL1 = 0;
    float XC2 = 0;
    float XL2 = 0;
    float XLs = 0;
    float Xsum = 0; // divisor of the pi-to-T conversion
    float XC1h = 0;
    float XC2h = 0;
    float XLp = 0;
    LowpassComponents lowpass;
    HighpassComponents highpass;
};

struct Components {
    float C = 0; // pF
    float L = 0; // nH
};

// Sets minQ from R1/R2; raises Q1 to it where it is below (switching the
// min-Q mode on) and holds Q1 at it while the mode is on.
void updateMinimumQ(Inputs& inputs, SectionDesign& design, bool& minQMode);

// Q2, the reactances and the six component values from fo, R1, R2 and Q1.
// A Q1 that is not positive is replaced in the inputs.
void designSection(Inputs& inputs, SectionDesign& design);

// The capacitance and the inductance whose reactance at f (MHz) is X (ohm).
Components reactanceToComponents(float f, float X);

} // namespace vorb
