// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/PartText.h"

#include "base/PortableMath.h"
#include "tools/TextFormat.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vorb::tools {

namespace {

// Indexed by (exponent - kLeastPrefix) / 3: -15 picks f, 0 the empty entry and 12 picks T. The
// table and both bounds must change together.
constexpr const char* kPrefixes[] = {"f", "p", "n", "u", "m", "", "k", "M", "G", "T"};
constexpr int kLeastPrefix = -15, kMostPrefix = 12;

} // namespace

std::string engineering(double value, const char* unit, int smallestPrefix) {
    // Zero has no logarithm and an infinity no decade, so these are printed without a prefix.
    if (value == 0 || !std::isfinite(value)) return format("%g %s", value, unit);
    // Rounded first, so that 999.96 reads 1.000 k rather than 1000.0.
    const double rounded = std::stod(format("%.*e", kEngineeringDigits - 1, value));
    const int decade = static_cast<int>(std::floor(portable::log10(std::fabs(rounded))));
    // Rounds the decade down to a multiple of 3. Integer division truncates toward zero, hence the
    // separate form below 0: decade -4 gives -(6 / 3 * 3) = -6, the entry u.
    const int prefix = std::clamp(decade >= 0 ? decade / 3 * 3 : -((2 - decade) / 3 * 3),
                                  std::max(smallestPrefix, kLeastPrefix), kMostPrefix);
    const double mantissa = rounded / portable::pow(10.0, prefix);
    // 10920 has decade 4 and prefix 3, so 2 decimals: 10.92 k. With the prefix held at -12, 0.6366
    // p has decade -13 and gets 4.
    const int decimals = std::max(0, kEngineeringDigits - 1 - (decade - prefix));
    // Far below the smallest prefix the digits would run on.
    if (decimals > kEngineeringDigits + 3)
        return format("%.*e %s%s", kEngineeringDigits - 1, mantissa,
                      kPrefixes[(prefix - kLeastPrefix) / 3], unit);
    return format("%.*f %s%s", decimals, mantissa, kPrefixes[(prefix - kLeastPrefix) / 3], unit);
}

std::string engineering(const rf::Part& part) {
    return part.kind == rf::PartKind::capacitor ? engineering(part.value, "F", -12)
                                                : engineering(part.value, "H", -9);
}

const char* unitOf(const rf::Part& part) {
    return part.kind == rf::PartKind::capacitor ? "F" : "H";
}

double shownDb(double dB) {
    return std::fabs(dB) < 0.0005 ? 0.0 : dB;
}

std::string listed(const std::vector<std::string>& items) {
    std::string text;
    // The first test wins, so a single item gets no "and"; an empty list gives an empty text.
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return text;
}

std::string networksText(std::size_t count) {
    return count == 2 ? "both networks" : format("the %zu networks", count);
}

} // namespace vorb::tools
