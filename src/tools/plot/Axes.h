// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Axis scales and their ticks: a log or linear frequency axis and linear dB
// axes, each mapping values onto a span of plot coordinates.
#include <string>
#include <vector>

namespace vorb::plot {

struct Tick {
    double value = 0;
    bool major = false;
    bool labelled = false;
};

// Maps [low, high] onto [from, to] in plot coordinates (to < from for an
// axis that grows upwards), linearly or in the logarithm of the value.
class Scale {
public:
    Scale(double low, double high, double from, double to, bool logarithmic);
    double operator()(double value) const;
    double low() const { return low_; }
    double high() const { return high_; }
    bool logarithmic() const { return logarithmic_; }
    bool covers(double value) const;

private:
    double low_, high_, from_, to_;
    bool logarithmic_;
};

// The 1-2-5 steps: the smallest of 1, 2 or 5 times a power of ten that is at
// least `rough`.
double niceStep(double rough);

// Ticks on multiples of a 1-2-5 step over [low, high], at most about
// `most` of them, all labelled; the ones on twice the step are major.
std::vector<Tick> linearTicks(double low, double high, int most);

// Ticks of a log axis over [low, high]: every decade major and labelled, 2
// and 5 times a decade as minor ticks, labelled while the axis spans few
// decades. A span too narrow for that gets every integer mantissa, then
// plain linear ticks.
std::vector<Tick> logTicks(double low, double high);

// A tick value as an axis label: at most four significant digits, no
// trailing zeros, a true minus sign.
std::string tickLabel(double value);

// [low, high] widened outwards to multiples of `step`.
struct Range {
    double low = 0, high = 0;
};
Range roundedRange(double low, double high, double step);

} // namespace vorb::plot
