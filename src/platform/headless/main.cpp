// vorb-headless: the program on a scripted keyboard, with a screenshot of its
// last screen.
//
// Exit status: the program's own when it ends by itself; 0 when the script
// runs out; 1 when the screenshot cannot be written or the program fails in a
// way it does not handle itself; 2 for a bad command line or key script
// (nothing is run then); 3 when the program stops reading the keyboard.
#include "core/App.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/KeyScript.h"
#include "platform/headless/PngWriter.h"
#include "platform/headless/Watchdog.h"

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
constexpr int kStatusFailed = 1;
constexpr int kStatusRefused = 2;
constexpr const char* kUsage = "usage: vorb-headless [--keys FILE|-] [--screenshot FILE.png]\n";

// Input the driver refuses before running anything.
class Refusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class UsageError : public Refusal {
public:
    using Refusal::Refusal;
};

struct Options {
    std::optional<std::string> keys;
    std::optional<std::filesystem::path> screenshot;
    bool help = false;
};

void setOnce(std::optional<std::string>& option, const char* name, int& at, int argc, char** argv) {
    if (option) throw UsageError(std::string(name) + " given twice");
    if (++at == argc) throw UsageError(std::string(name) + " needs a file name");
    option = argv[at];
}

Options parseArguments(int argc, char** argv) {
    Options options;
    std::optional<std::string> screenshot;
    for (int at = 1; at < argc; ++at) {
        const std::string argument = argv[at];
        if (argument == "--keys") {
            setOnce(options.keys, "--keys", at, argc, argv);
        } else if (argument == "--screenshot") {
            setOnce(screenshot, "--screenshot", at, argc, argv);
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else {
            throw UsageError("unknown argument: " + argument);
        }
    }
    if (screenshot) options.screenshot = *screenshot;
    return options;
}

std::string scriptName(const std::string& source) {
    return source == "-" ? "standard input" : source;
}

std::string readScript(const std::string& source) {
    std::ostringstream text;
    if (source == "-") {
        text << std::cin.rdbuf();
        if (std::cin.bad()) throw Refusal("cannot read the key script from standard input");
        return text.str();
    }
    std::error_code ignored;
    if (std::filesystem::is_directory(source, ignored)) {
        throw Refusal("cannot read the key script " + source + ": it is a directory");
    }
    std::ifstream in(source, std::ios::binary);
    if (!in) throw Refusal("cannot read the key script " + source + ": " + std::strerror(errno));
    text << in.rdbuf();
    if (in.bad()) throw Refusal("cannot read the key script " + source);
    return text.str();
}

int run(KeyScript script, const std::optional<std::filesystem::path>& screenshot) {
    auto watchdog =
        std::make_unique<Watchdog>(kStallTimeout, [] { stopStalledProgram(kStallTimeout); });
    HeadlessPlatform platform(std::move(script), std::cerr, watchdog.get());
    App app(platform);
    int status = 0;
    try {
        status = app.startUp();
    } catch (const ScriptFinished&) {
        status = 0;
    }
    watchdog.reset(); // the screenshot is the driver's work, not the program's
    if (screenshot) writePng(app.device().screen(), *screenshot);
    return status;
}

} // namespace

int main(int argc, char** argv) {
    std::string source;
    try {
        const Options options = parseArguments(argc, argv);
        if (options.help) {
            std::cout << kUsage;
            return 0;
        }
        KeyScript script;
        if (options.keys) {
            source = *options.keys;
            script = parseKeyScript(readScript(source));
        }
        return run(std::move(script), options.screenshot);
    } catch (const UsageError& error) {
        std::cerr << "vorb-headless: " << error.what() << "\n" << kUsage;
        return kStatusRefused;
    } catch (const Refusal& error) {
        std::cerr << "vorb-headless: " << error.what() << "\n";
        return kStatusRefused;
    } catch (const KeyScriptError& error) {
        std::cerr << "vorb-headless: " << scriptName(source) << ": " << error.what() << "\n";
        return kStatusRefused;
    } catch (const PngWriteError& error) {
        std::cerr << "vorb-headless: " << error.what() << "\n";
        return kStatusFailed;
    } catch (const std::exception& error) {
        std::cerr << "vorb-headless: the program failed: " << error.what() << "\n";
        return kStatusFailed;
    }
}
