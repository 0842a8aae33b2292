// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The real program killed at random moments of a run that changes the inputs
// and saves them, many times over: vorb1.dat always holds the old record or
// the new one, whole, and whatever a killed save leaves behind gets in the
// way of neither the next start nor the next save.
#include "base/SavedRecord.h"
#include "calc/Inputs.h"
#include "support/Session.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <poll.h>
#include <random>
#include <string>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vorb {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;

constexpr const char* kOldRecord = "14,21,50,12.5,3\r\n";
constexpr const char* kNewRecord = "7,21,50,12.5,3\r\n";
constexpr const char* kKeys = "\"f\" \"7\" Enter F7";
constexpr const char* kTemporaryPrefix = "vorb1.dat.tmp";

pid_t startProgram(const fs::path& dir, const fs::path& keys) {
    const std::string program = test::headlessProgram().string(), keyFile = keys.string(),
                      workDir = dir.string();
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        if (null < 0 || ::dup2(null, 0) < 0 || ::dup2(null, 1) < 0 || ::dup2(null, 2) < 0 ||
            ::chdir(workDir.c_str()) != 0)
            ::_exit(127);
        const char* argv[] = {program.c_str(), "--keys", keyFile.c_str(), nullptr};
        ::execv(program.c_str(), const_cast<char* const*>(argv));
        ::_exit(127);
    }
    return child;
}

// The exit status, or 128 + the signal.
int waitFor(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Reports files created or written in a directory: the first sign of a
// save, however it goes about it (the start only reads).
class WriteWatch {
public:
    explicit WriteWatch(const fs::path& dir)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          watch_(::inotify_add_watch(fd_, dir.c_str(), IN_CREATE | IN_MODIFY)) {}
    ~WriteWatch() { ::close(fd_); }
    WriteWatch(const WriteWatch&) = delete;
    WriteWatch& operator=(const WriteWatch&) = delete;

    bool usable() const { return fd_ >= 0 && watch_ >= 0; }

    // True as soon as something is written, false when the time is up.
    bool awaitWrite(std::chrono::milliseconds timeout) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return false;
        alignas(inotify_event) char buffer[4096];
        return ::read(fd_, buffer, sizeof buffer) > 0;
    }

private:
    int fd_;
    int watch_;
};

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::size_t leftovers(const fs::path& dir) {
    std::size_t n = 0;
    for (const std::string& name : namesIn(dir)) {
        if (name == "vorb1.dat") continue;
        EXPECT_TRUE(name.starts_with(kTemporaryPrefix)) << "a stray file: " << name;
        ++n;
    }
    return n;
}

// A killed save leaves the old record or the new one and nothing in the way.
TEST(InterruptedSaveTest, KilledSaveLeavesOldOrNewRecord) {
    test::TempDir scratch, dir;
    scratch.write("keys.txt", kKeys);
    const fs::path keys = scratch / "keys.txt";
    WriteWatch watch(dir.path());
    ASSERT_TRUE(watch.usable());

    // How long a whole run takes, so random kills spread over all of it.
    Clock::duration whole{};
    for (int i = 0; i < 3; ++i) {
        dir.write("vorb1.dat", kOldRecord);
        const auto start = Clock::now();
        ASSERT_EQ(waitFor(startProgram(dir.path(), keys)), 0);
        whole = std::max(whole, Clock::now() - start);
        ASSERT_EQ(dir.read("vorb1.dat"), kNewRecord);
    }

    std::mt19937 random(20261222);
    const auto wholeUs = std::chrono::duration_cast<microseconds>(whole).count();
    int oldKept = 0, newWritten = 0, killedWhileSaving = 0, runs = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(12);
    const auto patience = std::chrono::duration_cast<std::chrono::milliseconds>(2 * whole) +
                          std::chrono::milliseconds(500);
    for (; runs < 300 && Clock::now() < deadline; ++runs) {
        dir.write("vorb1.dat", kOldRecord);
        while (watch.awaitWrite(std::chrono::milliseconds(0))) {
        }
        const pid_t child = startProgram(dir.path(), keys);
        // Every other run is killed at any moment of the run, the others
        // just after the save has begun to write.
        bool saving = false;
        if (runs % 2 == 0) {
            std::this_thread::sleep_for(microseconds(random() % (wholeUs + wholeUs / 5 + 1)));
        } else {
            saving = watch.awaitWrite(patience);
            std::this_thread::sleep_for(microseconds(random() % 400));
        }
        ::kill(child, SIGKILL);
        const int status = waitFor(child);
        EXPECT_TRUE(status == 0 || status == 128 + SIGKILL) << "status " << status;

        const std::optional<std::string> saved = dir.read("vorb1.dat");
        ASSERT_TRUE(saved == kOldRecord || saved == kNewRecord)
            << "run " << runs << " left \"" << saved.value_or("(no file)") << "\"";
        (saved == kOldRecord ? oldKept : newWritten) += 1;
        if (saving && saved == kOldRecord) ++killedWhileSaving;
        Inputs read;
        ASSERT_NO_THROW(read = inputsFromRecord(readSavedRecord(dir / "vorb1.dat")));
    }
    const std::size_t left = leftovers(dir.path());

    // With every temporary file of the killed saves still there, a whole run
    // reads the file and saves anew.
    dir.write("vorb1.dat", kOldRecord);
    ASSERT_EQ(waitFor(startProgram(dir.path(), keys)), 0);
    EXPECT_EQ(dir.read("vorb1.dat"), kNewRecord);
    EXPECT_EQ(leftovers(dir.path()), left) << "the save added or removed a temporary file";

    std::cout << runs << " runs killed: " << oldKept << " kept the old record, " << newWritten
              << " had the new one; " << killedWhileSaving
              << " were killed while saving; temporary files left: " << left << "\n";
    EXPECT_GT(killedWhileSaving, 0) << "no kill fell inside a save";
    EXPECT_GT(oldKept, 0);
    EXPECT_GT(newWritten, 0);
}

} // namespace
} // namespace vorb
