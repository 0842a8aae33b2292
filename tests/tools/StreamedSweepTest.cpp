// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The sweep's files are worked out and written a chunk at a time on several
// threads: each row the figures of its own frequency, the same bytes
// whatever the threads, in memory that does not grow with the points.
#include "calc/SectionCalculation.h"
#include "rf/Figures.h"
#include "rf/Sweep.h"
#include "support/TempDir.h"
#include "tools/DesignCommand.h"
#include "tools/DocumentStream.h"
#include "tools/TextFormat.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

using namespace vorb;
using namespace vorb::test;

// The default design (no saved inputs in the directory), lossy, 10 MHz to 1 GHz.
const std::vector<std::string> kLossy{"--qu-l", "100", "--qu-c", "400", "--q-law", "constant"};

std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::vector<std::string>> csvRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream l(line);
        for (std::string f; std::getline(l, f, ',');)
            fields.push_back(f);
        rows.push_back(fields);
    }
    return rows;
}

// 5001 points: chunks of 2048 and a short last one, so rows on each side of
// each chunk's edge.
TEST(StreamedSweep, ChunkedRowsAreEachPointsFiguresToTheBit) {
    TempDir dir;
    const ProcessResult r = runDesignHere(
        with(kLossy, {"--sweep", "10:1000:5001", "--csv", "-", "--jobs", "3"}), dir.path());
    ASSERT_EQ(r.exitStatus, 0) << r.errors;
    const auto rows = csvRows(r.output);
    ASSERT_EQ(rows.size(), 5002u);
    EXPECT_EQ(rows[0][0], "f_MHz");

    const SectionState s = calculateSection(DefaultInputs);
    const rf::Losses losses{100, 400, rf::QLaw::constant, 100e6};
    const std::vector<double> f = rf::sweepFrequencies(10e6, 1000e6, 5001, false);
    // The files take each point's figures from the walk of rf/Figures.h
    // (tests/rf/FiguresTest.cpp checks it against the point analysis).
    const rf::LadderFigures pi(rf::designedLadder(rf::lowpassPi(), s), {50, 50}, losses);
    const rf::LadderFigures t(rf::designedLadder(rf::highpassT(), s), {50, 50}, losses);
    for (std::size_t i = 0; i < f.size(); ++i) {
        const rf::SweepFigures p = pi.at(f[i]);
        const rf::SweepFigures q = t.at(f[i]);
        const std::vector<double> expected{f[i] / 1e6,
                                           p.G_dB,
                                           p.RL_dB,
                                           q.G_dB,
                                           q.RL_dB,
                                           p.dissipated_dB,
                                           q.dissipated_dB,
                                           p.groupDelay_s * 1e9,
                                           q.groupDelay_s * 1e9};
        const std::vector<std::string>& row = rows[i + 1];
        ASSERT_EQ(row.size(), expected.size());
        for (std::size_t c = 0; c < expected.size(); ++c)
            ASSERT_EQ(row[c], tools::shortest(expected[c])) << "row " << i << ", column " << c;
    }

    // The document's columns, each worked out on its own pass, hold the same doubles.
    const nlohmann::json doc =
        designJson(with(kLossy, {"--sweep", "10:1000:5001", "--jobs", "3"}), dir.path());
    const nlohmann::json& sweep = doc.at("sweep");
    for (const auto& [name, kernel] : {std::pair{"lowpass", &pi}, {"highpass", &t}}) {
        const nlohmann::json& n = sweep.at(name);
        for (std::size_t i = 0; i < f.size(); ++i) {
            const rf::SweepFigures p = kernel->at(f[i]);
            ASSERT_EQ(sweep.at("f_MHz")[i].get<double>(), f[i] / 1e6);
            ASSERT_EQ(n.at("G_dB")[i].get<double>(), p.G_dB) << name << i;
            ASSERT_EQ(n.at("RL_dB")[i].get<double>(), p.RL_dB) << name << i;
            ASSERT_EQ(n.at("dissipated_dB")[i].get<double>(), p.dissipated_dB);
            ASSERT_EQ(n.at("group_delay_ns")[i].get<double>(), p.groupDelay_s * 1e9);
        }
    }
}

// Every sweep file and the Monte Carlo figures, byte for byte, on 1, 2 and
// 8 threads.
TEST(StreamedSweep, AnyNumberOfJobsWritesTheSameBytes) {
    const std::vector<std::string> files{"s.csv",          "d.json",       "t-lowpass.s2p",
                                         "t-highpass.s2p", "u-lowpass.ts", "u-highpass.ts"};
    std::vector<std::string> first;
    for (const char* jobs : {"1", "2", "8"}) {
        SCOPED_TRACE(jobs);
        TempDir dir;
        const ProcessResult r = runDesignHere(with(kLossy, {"--sweep",       "10:1000:9000",
                                                            "--tol-l",       "5",
                                                            "--tol-c",       "5",
                                                            "--spread",      "gaussian",
                                                            "--trials",      "20000",
                                                            "--seed",        "11",
                                                            "--csv",         "s.csv",
                                                            "--json",        "d.json",
                                                            "--touchstone",  "t",
                                                            "--touchstone2", "u",
                                                            "--jobs",        jobs}),
                                              dir.path());
        ASSERT_EQ(r.exitStatus, 0) << r.errors;
        std::vector<std::string> bytes{r.output};
        for (const std::string& name : files)
            bytes.push_back(dir.read(name).value_or("(missing)"));
        if (first.empty()) {
            first = bytes;
            EXPECT_NE(first[2].find("\"monte_carlo\""), std::string::npos);
            continue;
        }
        for (std::size_t i = 0; i < bytes.size(); ++i)
            EXPECT_TRUE(bytes[i] == first[i]) << (i == 0 ? "the report" : files[i - 1]);
    }
}

TEST(StreamedSweep, RefusesJobsOutsideOneTo1024) {
    for (const char* jobs : {"0", "-2", "1025", "many"}) {
        TempDir dir;
        const ProcessResult r = runDesignHere({"--jobs", jobs}, dir.path());
        EXPECT_EQ(r.exitStatus, 2) << jobs;
        EXPECT_EQ(r.errors.rfind("vorb-design: --jobs: ", 0), 0u) << r.errors;
    }
}

// The peak resident size of the program run in dir, standard output thrown away.
long peakResidentKb(const std::vector<std::string>& args, const std::filesystem::path& dir) {
    std::vector<std::string> argv{designProgram().string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (std::string& a : argv)
        pointers.push_back(a.data());
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid = 0;
    const int error = posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

// The address sanitizer's shadow memory counts in the resident size, and its
// checks make ten million points take minutes: the bound is for the program
// users run.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

// 10,000,000 points, the most a sweep takes: a 1.7 GB CSV and its JSON in
// under 64 MB each, where the whole sweep held at once took gigabytes; and
// the document of the longest sweep whose figures it keeps.
TEST(StreamedSweep, TenMillionPointsStayWithin64MB) {
    if (kUnderAddressSanitizer) GTEST_SKIP() << "the bound is for the build without sanitizers";
    TempDir dir;
    constexpr long kBoundKb = 64 * 1024;
    const std::vector<std::string> sweep{"--sweep", "10:1000:10000000", "-q"};
    const long csv = peakResidentKb(with(with(kLossy, sweep), {"--csv", "s.csv"}), dir.path());
    EXPECT_GT(csv, 0);
    EXPECT_LE(csv, kBoundKb);
    EXPECT_EQ(std::filesystem::file_size(dir / "s.csv") > 1'000'000'000, true);
    std::filesystem::remove(dir / "s.csv");
    const long json = peakResidentKb(with(with(kLossy, sweep), {"--json", "-"}), dir.path());
    EXPECT_GT(json, 0);
    EXPECT_LE(json, kBoundKb);
    // The longest sweep whose document keeps a network's figures for all of
    // its columns.
    std::string longestKept = "10:1000:";
    longestKept += std::to_string(tools::kDocumentFigureBytes / sizeof(rf::SweepFigures));
    const long kept =
        peakResidentKb(with(kLossy, {"--sweep", longestKept, "-q", "--json", "-"}), dir.path());
    EXPECT_GT(kept, 0);
    EXPECT_LE(kept, kBoundKb);
}

} // namespace
