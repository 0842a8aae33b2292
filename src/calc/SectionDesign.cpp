// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "calc/SectionDesign.h"

#include "calc/StoredFloat.h"

namespace vorb {

namespace {

// A resistance ratio of at most 1 leaves no real Q; the float nearest to
// 1.000001 keeps the square root real and above 0.
constexpr float kRatioFloor = 1.0f + 0x1p-20f;

// Stands in for a Q1 that is not positive and for a virtual resistance that
// has come out as 0.
constexpr float kSmallPositive = 0.0001f;

float floored(float ratio) {
    return ratio <= 1 ? kRatioFloor : ratio;
}

} // namespace

void updateMinimumQ(Inputs& inputs, SectionDesign& design, bool& minQMode) {
    const float ratio = floored(store(Ext{inputs.R1} / inputs.R2));
    design.minQ = store(sqrtChecked(Ext{ratio} - 1));
    if (inputs.Q1 < design.minQ) {
        inputs.Q1 = design.minQ;
        minQMode = true;
    }
    if (minQMode) inputs.Q1 = design.minQ;
}

void designSection(Inputs& inputs, SectionDesign& d) {
    if (inputs.Q1 <= 0) inputs.Q1 = kSmallPositive;
    const float Q1 = inputs.Q1;
    const float R1 = inputs.R1;
    const float R2 = inputs.R2;

    // Lowpass pi: R1 down to Rv with Q1, then Rv up to R2.
    d.Rv = store(Ext{R1} / (sq(Q1) + 1));
    d.XC1 = store(Ext{R1} / Q1);
    d.XL1 = store(Ext{d.Rv} * Q1);
    if (d.Rv == 0) d.Rv = kSmallPositive;
    const float ratio2 = floored(store(Ext{R2} / d.Rv));
    d.Q2 = store(sqrtChecked(Ext{ratio2} - 1));
    d.XC2 = store(Ext{R2} / d.Q2);
    d.XL2 = store(Ext{d.Rv} * d.Q2);
    d.XLs = store(Ext{d.XL1} + d.XL2);

    // Highpass: the same pi with the reactances exchanged, turned into a T.
    d.Xsum = store(Ext{d.XC2} - d.XLs + d.XC1);
    d.XC1h = store(Ext{d.XC1} * d.XLs / d.Xsum);
    d.XC2h = store(Ext{d.XC2} * d.XLs / d.Xsum);
    d.XLp = store(Ext{d.XC1} * d.XC2 / d.Xsum);

    // Both values of every conversion are formed, the unused ones too, so
    // each conversion can fault alike.
    const float fo = inputs.fo;
    d.lowpass.C1 = reactanceToComponents(fo, d.XC1).C;
    d.lowpass.C2 = reactanceToComponents(fo, d.XC2).C;
    d.lowpass.Ls = reactanceToComponents(fo, d.XLs).L;
    d.highpass.C1 = reactanceToComponents(fo, d.XC1h).C;
    d.highpass.C2 = reactanceToComponents(fo, d.XC2h).C;
    d.highpass.Lp = reactanceToComponents(fo, d.XLp).L;
}

Components reactanceToComponents(float f, float X) {
    Components c;
    c.C = store(Ext{1e6f} / (Ext{X} * f * kPi * 2));
    c.L = store(Ext{X} / (Ext{f} * kPi * 2) * 1000);
    return c;
}

} // namespace vorb
