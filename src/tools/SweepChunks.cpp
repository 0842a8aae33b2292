// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/SweepChunks.h"

#include "base/WorkerPool.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <numbers>

namespace vorb::tools {

namespace {

constexpr std::size_t kChunkRows = 2048;
// Chunks a thread has in hand in a batch, so that no thread waits long for
// one slow chunk.
constexpr std::size_t kChunksPerThread = 2;
constexpr double kTurn = 2.0 * std::numbers::pi;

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

// For each batch of chunks: `compute` on every thread, `carry` one chunk
// after another in order, `format` on every thread, then the texts written
// in order, by a thread of their own while the next batch is worked out.
template <typename Compute, typename Carry, typename Format>
void writeChunks(const Analysis& run, std::size_t rows, const Compute& compute, const Carry& carry,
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
        onEvery(pool, batch, [&](std::size_t slot) {
            const auto [begin, end] = range(slot);
            compute(slot, begin, end);
        });
        for (std::size_t slot = 0; slot < batch; ++slot)
            carry(slot);
        std::vector<std::string>& text = texts[turn];
        onEvery(pool, batch, [&](std::size_t slot) {
            const auto [begin, end] = range(slot);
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

// Where the unwrapping of one network's phase has got to.
struct Unwrapping {
    double offset = 0;
    double last = 0; // the unwrapped phase of the row before
    bool started = false;
};

// As rf::unwrapPhase does it, row by row, from where the last chunk left off.
void unwrap(NetworkChunk& chunk, std::size_t ownRows, Unwrapping& u) {
    chunk.phaseBefore = u.last;
    for (std::size_t k = 0; k < chunk.rows.size(); ++k) {
        double& phase = chunk.rows[k].phase;
        const double wrapped = phase;
        double offset = u.offset;
        if (u.started || k > 0) {
            const double previous = k == 0 ? u.last : chunk.rows[k - 1].phase;
            const double step = wrapped + offset - previous;
            offset -= kTurn * std::round(step / kTurn);
        }
        phase = wrapped + offset;
        // The next row belongs to the next chunk, which unwraps it again from here.
        if (k < ownRows) {
            u.offset = offset;
            u.last = phase;
            u.started = true;
        }
    }
}

} // namespace

double SweepChunk::delay_ns(std::size_t n, std::size_t row) const {
    const NetworkChunk& c = networks[n];
    const auto phase = [&](std::size_t r) {
        return r + 1 == begin ? c.phaseBefore : c.rows[r - begin].phase;
    };
    // Centred inside, one-sided at the two ends of the sweep.
    const std::size_t a = row == 0 ? 0 : row - 1;
    const std::size_t b = row + 1 == sweepRows ? row : row + 1;
    const std::size_t from = row == 0 ? 0 : (row + 1 == sweepRows ? row - 1 : a);
    const std::size_t to = row == 0 ? 1 : b;
    return -(phase(to) - phase(from)) / (2.0 * std::numbers::pi * (f(to) - f(from))) * 1e9;
}

void writeSweepFigures(const Analysis& run,
                       const std::function<void(const SweepChunk&, std::string&)>& format,
                       const ByteSink& sink, const ChunkFigures& which) {
    const rf::SweepGrid& grid = run.sweep;
    const std::size_t rows = grid.size();
    const std::size_t networks = run.networks.size();
    std::vector<SweepChunk> chunks(slotsFor(run, rows));
    std::vector<Unwrapping> unwrapping(networks);
    const auto compute = [&](std::size_t slot, std::size_t begin, std::size_t end) {
        SweepChunk& c = chunks[slot];
        c.begin = begin;
        c.end = end;
        c.sweepRows = rows;
        const std::size_t from = begin == 0 ? 0 : begin - 1, to = std::min(rows, end + 1);
        c.fHz.assign(begin == 0 ? 1 : 0, 0.0); // no row before the first
        for (std::size_t i = from; i < to; ++i)
            c.fHz.push_back(grid[i]);
        c.networks.resize(networks);
        for (std::size_t n = 0; n < networks; ++n) {
            std::vector<rf::SweepFigures>& out = c.networks[n].rows;
            out.clear();
            if (which.only && n != *which.only) continue;
            for (std::size_t i = begin; i < to; ++i)
                out.push_back(run.sweepFigures(run.networks[n].built, c.f(i), which.figures));
        }
    };
    const auto carry = [&](std::size_t slot) {
        SweepChunk& c = chunks[slot];
        for (std::size_t n = 0; n < networks; ++n)
            unwrap(c.networks[n], c.end - c.begin, unwrapping[n]);
    };
    writeChunks(
        run, rows, compute, carry,
        [&](std::size_t slot, std::size_t, std::size_t, std::string& text) {
            format(chunks[slot], text);
        },
        sink);
}

void writeSweepRows(const Analysis& run,
                    const std::function<void(std::size_t, std::size_t, std::string&)>& format,
                    const ByteSink& sink) {
    writeChunks(
        run, run.sweep.size(), [](std::size_t, std::size_t, std::size_t) {}, [](std::size_t) {},
        [&](std::size_t, std::size_t begin, std::size_t end, std::string& text) {
            format(begin, end, text);
        },
        sink);
}

} // namespace vorb::tools
