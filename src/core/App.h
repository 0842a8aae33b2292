// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The program: start-up, the outer redraw loop, the key loop with its key
// table, the recalculation sequence and the single recovery path for
// run-time failures; a failed save at the exit key is told in the prompt line
// instead.
#include "base/PosixFileOperations.h"
#include "base/SavedRecord.h"
#include "core/KeyDispatch.h"
#include "core/ProgramState.h"
#include "device/ScreenDevice.h"

#include <filesystem>
#include <functional>

namespace vorb {

class Platform;

struct AppOptions {
    // Where the inputs are kept between runs: the current directory unless
    // the window program is told to keep them in the user's state directory.
    std::filesystem::path savedInputsFile = kSavedRecordName;
    // What that file is read and replaced through: a platform that keeps the
    // record elsewhere gives its own, which must outlive the App.
    std::reference_wrapper<FileOperations> fileOperations = posixFileOperations();
};

class App {
public:
    explicit App(Platform& platform, AppOptions options = {});

    // Runs the program until the exit key has saved the inputs; returns the
    // exit status.
    int startUp();

    // Saves the inputs, as the exit key does before the program ends; also
    // for a window that is closed. Throws RuntimeFailure when the file cannot
    // be written.
    void saveInputsNow();

    ScreenDevice& device() { return device_; }
    ProgramState state;

private:
    enum class LoopEnd { redraw, exit };

    void redrawMainScreen();
    LoopEnd keyLoop();
    // entry is one of the three recalculations a key can lead to.
    void recalculate(KeyThen entry);
    void recoverFromFailure();
    // The save of the exit key: true when the program may end. A failed save
    // keeps the inputs and the program, and says why in the prompt line.
    bool saveAtExit();

    AppOptions options_;
    ScreenDevice device_;
    // The columns of the prompt line a save message took, for the next blank.
    int promptMessageWidth_ = 0;
};

} // namespace vorb
