// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The standard preferred-number series parts are sold in (E6 to E192), and
// snapping an ideal value to the nearest one on a log scale. A series repeats
// in every decade, so a value on it is named by its place: k steps above 1,
// n steps to a decade (k = 0 is 1.0, k = n is 10, k = -1 the value below 1).
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vorb::rf {

enum class ESeries { E6, E12, E24, E48, E96, E192 };

// "E24" or "e24"; nothing for any other name.
[[nodiscard]] std::optional<ESeries> parseSeries(std::string_view name);
[[nodiscard]] std::string_view seriesName(ESeries series);

// The series' values in one decade as printed on parts: 10..82 for the
// two-digit series, 100..988 for the three-digit ones.
[[nodiscard]] std::span<const std::uint16_t> seriesMantissas(ESeries series);
[[nodiscard]] int stepsPerDecade(ESeries series);

// The value at place k, as the nearest double to the printed one.
[[nodiscard]] double standardValue(ESeries series, long k);

// The place of the largest value of the series not above value (> 0).
[[nodiscard]] long floorPlace(ESeries series, double value);

// The place of the nearest value: below the geometric midpoint of two
// neighbours a value goes down, from it up.
[[nodiscard]] long nearestPlace(ESeries series, double value);
[[nodiscard]] double snapToSeries(ESeries series, double value);

// The values around an ideal one, ascending: perSide below it and perSide
// above, and the ideal value itself between them when it is on the series.
[[nodiscard]] std::vector<double> neighbourValues(ESeries series, double ideal, int perSide);

} // namespace vorb::rf
