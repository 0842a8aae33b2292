// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// vorb-headless: the program on a scripted keyboard, with a screenshot of its
// last screen.
//
// Exit status: the program's own when it ends by itself; 0 when the script
// runs out; 1 when the screenshot cannot be written or the program fails in a
// way it does not handle itself; 2 for a bad command line or key script
// (nothing is run then); 3 when the program stops reading the keyboard.
#include "base/CommandLine.h"
#include "base/ExitStatus.h"
#include "core/App.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/PngWriter.h"
#include "platform/headless/Watchdog.h"
#include "platform/keyscript/KeyScript.h"

#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

using namespace vorb;

constexpr auto kStallTimeout = std::chrono::seconds(10);
constexpr const char* kProgram = "vorb-headless";
constexpr const char* kDescription =
    "Runs vorb on a scripted keyboard and an in-memory screen, and writes the last\n"
    "screen as an indexed PNG. vorb1.dat is read and written in the current directory,\n"
    "as vorb does, or FILE with --inputs FILE.\n";

constexpr const char* kFooter =
    R"(Key script: whitespace-separated tokens; # starts a comment to the end of the line.
  "text"             one key per character (\" and \\ for a quote and a backslash)
  F1 ... F12         the function keys
  Esc Enter Space Tab Backspace
  Up Down Left Right PgUp PgDn Home End Ins Del
  Shift Ctrl Alt     the modifier pressed alone (puts nothing in the queue)
  Ctrl+K             Ctrl with a letter, Enter, Left, Right, End, Home, ] or \
  Alt+K              Alt with a letter
  { ... }            the keys between the braces, pressed together
Key names are matched case-insensitively. Each key is pressed when the program next
waits for one; when the script runs out the screenshot is written.

Exit status: the program's own when it ends (F7); 0 when the script runs out; 1 when
the screenshot cannot be written; 2 for a bad command line or key script (nothing is
run, a script longer than 1 MiB included); 3 when the program stops reading the keyboard
for 10 seconds.)";

// Input the driver refuses before running anything.
class Refusal : public BadInput {
public:
    using BadInput::BadInput;
};

// A failure of the program itself, which it does not handle.
class ProgramFailure : public std::runtime_error {
public:
    explicit ProgramFailure(const std::exception& cause)
        : std::runtime_error(std::string("the program failed: ") + cause.what()) {}
};

struct Options {
    std::optional<std::string> keys;
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::string> inputs;
};

// Either the options to run with or the status to end with at once.
std::optional<int> parseArguments(int argc, char** argv, Options& options) {
    CLI::App commandLine(kDescription, kProgram);
    addStandardFlags(commandLine);
    commandLine
        .add_option("--keys", options.keys, "The key script; - reads it from standard input")
        ->type_name("FILE|-");
    commandLine.add_option("--screenshot", options.screenshot, "Where the last screen is written")
        ->type_name("FILE.png");
    commandLine
        .add_option("--inputs", options.inputs,
                    "Read and save the inputs in FILE in place of vorb1.dat")
        ->type_name("FILE");
    commandLine.footer(kFooter);
    return parseCommandLine(commandLine, argc, argv);
}

std::string scriptName(const std::string& source) {
    return source == "-" ? "standard input" : source;
}

// Far longer than any script a person or a test writes; a longer one (an
// endless source, a file of junk) is refused without reading further.
constexpr std::size_t kLongestScript = std::size_t{1} << 20;

std::string readBounded(std::istream& in, const std::string& source) {
    std::string text;
    char buffer[65536];
    while (in) {
        in.read(buffer, sizeof buffer);
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kLongestScript)
            throw Refusal("the key script " + scriptName(source) + " is longer than " +
                          std::to_string(kLongestScript >> 20) + " MiB");
    }
    if (in.bad())
        throw Refusal(source == "-" ? "cannot read the key script from standard input"
                                    : "cannot read the key script " + source);
    return text;
}

std::string readScript(const std::string& source) {
    if (source == "-") return readBounded(std::cin, source);
    std::error_code ignored;
    if (std::filesystem::is_directory(source, ignored)) {
        throw Refusal("cannot read the key script " + source + ": it is a directory");
    }
    std::ifstream in(source, std::ios::binary);
    if (!in) throw Refusal("cannot read the key script " + source + ": " + std::strerror(errno));
    return readBounded(in, source);
}

KeyScript loadScript(const std::optional<std::string>& keys) {
    if (!keys) return {};
    try {
        return parseKeyScript(readScript(*keys));
    } catch (const KeyScriptError& error) {
        throw Refusal(scriptName(*keys) + ": " + error.what());
    }
}

int run(KeyScript script, const Options& options) {
    auto watchdog =
        std::make_unique<Watchdog>(kStallTimeout, [] { stopStalledProgram(kStallTimeout); });
    HeadlessPlatform platform(std::move(script), std::cerr, watchdog.get());
    AppOptions appOptions;
    if (options.inputs) appOptions.savedInputsFile = *options.inputs;
    App app(platform, appOptions);
    int status = kExitSuccess;
    try {
        status = app.startUp();
    } catch (const ScriptFinished&) {
        status = kExitSuccess;
    } catch (const std::exception& error) {
        throw ProgramFailure(error);
    }
    watchdog.reset(); // the screenshot is the driver's work, not the program's
    if (options.screenshot) writePng(app.device().screen(), *options.screenshot);
    return status;
}

} // namespace

int main(int argc, char** argv) {
    ignoreFileSizeSignal();
    try {
        Options options;
        if (const std::optional<int> status = parseArguments(argc, argv, options)) return *status;
        return run(loadScript(options.keys), options);
    } catch (...) {
        return reportFailure(kProgram, std::cerr);
    }
}
