// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// Several files staged from one source, each written by a thread of its own:
// nothing in place before the commit, everything after it, and a failure
// anywhere leaving every old file and nothing beside them.
#include "base/FileReplacement.h"
#include "base/RuntimeFailure.h"
#include "support/FaultyFiles.h"
#include "support/TempDir.h"

#include <exception>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vorb {
namespace {

namespace fs = std::filesystem;
using test::Call;
using test::FaultyFiles;
using test::TempDir;

// "f0", "f1", ...
std::string nameOf(std::size_t file) {
    std::string name = "f";
    name += std::to_string(file);
    return name;
}

// File i's bytes: `pieces` lines of "i:piece\n" padded to `width`, each
// file's given from a thread of its own, all at once; what a sink throws is
// thrown once every thread has stopped.
JointSource linesOnThreads(std::size_t pieces, std::size_t width) {
    return [=](const std::vector<ByteSink>& sinks) {
        std::vector<std::thread> threads;
        std::vector<std::exception_ptr> failures(sinks.size());
        for (std::size_t i = 0; i < sinks.size(); ++i)
            threads.emplace_back([&, i] {
                try {
                    for (std::size_t p = 0; p < pieces; ++p) {
                        std::string line = std::to_string(i);
                        line += ':';
                        line += std::to_string(p);
                        line.resize(width - 1, '.');
                        line += '\n';
                        sinks[i](line);
                    }
                } catch (...) {
                    failures[i] = std::current_exception();
                }
            });
        for (std::thread& t : threads)
            t.join();
        for (const std::exception_ptr& failure : failures)
            if (failure) std::rethrow_exception(failure);
    };
}

std::string linesOf(std::size_t file, std::size_t pieces, std::size_t width) {
    std::string all;
    std::vector<ByteSink> sinks(file + 1, [](std::string_view) {});
    sinks[file] = [&](std::string_view bytes) { all += bytes; };
    linesOnThreads(pieces, width)(sinks);
    return all;
}

// Small pieces and pieces large enough to be written as they come, to two
// and three files: each file whole, and only once committed.
TEST(FilesTogetherTest, EachFileWholeAndOnlyOnceCommitted) {
    const struct {
        std::size_t files, pieces, width;
    } cases[] = {{2, 20'000, 100}, {3, 300, 70'000}, {1, 10, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.files << " files of " << c.pieces << " pieces");
        TempDir dir;
        std::vector<fs::path> paths;
        for (std::size_t i = 0; i < c.files; ++i) {
            paths.push_back(dir / nameOf(i));
            dir.write(nameOf(i), "old\n");
        }
        FaultyFiles files;
        {
            StagedReplacement replacement(files);
            replacement.stageTogether(paths, linesOnThreads(c.pieces, c.width));
            for (std::size_t i = 0; i < c.files; ++i)
                EXPECT_EQ(dir.read(nameOf(i)), "old\n");
            replacement.commit();
        }
        for (std::size_t i = 0; i < c.files; ++i)
            EXPECT_TRUE(dir.read(nameOf(i)) == linesOf(i, c.pieces, c.width)) << i;
        EXPECT_EQ(dir.names().size(), c.files);
        EXPECT_TRUE(files.open.empty());
        EXPECT_EQ(files.closedTwice, 0);
    }
}

// A write failing in either file partway through, a sync failing, the
// source itself throwing, and the second file a directory: the old files
// as they were, no temporary beside them, every handle closed.
TEST(FilesTogetherTest, AFailureAnywhereLeavesEveryOldFile) {
    const struct {
        const char* name;
        Call call;
        int nth;
        bool throwing, directory;
    } cases[] = {{"first write", Call::write, 1, false, false},
                 {"write midway", Call::write, 9, false, false},
                 {"second sync", Call::sync, 2, false, false},
                 {"the source", Call::write, 0, true, false},
                 {"a directory", Call::write, 0, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("a", "old a\n");
        if (c.directory)
            fs::create_directory(dir / "b");
        else
            dir.write("b", "old b\n");
        FaultyFiles files(c.call, c.nth, ENOSPC);
        JointSource source = linesOnThreads(80'000, 100); // 8 MB each, in 1 MB writes
        if (c.throwing)
            source = [source](const std::vector<ByteSink>& sinks) {
                source(sinks);
                throw RuntimeFailure("the source failed");
            };
        std::string failure;
        try {
            StagedReplacement replacement(files);
            replacement.stageTogether({dir / "a", dir / "b"}, source);
            replacement.commit();
        } catch (const RuntimeFailure& f) {
            failure = f.what();
        }
        EXPECT_FALSE(failure.empty());
        EXPECT_EQ(failure.find('\n'), std::string::npos) << failure;
        EXPECT_TRUE(dir.read("a") == "old a\n");
        if (!c.directory) {
            EXPECT_TRUE(dir.read("b") == "old b\n");
        }
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"a", "b"}));
        EXPECT_TRUE(files.open.empty());
        EXPECT_EQ(files.closedTwice, 0);
    }
}

// A device among the files takes its bytes at the commit, by a run of its
// own; the regular file beside it is written once, whole.
TEST(FilesTogetherTest, ADeviceAmongThemIsWrittenAtTheCommit) {
    TempDir dir;
    FaultyFiles files;
    int runs = 0;
    const JointSource lines = linesOnThreads(100, 20);
    {
        StagedReplacement replacement(files, SpecialFiles::writtenAsTheyAre);
        replacement.stageTogether({dir / "a", "/dev/null"},
                                  [&](const std::vector<ByteSink>& sinks) {
                                      ++runs;
                                      lines(sinks);
                                  });
        EXPECT_EQ(runs, 1);
        replacement.commit();
        EXPECT_EQ(runs, 2);
    }
    EXPECT_TRUE(dir.read("a") == linesOf(0, 100, 20));
    EXPECT_TRUE(files.open.empty());
}

} // namespace
} // namespace vorb
