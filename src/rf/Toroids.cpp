// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/Toroids.h"

#include "base/PortableMath.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace vorb::rf {
namespace {

// Keeps a table of toroid cores built at compile time, finds a core by its name, and works out
// windings for a wanted inductance on a core or in air. The sizes and the AL lists are joined by
// index into one flat table, grouped by mix, which both toroidCores() and findToroid() read. The
// winding functions take henries and millimetres and work in uH, the air coil also in inches,
// because their formulas are stated in those units.
constexpr double kMmPerInch = 25.4;

struct Size {
    int size;
    double od, id, height; // inches
};

// Micrometals' iron-powder toroid data as Amidon publishes it: the
// dimensions in inches, and AL in uH per 100 turns for each mix. A 0 is a
// size not made in that mix.
constexpr Size kSizes[] = {
    {37, 0.375, 0.205, 0.128},  {44, 0.440, 0.229, 0.159},  {50, 0.500, 0.303, 0.190},
    {68, 0.690, 0.370, 0.190},  {80, 0.795, 0.495, 0.250},  {94, 0.942, 0.560, 0.312},
    {106, 1.060, 0.570, 0.437}, {130, 1.300, 0.780, 0.437}, {157, 1.570, 0.950, 0.570},
    {184, 1.840, 0.950, 0.710}, {200, 2.000, 1.250, 0.550},
};
// AL[i] belongs to kSizes[i], so a new size needs an entry at the same place in each mix; a list
// left short is filled with zeros, which read as not made.
struct MixAL {
    int mix;
    double AL[std::size(kSizes)];
};
constexpr MixAL kMixes[] = {
    {2, {40, 52, 49, 57, 55, 84, 135, 110, 140, 240, 120}},
    {6, {30, 42, 40, 47, 45, 70, 116, 96, 115, 195, 100}},
    {10, {25, 33, 31, 32, 32, 58, 0, 0, 0, 0, 0}},
};

// Gives the table its exact length: 11 + 11 + 6 = 28 cores.
constexpr int countCores() {
    int n = 0;
    for (const MixAL& m : kMixes)
        for (double al : m.AL)
            n += al > 0;
    return n;
}

struct CoreTable {
    ToroidCore cores[countCores()];
};

// The AL test must match the one in countCores(), or the table would overrun or end in zeroed
// cores.
constexpr CoreTable makeTable() {
    CoreTable t{};
    int n = 0;
    for (const MixAL& m : kMixes)
        for (std::size_t i = 0; i < std::size(kSizes); ++i)
            if (m.AL[i] > 0)
                t.cores[n++] = {kSizes[i].size,
                                m.mix,
                                m.AL[i],
                                kSizes[i].od * kMmPerInch,
                                kSizes[i].id * kMmPerInch,
                                kSizes[i].height * kMmPerInch};
    return t;
}

constexpr CoreTable kTable = makeTable();

// Takes a leading integer off the text and leaves the rest; on failure, including a number too
// large for int, the text is unchanged.
bool readNumber(std::string_view& text, int& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end == text.data()) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

} // namespace

std::span<const ToroidCore> toroidCores() {
    return kTable.cores;
}

std::optional<ToroidCore> findToroid(std::string_view name) {
    if (name.empty() || (name[0] != 'T' && name[0] != 't')) return std::nullopt;
    name.remove_prefix(1);
    if (!name.empty() && name[0] == '-') name.remove_prefix(1);
    int size = 0, mix = 0;
    if (!readNumber(name, size) || name.empty() || name[0] != '-') return std::nullopt;
    name.remove_prefix(1);
    // Text left after the mix rejects the name, so "T50-2" is found but "T50-2x" is not.
    if (!readNumber(name, mix) || !name.empty()) return std::nullopt;
    const auto cores = toroidCores();
    const auto it = std::find_if(cores.begin(), cores.end(), [&](const ToroidCore& c) {
        return c.size == size && c.mix == mix;
    });
    if (it == cores.end()) return std::nullopt;
    return *it;
}

ToroidWinding windToroid(const ToroidCore& core, double L) {
    const double uH = L * 1e6;
    // 5 uH on a T50-2 (AL 49) gives 31.9, so 32 turns.
    const int turns = std::max(1, static_cast<int>(std::lround(100 * std::sqrt(uH / core.AL))));
    const double perTurn = 2 * core.heightMm + (core.odMm - core.idMm) + kTurnAllowanceMm;
    // The inductance is worked back from the whole turns, so it differs slightly from L: 32 turns
    // at AL 49 give 5.02 uH.
    return {turns, core.AL * turns * turns / 1e4 * 1e-6, turns * perTurn + kLeadsAllowanceMm};
}

AirWinding windAirCoil(double L, double diameterMm, double pitchMm) {
    const double uH = L * 1e6;
    const double d = diameterMm / kMmPerInch;
    const double p = pitchMm / kMmPerInch;
    // d^2 n^2 - 40 L p n - 18 L d = 0
    const double b = 40 * uH * p;
    // The roots have opposite signs, so the plus sign picks the only positive one. With L = 1 uH,
    // d = 1 and p = 0.1 inch, b is 4 and n is (4 + sqrt(88)) / 2 = 6.69.
    const double n = (b + std::sqrt(b * b + 72 * uH * d * d * d)) / (2 * d * d);
    const double lengthMm = n * pitchMm;
    // Unrolled, one turn is the hypotenuse over the circumference and the pitch.
    const double perTurn = portable::hypot(std::numbers::pi * diameterMm, pitchMm);
    return {n, lengthMm, n * perTurn + kLeadsAllowanceMm, lengthMm > 0.4 * diameterMm};
}

} // namespace vorb::rf
