// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// A fixed set of threads that share out the indices of one job at a time.
// Work that must not depend on how many threads there are gives each index
// its own result and leaves the order to the caller.
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vorb {

// The threads the machine runs at once (at least 1).
unsigned machineThreads();

class WorkerPool {
public:
    // `threads` in all, the caller's among them: 1 runs everything on the caller.
    explicit WorkerPool(unsigned threads);
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    ~WorkerPool();

    [[nodiscard]] unsigned threads() const { return static_cast<unsigned>(workers_.size()) + 1; }

    // Calls work(i) for every i < count, on every thread, and returns when
    // all are done. The first exception thrown is thrown here once all
    // threads have stopped taking indices.
    void forEach(std::size_t count, const std::function<void(std::size_t)>& work);

private:
    void serve();
    void take();

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(std::size_t)>* work_ = nullptr;
    std::size_t count_ = 0, next_ = 0, busy_ = 0;
    unsigned generation_ = 0;
    bool stopping_ = false;
    std::exception_ptr failure_;
};

} // namespace vorb
