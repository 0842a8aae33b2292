// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/PartText.h"

#include "tools/TextFormat.h"

#include <cmath>

namespace vorb::tools {

namespace {

constexpr double kPicofarad = 1e-12, kNanohenry = 1e-9;
constexpr double kLargerUnitAbove = 1000; // as the window: nF and uH above 1000 pF or nH

} // namespace

std::string engineering(const rf::Part& part) {
    if (part.kind == rf::PartKind::capacitor) {
        const double pF = part.value / kPicofarad;
        return pF > kLargerUnitAbove ? format("%.2f nF", pF / 1000) : format("%.1f pF", pF);
    }
    const double nH = part.value / kNanohenry;
    return nH > kLargerUnitAbove ? format("%.2f uH", nH / 1000) : format("%.1f nH", nH);
}

const char* unitOf(const rf::Part& part) {
    return part.kind == rf::PartKind::capacitor ? "F" : "H";
}

double shownDb(double dB) {
    return std::fabs(dB) < 0.0005 ? 0.0 : dB;
}

const char* networkTitle(rf::Topology topology) {
    return topology == rf::Topology::lowpassPi ? "Lowpass pi" : "Highpass T";
}

} // namespace vorb::tools
