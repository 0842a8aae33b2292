#include "support/Session.h"

#include "core/App.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/KeyScript.h"
#include "support/TempDir.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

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

constexpr uid_t kUnprivilegedId = 65534;

// In the child, after its streams are open: gives up root for good.
bool dropPrivileges() {
    return ::setgroups(0, nullptr) == 0 && ::setgid(kUnprivilegedId) == 0 &&
           ::setuid(kUnprivilegedId) == 0;
}

} // namespace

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
    result.status = run->exitStatus().value_or(0);
    result.scriptFinished = !run->exitStatus();
    result.screen = run->screen();
    result.errors = run->errors();
    result.savedFile = readFile(dir / kSavedInputsName);
    result.state = run->app().state;
    return result;
}

ProcessResult runProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::filesystem::path& workDir, std::string_view input,
                         RunAs runAs) {
    const bool drop = runAs == RunAs::unprivileged && ::geteuid() == 0;
    // Standard streams go through files in a directory of our own, so no pipe
    // can fill up and the child needs nothing but open, dup2 and exec.
    TempDir streams;
    streams.write("in", input);
    const std::string in = (streams / "in").string(), out = (streams / "out").string(),
                      err = (streams / "err").string(), dir = workDir.string(),
                      path = program.string();
    std::vector<std::string> argvStrings{path};
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argvStrings)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("cannot start " + path);
    if (child == 0) {
        const int fdIn = ::open(in.c_str(), O_RDONLY);
        const int fdOut = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int fdErr = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fdIn < 0 || fdOut < 0 || fdErr < 0 || ::dup2(fdIn, 0) < 0 || ::dup2(fdOut, 1) < 0 ||
            ::dup2(fdErr, 2) < 0 || (drop && !dropPrivileges()) || ::chdir(dir.c_str()) != 0) {
            ::_exit(127);
        }
        ::execv(path.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("lost the child process of " + path);
    }
    ProcessResult result;
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.output = streams.read("out").value_or("");
    result.errors = streams.read("err").value_or("");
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
