// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/SweepChunks.h"

#include "base/WorkerPool.h"
#include "rf/Figures.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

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

// The chunks in hand at once, for `files` files: a chunk of several files'
// text is that much more work, so fewer are needed to keep every thread busy,
// and the texts in hand stay within what one file's take on every thread.
std::size_t slotsFor(const Analysis& run, std::size_t rows, std::size_t files = 1) {
    const WorkerPool* pool = workersFor(run, rows);
    if (!pool) return 1;
    return std::max<std::size_t>(pool->threads(), pool->threads() * kChunksPerThread / files);
}

template <typename Work> void onEvery(WorkerPool* pool, std::size_t count, const Work& work) {
    if (pool) return pool->forEach(count, work);
    for (std::size_t i = 0; i < count; ++i)
        work(i);
}

// The chunks' texts in a ring of slots: chunk i is formatted into slot
// i % slots once the chunk that had the slot before it is written, and the
// texts are written in the order of the chunks by a thread of their own. No
// thread waits for a whole batch: one slow chunk holds up only the writing,
// while the others go on with the chunks after it, as many as there are
// slots. The first failure, the writer's or a chunk's, stops every thread
// and is thrown once they have.
class ChunkRing {
public:
    explicit ChunkRing(std::size_t slots) : texts_(slots), ready_(slots, kNone), freed_(slots) {}

    // Thrown by a thread that gave up because another failed.
    struct Abandoned {};

    // The slot of `chunk`, once it is free.
    std::pair<std::size_t, std::string&> take(std::size_t chunk) {
        const std::size_t slot = chunk % texts_.size();
        std::unique_lock lock(mutex_);
        freed_[slot].wait(lock, [&] { return failure_ || written_ + texts_.size() > chunk; });
        if (failure_) throw Abandoned{};
        return {slot, texts_[slot]};
    }
    void ready(std::size_t chunk) {
        {
            const std::lock_guard lock(mutex_);
            ready_[chunk % texts_.size()] = chunk;
        }
        filled_.notify_one(); // only the writer waits on it
    }
    // Writes the chunks' texts through `sink` in order, each once it is
    // ready; what the sink throws is let through.
    void write(std::size_t chunks, const ByteSink& sink) {
        for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
            const std::string* text = nullptr;
            {
                std::unique_lock lock(mutex_);
                filled_.wait(lock,
                             [&] { return failure_ || ready_[chunk % texts_.size()] == chunk; });
                if (failure_) return;
                text = &texts_[chunk % texts_.size()];
            }
            sink(*text);
            {
                const std::lock_guard lock(mutex_);
                written_ = chunk + 1;
            }
            freed_[chunk % texts_.size()].notify_all(); // the chunk that takes the slot next
        }
    }
    void fail(std::exception_ptr failure) {
        {
            const std::lock_guard lock(mutex_);
            if (!failure_) failure_ = std::move(failure);
        }
        filled_.notify_all();
        for (std::condition_variable& freed : freed_)
            freed.notify_all();
    }

private:
    static constexpr std::size_t kNone = SIZE_MAX;

    std::mutex mutex_;
    std::vector<std::string> texts_;
    std::vector<std::size_t> ready_;             // the chunk each slot holds, ready to write
    std::condition_variable filled_;             // a slot ready, for the writer
    std::vector<std::condition_variable> freed_; // each slot written, for the next chunk in it
    std::size_t written_ = 0;
    std::exception_ptr failure_;
};

// Several files' rings, one per file, each chunk in the same slot of every
// one; the first failure anywhere stops them all.
class ChunkRings {
public:
    ChunkRings(std::size_t files, std::size_t slots) {
        for (std::size_t i = 0; i < files; ++i)
            rings_.push_back(std::make_unique<ChunkRing>(slots));
    }

    [[nodiscard]] std::size_t size() const { return rings_.size(); }
    ChunkRing& operator[](std::size_t file) { return *rings_[file]; }

    void fail(std::exception_ptr failure) {
        {
            const std::lock_guard lock(mutex_);
            if (!failure_) failure_ = std::move(failure);
        }
        for (const std::unique_ptr<ChunkRing>& ring : rings_)
            ring->fail(failure_);
    }
    void throwFailure() const {
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    std::vector<std::unique_ptr<ChunkRing>> rings_;
    std::mutex mutex_;
    std::exception_ptr failure_;
};

// Each chunk worked out once (`compute`) and formatted (`format`) for every
// file by one thread, into the chunk's slot of each file's ring, the chunks
// on every thread; each file's texts written in order by a thread of its own.
template <typename Compute, typename Format>
void writeChunks(const Analysis& run, std::size_t rows, const Compute& compute,
                 const Format& format, const std::vector<ByteSink>& sinks) {
    const std::size_t chunks = chunksIn(rows);
    if (chunks <= 1) { // nothing to share out or overlap
        if (chunks == 1) {
            compute(0, 0, rows);
            for (std::size_t file = 0; file < sinks.size(); ++file) {
                std::string text;
                format(file, 0, 0, rows, text);
                sinks[file](text);
            }
        }
        return;
    }
    WorkerPool* pool = workersFor(run, rows);
    ChunkRings rings(sinks.size(), slotsFor(run, rows, sinks.size()));
    std::vector<std::thread> writers;
    for (std::size_t file = 0; file < sinks.size(); ++file)
        writers.emplace_back([&, file] {
            try {
                rings[file].write(chunks, sinks[file]);
            } catch (...) {
                rings.fail(std::current_exception());
            }
        });
    try {
        onEvery(pool, chunks, [&](std::size_t chunk) {
            try {
                std::size_t slot = 0;
                for (std::size_t file = 0; file < rings.size(); ++file)
                    slot = rings[file].take(chunk).first;
                const std::size_t begin = chunk * kChunkRows;
                const std::size_t end = std::min(rows, begin + kChunkRows);
                compute(slot, begin, end);
                for (std::size_t file = 0; file < rings.size(); ++file) {
                    std::string& text = rings[file].take(chunk).second;
                    text.clear();
                    format(file, slot, begin, end, text);
                    rings[file].ready(chunk);
                }
            } catch (const ChunkRing::Abandoned&) {
                throw;
            } catch (...) {
                rings.fail(std::current_exception());
                throw;
            }
        });
    } catch (...) {
        // The failure that counts is the rings': the first, whoever had it.
        rings.fail(std::current_exception());
    }
    for (std::thread& writer : writers)
        writer.join();
    rings.throwFailure();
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
    writeChunks(run, rows, compute,
                [&](std::size_t, std::size_t slot, std::size_t, std::size_t, std::string& text) {
                    format(chunks[slot], text);
                },
                {sink});
}

void writeSweepRows(const Analysis& run,
                    const std::function<void(std::size_t, std::size_t, std::string&)>& format,
                    const ByteSink& sink) {
    writeSweepRows(run,
                   [&](std::size_t, std::size_t begin, std::size_t end, std::string& text) {
                       format(begin, end, text);
                   },
                   {sink});
}

void writeSweepRows(
    const Analysis& run,
    const std::function<void(std::size_t, std::size_t, std::size_t, std::string&)>& format,
    const std::vector<ByteSink>& sinks) {
    writeChunks(
        run, run.sweep.size(), [](std::size_t, std::size_t, std::size_t) {},
        [&](std::size_t file, std::size_t, std::size_t begin, std::size_t end, std::string& text) {
            format(file, begin, end, text);
        },
        sinks);
}

} // namespace vorb::tools
