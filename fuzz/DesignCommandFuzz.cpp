// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// vorb-design's whole command line, every option with any value, with every
// file asked for: each run keeps the rules of tests/tools/DesignOracle.h (a
// status of 0, 1 or 2 and never a signal; a failure in one line; a success
// with every number it writes finite and readable).
//
// Input: the arguments, one per line. A line with a '/' is left out, so that
// no file is named outside the run's own directory, and so is --trials with
// its value, whose runs grow as long as it asks; the run has 20 trials.
#include "FuzzSupport.h"
#include "support/TempDir.h"
#include "tools/DesignOracle.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const vorb::test::TempDir& runDirectory() {
    static const vorb::test::TempDir dir(fs::exists("/dev/shm") ? fs::path("/dev/shm")
                                                                : fs::temp_directory_path());
    return dir;
}

// Every relative name of the run lands in its own directory; the fuzzer's
// own files are named from where it started.
class InRunDirectory {
public:
    explicit InRunDirectory(const fs::path& dir) : before_(fs::current_path()) {
        fs::current_path(dir);
    }
    InRunDirectory(const InRunDirectory&) = delete;
    InRunDirectory& operator=(const InRunDirectory&) = delete;
    ~InRunDirectory() { fs::current_path(before_); }

private:
    fs::path before_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const vorb::test::TempDir& dir = runDirectory();
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n')
            lines.emplace_back();
        else
            lines.back() += static_cast<char>(data[i]);
    }
    std::vector<std::string> args;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find('/') != std::string::npos) continue;
        if (lines[i].starts_with("--trials")) {
            i += lines[i] == "--trials";
            continue;
        }
        args.push_back(lines[i]);
    }
    args.insert(args.end(), {"--trials", "20"});
    const InRunDirectory in(dir.path());
    if (const auto fault =
            vorb::test::designFault(vorb::test::withEveryFile(args, dir.path()), dir.path())) {
        std::string shown;
        for (const std::string& a : args)
            shown += a + " ";
        vorb::fuzz::fail(*fault + " after: " + shown);
    }
    return 0;
}
