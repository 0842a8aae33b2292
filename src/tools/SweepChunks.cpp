// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/SweepChunks.h"

#include "base/WorkerPool.h"
#include "rf/Figures.h"

#include <algorithm>
#include <array>
#include <future>

namespace vorb::tools {

namespace {

constexpr std::size_t kChunkRows = 2048;
// Chunks a thread has in hand in a batch, so that no thread waits long for
// one slow chunk.
constexpr std::size_t kChunksPerThread = 2;

std::size_t chunksIn(std::size_t rows) {
    return (rows + kChunkRows - 1) / kChunkRows;
}

// The run's threads when there is more than a chunk of work: a short sweep
// starts none.
WorkerPool* workersFor(const Analysis& run, std::size_t rows) {
    return chunksIn(rows) > 1 ? &run.workers() : nullptr;
}

// The chunks in hand at once.
std::size_t slotsFor(const Analysis& run, std::size_t rows) {
    const WorkerPool* pool = workersFor(run, rows);
    return pool ? pool->threads() * kChunksPerThread : 1;
}

template <typename Work> void onEvery(WorkerPool* pool, std::size_t count, const Work& work) {
    if (pool) return pool->forEach(count, work);
    for (std::size_t i = 0; i < count; ++i)
        work(i);
}

// For each batch of chunks: `compute` and then `format` of each chunk by one
// thread, the chunks on every thread, then the texts written in order, by a
// thread of their own while the next batch is worked out.
template <typename Compute, typename Format>
void writeChunks(const Analysis& run, std::size_t rows, const Compute& compute,
                 const Format& format, const ByteSink& sink) {
    WorkerPool* pool = workersFor(run, rows);
    const std::size_t slots = slotsFor(run, rows);
    std::array<std::vector<std::string>, 2> texts{std::vector<std::string>(slots),
                                                  std::vector<std::string>(slots)};
    std::future<void> writing; // of the batch before, from the other texts
    const std::size_t chunks = chunksIn(rows);
    for (std::size_t first = 0, turn = 0; first < chunks; first += slots, turn ^= 1) {
        const std::size_t batch = std::min(slots, chunks - first);
        const auto range = [&](std::size_t slot) {
            const std::size_t begin = (first + slot) * kChunkRows;
            return std::pair{begin, std::min(rows, begin + kChunkRows)};
        };
        std::vector<std::string>& text = texts[turn];
        onEvery(pool, batch, [&](std::size_t slot) {
            const auto [begin, end] = range(slot);
            compute(slot, begin, end);
            text[slot].clear();
            format(slot, begin, end, text[slot]);
        });
        if (writing.valid()) writing.get(); // throws what the sink threw
        const auto write = [&sink, &text, batch] {
            for (std::size_t slot = 0; slot < batch; ++slot)
                sink(text[slot]);
        };
        if (first + slots >= chunks)
            write(); // the last batch: nothing to overlap
        else
            writing = std::async(std::launch::async, write);
    }
}

} // namespace

void writeSweepFigures(const Analysis& run,
                       const std::function<void(const SweepChunk&, std::string&)>& format,
                       const ByteSink& sink, const ChunkFigures& which) {
    const rf::SweepGrid& grid = run.sweep;
    const std::size_t rows = grid.size();
    const std::size_t networks = run.networks.size();
    std::vector<SweepChunk> chunks(slotsFor(run, rows));
    // Between R1 and R2 every point's figures come from one walk of the
    // ladder; into a load, from the point analysis into it.
    std::vector<std::optional<rf::LadderFigures>> kernels(networks);
    if (!run.plan.load)
        for (std::size_t n = 0; n < networks; ++n)
            kernels[n].emplace(run.networks[n].built, run.terms, run.losses);
    const auto compute = [&](std::size_t slot, std::size_t begin, std::size_t end) {
        SweepChunk& c = chunks[slot];
        c.begin = begin;
        c.end = end;
        c.fHz.clear();
        for (std::size_t i = begin; i < end; ++i)
            c.fHz.push_back(grid[i]);
        c.networks.resize(networks);
        for (std::size_t n = 0; n < networks; ++n) {
            std::vector<rf::SweepFigures>& out = c.networks[n];
            out.clear();
            if (which.only && n != *which.only) continue;
            if (const std::optional<rf::LadderFigures>& kernel = kernels[n])
                for (std::size_t i = begin; i < end; ++i)
                    out.push_back(kernel->at(c.f(i), which.figures));
            else
                for (std::size_t i = begin; i < end; ++i)
                    out.push_back(run.sweepFigures(run.networks[n].built, c.f(i), which.figures));
        }
    };
    writeChunks(
        run, rows, compute,
        [&](std::size_t slot, std::size_t, std::size_t, std::string& text) {
            format(chunks[slot], text);
        },
        sink);
}

void writeSweepRows(const Analysis& run,
                    const std::function<void(std::size_t, std::size_t, std::string&)>& format,
                    const ByteSink& sink) {
    writeChunks(
        run, run.sweep.size(), [](std::size_t, std::size_t, std::size_t) {},
        [&](std::size_t, std::size_t begin, std::size_t end, std::string& text) {
            format(begin, end, text);
        },
        sink);
}

} // namespace vorb::tools
