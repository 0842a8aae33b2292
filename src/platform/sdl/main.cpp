// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// vorb: the program in its window. Its options say where the inputs are
// kept; --help and --version print and end it without a window.
#include "base/CommandLine.h"
#include "base/ExitStatus.h"
#include "base/RuntimeFailure.h"
#include "base/SavedRecord.h"
#include "core/App.h"
#include "platform/sdl/QuitSignals.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/UserStateDirectory.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

namespace {

constexpr const char* kDescription =
    "Designs a three-element section between two resistive terminations: a lowpass pi\n"
    "and a highpass T network, their parts, gains and return loss, in a 640 x 480\n"
    "window driven by the keyboard (F1 in the window lists the keys).\n";

constexpr const char* kFooter =
    "The five inputs are read from vorb1.dat in the current directory at the start and\n"
    "written there when F7 or closing the window ends the program; with --user-state\n"
    "the file is $XDG_STATE_HOME/vorb/vorb1.dat (~/.local/state/vorb/vorb1.dat), with\n"
    "--inputs FILE it is FILE (one file for each design).";

struct Arguments {
    bool userState = false;
    std::optional<std::string> inputs;
};

// Either the arguments to run with or the status to end with at once.
std::optional<int> parseArguments(int argc, char** argv, Arguments& arguments) {
    CLI::App commandLine(kDescription, "vorb");
    vorb::addStandardFlags(commandLine);
    commandLine.add_flag("--user-state", arguments.userState,
                         "Keep vorb1.dat in the user's state directory, not the current one "
                         "(the desktop entry starts vorb so)");
    commandLine
        .add_option("--inputs", arguments.inputs,
                    "Read and save the inputs in FILE in place of vorb1.dat")
        ->type_name("FILE")
        ->excludes("--user-state");
    commandLine.footer(kFooter);
    return vorb::parseCommandLine(commandLine, argc, argv);
}

// Closing the window or a quit signal ends the program as the exit key does,
// with the inputs saved; if they cannot be, the program still ends and says why.
int saveAndQuit(vorb::App& app, const vorb::AppOptions& options) {
    try {
        app.saveInputsNow();
        return vorb::kExitSuccess;
    } catch (const vorb::RuntimeFailure& failure) {
        // The message names the file when the file is to blame; else say which.
        const std::string file = options.savedInputsFile.string();
        const std::string reason = failure.what();
        const std::string where = reason.find(file) == std::string::npos ? " to " + file : "";
        std::fprintf(stderr, "vorb: could not save the inputs%s: %s\n", where.c_str(),
                     reason.c_str());
        return vorb::kExitFailure;
    }
}

} // namespace

int main(int argc, char** argv) {
    vorb::ignoreFileSizeSignal();
    try {
        Arguments arguments;
        if (const std::optional<int> status = parseArguments(argc, argv, arguments)) return *status;
        vorb::AppOptions options;
        if (arguments.inputs) options.savedInputsFile = *arguments.inputs;
        if (arguments.userState)
            options.savedInputsFile = vorb::makeUserStateDirectory() / vorb::kSavedRecordName;
        vorb::blockQuitSignals();
        vorb::SdlPlatform platform;
        const vorb::QuitSignalWatcher quitSignals;
        vorb::App app(platform, options);
        try {
            return app.startUp();
        } catch (const vorb::QuitRequested&) {
            return saveAndQuit(app, options);
        }
    } catch (...) {
        return vorb::reportFailure("vorb", std::cerr);
    }
}
