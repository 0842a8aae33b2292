#include "support/Session.h"

#include "core/App.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/KeyScript.h"
#include "support/TempDir.h"

#include <cerrno>
#include <fcntl.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace vorb::test {

SessionResult runSession(std::string_view keyScript,
                         const std::optional<std::string>& savedFileBefore) {
    TempDir dir;
    if (savedFileBefore) dir.write(kSavedInputsName, *savedFileBefore);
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
    result.savedFile = dir.read(kSavedInputsName);
    result.state = app.state;
    return result;
}

ProcessResult runProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::filesystem::path& workDir, std::string_view input) {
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
            ::dup2(fdErr, 2) < 0 || ::chdir(dir.c_str()) != 0) {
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
