// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/Ratings.h"

#include "base/PortableMath.h"

#include <algorithm>
#include <cmath>

namespace vorb::rf {

namespace {

// The least 1-2-5 step at or above the value.
double step125(double value) {
    const double decade = portable::pow(10.0, std::floor(portable::log10(value)));
    for (double m : {1.0, 2.0, 5.0}) {
        // The slack keeps a value that rounding has put just above a step on that step, not the
        // next.
        if (m * decade >= value * (1 - 1e-12)) return m * decade;
    }
    return 10 * decade;
}

} // namespace

double capacitorVoltageRating(double Vpeak) {
    static constexpr double kRatings[] = {50,   100,  200,  300,  500,   630,   1000,  1500,
                                          2000, 3000, 5000, 7500, 10000, 15000, 20000, 30000};
    const double needed = kRatingMargin * Vpeak;
    for (double r : kRatings) {
        if (r >= needed) return r;
    }
    return step125(needed);
}

double inductorCurrentRating(double Irms) {
    // The floor also keeps a current of zero away from the logarithm in step125. 0.2 A needs 0.3
    // A: the decade is 0.1, 0.2 falls short, and the rating is 0.5 A.
    const double needed = std::max(kRatingMargin * Irms, 0.1);
    return step125(needed);
}

} // namespace vorb::rf
