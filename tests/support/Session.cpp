// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "support/Session.h"

#include "core/App.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/keyscript/KeyScript.h"
#include "support/TempDir.h"

#include <fstream>
#include <memory>
#include <sstream>

namespace vorb::test {

namespace {

// Carries out whole runs of the program and gathers what they leave behind. In this process, a
// ProgramRun starts the App from its constructor, and its screen, state and platform output are
// copied into a SessionResult. The other way starts the headless executable through runProcess and
// collects its exit status, standard error, screenshot and saved file. Either way the saved file
// is read only after the run, and a missing one gives an empty optional, not an error.
std::optional<std::string> readFile(const std::filesystem::path& file) {
    std::error_code error;
    // The error_code overload reports a bad path as "no file" where the other one would throw; a
    // directory of that name counts as no file too.
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

// Members are built in the order the class declares them, and this relies on it: the directory
// must exist before its path goes into the options, and errors_ before the platform that writes to
// it.
ProgramRun::ProgramRun(KeyScript keys)
    : ownDir_(std::in_place), platform_(std::move(keys), errors_),
      app_(platform_, AppOptions{*ownDir_ / kSavedInputsName}) {
    start();
}

ProgramRun::ProgramRun(KeyScript keys, AppOptions options)
    : platform_(std::move(keys), errors_), app_(platform_, std::move(options)) {
    start();
}

void ProgramRun::start() {
    // When the keys run out, ScriptFinished leaves startUp without a value. exitStatus_ then stays
    // empty, which tells a program still waiting from one that ended.
    try {
        exitStatus_ = app_.startUp();
    } catch (const ScriptFinished&) {
    }
}

SessionResult runSession(std::string_view keyScript,
                         const std::optional<std::string>& savedFileBefore) {
    TempDir dir;
    if (savedFileBefore) dir.write(kSavedInputsName, *savedFileBefore);
    return runSessionIn(dir.path(), keyScript);
}

SessionResult runSessionIn(const std::filesystem::path& dir, std::string_view keyScript) {
    const auto run =
        std::make_unique<ProgramRun>(parseKeyScript(keyScript), AppOptions{dir / kSavedInputsName});
    SessionResult result;
    // A run cut short by its script also gets status 0, so only scriptFinished tells it from a
    // program that ended with 0.
    result.status = run->exitStatus().value_or(0);
    result.scriptFinished = !run->exitStatus();
    result.screen = run->screen();
    result.errors = run->errors();
    result.savedFile = readFile(dir / kSavedInputsName);
    result.state = run->app().state;
    return result;
}

std::filesystem::path headlessProgram() {
    return VORB_HEADLESS_EXE;
}

HeadlessRun runHeadlessIn(const std::filesystem::path& dir, std::string_view keyScript,
                          RunAs runAs) {
    // Open to everyone, so an unprivileged run can read the keys and write
    // the screenshot.
    TempDir scratch;
    std::filesystem::permissions(scratch.path(), std::filesystem::perms::all);
    scratch.write("keys.txt", keyScript);
    const auto keys = scratch / "keys.txt", screen = scratch / "screen.png";
    std::filesystem::permissions(keys, std::filesystem::perms::all);
    const ProcessResult process =
        runProcess(headlessProgram(), {"--keys", keys.string(), "--screenshot", screen.string()},
                   dir, {}, runAs);
    HeadlessRun run;
    run.exitStatus = process.exitStatus;
    run.errors = process.errors;
    // readPng throws for a missing file, so a run that wrote no screenshot has to be sorted out
    // first.
    if (scratch.exists("screen.png")) run.screenshot = readPng(screen);
    run.savedFile = readFile(dir / kSavedInputsName);
    return run;
}

HeadlessRun runHeadless(std::string_view keyScript,
                        const std::optional<std::string>& savedFileBefore) {
    TempDir dir;
    dir.write("keys.txt", keyScript);
    if (savedFileBefore) dir.write(kSavedInputsName, *savedFileBefore);
    // The file names can be relative because runProcess changes into the working directory before
    // it starts the program.
    const ProcessResult process = runProcess(
        headlessProgram(), {"--keys", "keys.txt", "--screenshot", "screen.png"}, dir.path());
    HeadlessRun run;
    run.exitStatus = process.exitStatus;
    run.errors = process.errors;
    if (dir.exists("screen.png")) run.screenshot = readPng(dir / "screen.png");
    run.savedFile = dir.read(kSavedInputsName);
    return run;
}

} // namespace vorb::test
