// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The JSON document written as it is worked out. Its long arrays, the
// sweep's columns, stand in the document as placeholders and are written
// row by row from the analysis when the writer reaches them; everything
// else is laid out as the JSON library's dump(2) lays it out.
#include "base/FileReplacement.h"
#include "tools/Analysis.h"

#include <cstdint>
#include <nlohmann/json.hpp>

namespace vorb::tools {

using Json = nlohmann::ordered_json;

enum class SweepColumn : std::uint8_t { f_MHz, G_dB, RL_dB, dissipated_dB, group_delay_ns };

// The place of a column of the sweep (network: its index in the analysis;
// any for f_MHz).
[[nodiscard]] Json sweepColumn(SweepColumn column, std::size_t network = 0);

// What a sweep's figures may take in memory to be worked out once for all
// of a network's columns rather than once a column: sweeps of up to about
// a million and a quarter points.
inline constexpr std::size_t kDocumentFigureBytes = std::size_t{40} << 20;

// Writes `doc`, its placeholders filled from `run`, with a newline at the
// end; `figureBytes` as above (0: each column works out its own).
void writeDocument(const Json& doc, const Analysis& run, const ByteSink& sink,
                   std::size_t figureBytes = kDocumentFigureBytes);

} // namespace vorb::tools
