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

// The rows [begin, end) of the sweep and every network's figures at them.
struct SweepChunk {
    std::size_t begin = 0, end = 0;
    std::vector<double> fHz;                             // at each row
    std::vector<std::vector<rf::SweepFigures>> networks; // each network's, at each row

    // The sweep's frequency at a row of the chunk.
    [[nodiscard]] double f(std::size_t row) const { return fHz[row - begin]; }
    [[nodiscard]] const rf::SweepFigures& at(std::size_t n, std::size_t row) const {
        return networks[n][row - begin];
    }
};

// Which figures a chunk holds: every network's, or only network `only`'s
// (the others' rows left empty), and those of `figures` (rf::SweepFigure)
// at least.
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

// The same for several files at once, file i's text of each chunk made by
// `format(i, begin, end, text)` and written through sinks[i] by a thread of
// its own, so that the files are written side by side.
void writeSweepRows(
    const Analysis& run,
    const std::function<void(std::size_t, std::size_t, std::size_t, std::string&)>& format,
    const std::vector<ByteSink>& sinks);

} // namespace vorb::tools
