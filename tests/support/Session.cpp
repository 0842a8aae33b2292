#include "support/Session.h"

#include "core/App.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/KeyScript.h"
#include "support/TempDir.h"

#include <fstream>
#include <sstream>

namespace vorb::test {

namespace {

std::optional<std::string> readFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

SessionResult runSession(std::string_view keyScript,
                         const std::optional<std::string>& savedFileBefore) {
    TempDir dir;
    if (savedFileBefore) dir.write(kSavedInputsName, *savedFileBefore);
    return runSessionIn(dir.path(), keyScript);
}

SessionResult runSessionIn(const std::filesystem::path& dir, std::string_view keyScript) {
    std::ostringstream errors;
    HeadlessPlatform platform(parseKeyScript(keyScript), errors);
    App app(platform, AppOptions{dir / kSavedInputsName});
    SessionResult result;
    try {
        result.status = app.startUp();
    } catch (const ScriptFinished&) {
        result.scriptFinished = true;
    }
    result.screen = app.device().screen();
    result.errors = errors.str();
    result.savedFile = readFile(dir / kSavedInputsName);
    result.state = app.state;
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
    if (scratch.exists("screen.png")) run.screenshot = readPng(screen);
    run.savedFile = readFile(dir / kSavedInputsName);
    return run;
}

HeadlessRun runHeadless(std::string_view keyScript,
                        const std::optional<std::string>& savedFileBefore) {
    TempDir dir;
    dir.write("keys.txt", keyScript);
    if (savedFileBefore) dir.write(kSavedInputsName, *savedFileBefore);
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
