// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The sweep's outputs written as they are worked out: the rows a chunk at a
// time, several chunks at once on the run's threads, their text handed on in
// the order of the rows. Nothing holds more than the chunks in hand, so the
// memory a file takes does not grow with its points, and the bytes are the
// same for any number of threads.
#include "base/FileReplacement.h"
#include "tools/Analysis.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorb::tools {

// One network's figures over a chunk of the sweep.
struct NetworkChunk {
    // The chunk's rows, then the next row's when there is one; the phase
    // unwrapped over the whole sweep once the chunk is carried.
    std::vector<rf::SweepFigures> rows;
    double phaseBefore = 0; // unwrapped, at the row before the chunk
};

// The rows [begin, end) of the sweep and every network's figures at them.
struct SweepChunk {
    std::size_t begin = 0, end = 0;
    std::size_t sweepRows = 0;
    std::vector<double> fHz; // the row before the chunk when there is one, its rows, the next
    std::vector<NetworkChunk> networks;

    // The sweep's frequency at row i of the chunk's range (or the rows either side).
    [[nodiscard]] double f(std::size_t row) const { return fHz[row + 1 - begin]; }
    // -d(phase)/d(omega) of network n's transfer at `row`, ns, as
    // rf::groupDelay gives it over the whole sweep.
    [[nodiscard]] double delay_ns(std::size_t n, std::size_t row) const;
};

// Which figures a chunk holds: every network's, or only network `only`'s
// (the others' rows left empty), and those of `figures` (rf::SweepFigure)
// at least; the group delay needs the phase.
struct ChunkFigures {
    std::optional<std::size_t> only;
    unsigned figures = rf::kEveryFigure;
};

// Writes the sweep's figures through `sink`, each chunk's text made by
// `format` from its figures.
void writeSweepFigures(const Analysis& run,
                       const std::function<void(const SweepChunk&, std::string&)>& format,
                       const ByteSink& sink, const ChunkFigures& which = {});

// Writes rows [0, run.sweep.size()) through `sink`, each chunk's text made
// by `format(begin, end, text)` from the analysis alone.
void writeSweepRows(const Analysis& run,
                    const std::function<void(std::size_t, std::size_t, std::string&)>& format,
                    const ByteSink& sink);

} // namespace vorb::tools
