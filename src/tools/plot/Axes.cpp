// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/plot/Axes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace vorb::plot {

Scale::Scale(double low, double high, double from, double to, bool logarithmic)
    : low_(low), high_(high), from_(from), to_(to), logarithmic_(logarithmic) {}

// Maps low to from and high to to, and values beyond them in proportion. On a logarithmic scale
// from 1 to 100 over 0 to 600, 10 lands at 300. Low and high must differ, and be positive when
// logarithmic.
double Scale::operator()(double value) const {
    double t = logarithmic_ ? std::log(value / low_) / std::log(high_ / low_)
                            : (value - low_) / (high_ - low_);
    return from_ + t * (to_ - from_);
}

bool Scale::covers(double value) const {
    // Within a part in a million of the ends, so the ends themselves count.
    double slack = (high_ - low_) * 1e-6;
    return value >= low_ - slack && value <= high_ + slack;
}

// The smallest of 1, 2, 5 or 10 times a power of ten that is not below rough: 0.3 gives 0.5. Rough
// must be positive.
double niceStep(double rough) {
    double decade = std::pow(10.0, std::floor(std::log10(rough)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * decade >= rough * (1 - 1e-9)) return m * decade;
    }
    return 10 * decade;
}

// From 0 to 7 with at most 6 ticks, 7 / 5 = 1.4 becomes a step of 2 and the ticks are 0, 2, 4 and
// 6.
std::vector<Tick> linearTicks(double low, double high, int most) {
    double step = niceStep((high - low) / std::max(most - 1, 1));
    std::vector<Tick> ticks;
    // Multiplying a whole k by the step keeps rounding errors from adding up, and the small
    // tolerances keep a tick that falls on either end.
    for (double k = std::ceil(low / step - 1e-9); k * step <= high + step * 1e-9; k += 1) {
        double value = k * step;
        if (std::abs(value) < step * 1e-9) value = 0;
        // k counts steps from zero, not from low, so major ticks stay on multiples of twice the
        // step wherever the range begins.
        bool major = std::fmod(std::abs(k), 2.0) == 0;
        ticks.push_back({value, major, true});
    }
    return ticks;
}

namespace {

// Ticks at mantissa times every power of ten within [low, high].
std::vector<Tick> mantissaTicks(double low, double high, const std::vector<int>& mantissas,
                                bool labelMinor) {
    std::vector<Tick> ticks;
    // Needs low above zero. The decades are rounded outwards, and the test in the loop drops the
    // values beyond the range.
    int first = static_cast<int>(std::floor(std::log10(low)));
    int last = static_cast<int>(std::ceil(std::log10(high)));
    for (int e = first; e <= last; ++e) {
        double decade = std::pow(10.0, e);
        for (int m : mantissas) {
            double value = m * decade;
            if (value < low * (1 - 1e-9) || value > high * (1 + 1e-9)) continue;
            bool major = m == 1;
            ticks.push_back({value, major, major || labelMinor});
        }
    }
    return ticks;
}

} // namespace

// Goes to finer ticks until there are three: 1 to 30 gets 1, 2, 5, 10 and 20; 3 to 7 needs all
// mantissas; 7 to 7.3 falls back to linear ticks.
std::vector<Tick> logTicks(double low, double high) {
    double decades = std::log10(high / low);
    auto ticks = mantissaTicks(low, high, {1, 2, 5}, decades <= 3.5);
    if (ticks.size() >= 3) return ticks;
    ticks = mantissaTicks(low, high, {1, 2, 3, 4, 5, 6, 7, 8, 9}, true);
    if (ticks.size() >= 3) return ticks;
    return linearTicks(low, high, 6);
}

std::string tickLabel(double value) {
    if (std::abs(value) < 1e-12) return "0";
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.4g", std::abs(value));
    std::string label = text.data();
    return value < 0 ? "\u2212" + label : label;
}

// Widens to multiples of step: -27 to 3 by 10 gives -30 to 10. The tolerance keeps an end already
// on a multiple, as 0.3 / 0.1 comes out just below 3.
Range roundedRange(double low, double high, double step) {
    return {std::floor(low / step + 1e-9) * step, std::ceil(high / step - 1e-9) * step};
}

} // namespace vorb::plot
