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

std::string listed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return text;
}

std::string networksText(std::size_t count) {
    return count == 2 ? "both networks" : format("the %zu networks", count);
}

} // namespace vorb::tools
