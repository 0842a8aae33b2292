// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "base/WorkerPool.h"

namespace vorb {

// Shares the indices of one job between the workers and the calling thread. forEach publishes the
// job under mutex_ and raises generation_; workers waiting in serve see the change and join the
// caller in take. Since there is one set of job fields, calls of forEach must not overlap, neither
// from two threads nor from inside the work.
unsigned machineThreads() {
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? n : 1;
}

WorkerPool::WorkerPool(unsigned threads) {
    for (unsigned i = 1; i < threads; ++i)
        workers_.emplace_back([this] { serve(); });
}

WorkerPool::~WorkerPool() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_)
        t.join();
}

// Takes indices of the current job until none is left; called with no lock.
void WorkerPool::take() {
    for (;;) {
        std::size_t i = 0;
        {
            const std::lock_guard lock(mutex_);
            if (next_ >= count_) return;
            i = next_++;
        }
        try {
            (*work_)(i);
        } catch (...) {
            const std::lock_guard lock(mutex_);
            if (!failure_) failure_ = std::current_exception();
            // Stops further indices from being handed out; those already taken still run to their
            // end.
            next_ = count_;
        }
    }
}

void WorkerPool::serve() {
    unsigned seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // Comparing generations means a wake-up sent while this worker was busy is not lost.
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
            // Raised under the same lock that sees the job, so forEach cannot return in between. A
            // worker arriving after that finds no index left and never touches work_.
            ++busy_;
        }
        take();
        {
            const std::lock_guard lock(mutex_);
            --busy_;
        }
        done_.notify_all();
    }
}

void WorkerPool::forEach(std::size_t count, const std::function<void(std::size_t)>& work) {
    if (workers_.empty() || count <= 1) {
        for (std::size_t i = 0; i < count; ++i)
            work(i);
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        work_ = &work;
        count_ = count;
        next_ = 0;
        failure_ = nullptr;
        ++generation_;
    }
    wake_.notify_all();
    take();
    std::exception_ptr failure;
    {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return busy_ == 0 && next_ >= count_; });
        work_ = nullptr;
        failure = failure_;
        failure_ = nullptr;
    }
    if (failure) std::rethrow_exception(failure);
}

} // namespace vorb
