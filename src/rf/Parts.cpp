// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/Parts.h"

#include <cmath>
#include <numbers>

namespace vorb::rf {

namespace {

double omega(double f) {
    return 2.0 * std::numbers::pi * f;
}

} // namespace

double partReactance(const Part& part, double f) {
    return part.kind == PartKind::inductor ? omega(f) * part.value : -1.0 / (omega(f) * part.value);
}

double partResistance(const Part& part, double f, const Losses& losses) {
    const double Qu = part.kind == PartKind::inductor ? losses.QuL : losses.QuC;
    if (std::isinf(Qu)) return 0.0;
    const double at = losses.law == QLaw::fixed ? losses.fo : f;
    return std::fabs(partReactance(part, at)) / Qu;
}

Complex partImpedance(const Part& part, double f, const Losses& losses) {
    return {partResistance(part, f, losses), partReactance(part, f)};
}

Complex partImpedanceSlope(const Part& part, double f, const Losses& losses) {
    // X = omega L or -1 / (omega C): dX/domega = L or 1 / (omega^2 C), |X| / omega
    // either way in size; so is d|X|/domega, up to its sign.
    const double w = omega(f);
    const double dX = std::fabs(partReactance(part, f)) / w;
    const double Qu = part.kind == PartKind::inductor ? losses.QuL : losses.QuC;
    double dR = 0;
    if (losses.law == QLaw::constant && !std::isinf(Qu))
        dR = (part.kind == PartKind::inductor ? dX : -dX) / Qu;
    return {dR, dX};
}

} // namespace vorb::rf
