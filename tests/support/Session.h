// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Whole runs of the program for end-to-end tests: in this process on the
// headless platform, or as the real vorb-headless program. Each run gets a
// fresh directory for the saved-inputs file.
#include "core/App.h"
#include "core/ProgramState.h"
#include "device/Screen.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/PngImage.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace vorb::test {

inline constexpr const char* kSavedInputsName = "vorb1.dat";

// The whole program in this process on the headless platform, run when it is
// made until it ends or waits with no key left, and kept so a test can read
// its screen, device and state at that point.
class ProgramRun {
public:
    // With vorb1.dat in a fresh directory of its own.
    explicit ProgramRun(KeyScript keys);
    ProgramRun(KeyScript keys, AppOptions options);
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    App& app() { return app_; }
    ScreenDevice& device() { return app_.device(); }
    const Screen& screen() { return app_.device().screen(); }
    // Set when the program ended; empty while it still waits for a key.
    std::optional<int> exitStatus() const { return exitStatus_; }
    // What the platform wrote: "bell\n" for each bell.
    std::string errors() const { return errors_.str(); }

private:
    void start();

    std::optional<TempDir> ownDir_;
    std::ostringstream errors_;
    HeadlessPlatform platform_;
    App app_;
    std::optional<int> exitStatus_;
};

struct SessionResult {
    int status = 0;                       // the program's exit status; 0 when the script ran out
    bool scriptFinished = false;          // the run ended by the script running out
    Screen screen;                        // the last screen
    std::string errors;                   // what the platform wrote: "bell\n" for each bell
    std::optional<std::string> savedFile; // vorb1.dat after the run, if there is one
    ProgramState state;                   // the program's state at the end
};

// Runs the program in this process with the key script (the driver's
// language; a malformed script throws KeyScriptError). `savedFileBefore`, if
// given, is written as vorb1.dat before the start.
SessionResult runSession(std::string_view keyScript,
                         const std::optional<std::string>& savedFileBefore = std::nullopt);

// The same in a directory the caller has prepared; vorb1.dat there is left as
// the run leaves it.
SessionResult runSessionIn(const std::filesystem::path& dir, std::string_view keyScript);

// The vorb-headless program of this build.
std::filesystem::path headlessProgram();

struct HeadlessRun {
    int exitStatus = -1;
    std::string errors;                 // standard error
    std::optional<PngImage> screenshot; // as the file holds it, if one was written
    std::optional<std::string> savedFile;
};

// Runs vorb-headless --keys <file with the script> --screenshot <file> in a
// fresh directory, with `savedFileBefore` as vorb1.dat there if given.
HeadlessRun runHeadless(std::string_view keyScript,
                        const std::optional<std::string>& savedFileBefore = std::nullopt);

// The same in a directory the caller has prepared, which the run need not be
// able to write: the key script and the screenshot live elsewhere.
HeadlessRun runHeadlessIn(const std::filesystem::path& dir, std::string_view keyScript,
                          RunAs runAs = RunAs::self);

} // namespace vorb::test
