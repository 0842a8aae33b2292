// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/DesignRun.h"

#include "tools/TextFormat.h"

namespace vorb::tools {

namespace {

constexpr double kHzPerMHz = 1e6;

} // namespace

// fo as the decimal it was given in, so that a figure taken at fo (the fixed
// law's resistances among them) is the one a user works out from that number.
double DesignRun::foHz() const {
    return decimalOf(state.inputs.fo) * kHzPerMHz;
}

std::array<double, kResponseRows> DesignRun::rowFrequencies() const {
    std::array<double, kResponseRows> f{};
    for (int row = 0; row < kResponseRows; ++row)
        f[row] = static_cast<double>(state.response.freq[row]) * kHzPerMHz;
    return f;
}

rf::PointAnalysis DesignRun::analyse(int network, double fHz, const rf::Reference& ref) const {
    return rf::analysePoint(built[network], fHz, terms, losses, ref);
}

std::vector<double> DesignRun::frequencies() const {
    return rf::sweepFrequencies(sweep.startHz, sweep.stopHz, sweep.points, sweep.linear);
}

const rf::SweepResult& DesignRun::sweepResult() const {
    if (!sweepResult_)
        sweepResult_ = rf::sweepBoth(built[0], built[1], frequencies(), terms, losses, {});
    return *sweepResult_;
}

const rf::NetworkSweep& DesignRun::sweepOf(int network) const {
    return network == 0 ? sweepResult().lowpass : sweepResult().highpass;
}

} // namespace vorb::tools
