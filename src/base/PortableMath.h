// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The elementary functions the network engine and its writers use, written
// with nothing but +, -, *, / and sqrt on doubles, so that every build (the
// native one with glibc, the web page's with its own C library) gets the
// same bits from the same arguments. Each is within about one unit in the
// last place of the exact value; the code that calls them is compiled
// without contraction into fused multiply-adds (-ffp-contract=off), which
// would round differently where a machine has them.
//
// sin and cos reduce their argument with pi/2 in three parts, exact enough
// below 2^20 pi/2 (about 1.6e6); beyond that they lose accuracy (the engine
// takes them of angles and of 2 pi times a unit draw).

namespace vorb::portable {

double log(double x);
double log10(double x);
double log1p(double x);
double exp(double x);
double pow(double x, double y);
double sin(double x);
double cos(double x);
double atan2(double y, double x);
double hypot(double x, double y);

// pow(base, y) for one finite base > 0 and many y, its logarithm taken once:
// the same bits as pow.
class PowersOf {
public:
    explicit PowersOf(double base);
    double operator()(double y) const;

private:
    double base_, logHi_ = 0, logLo_ = 0;
};

} // namespace vorb::portable
