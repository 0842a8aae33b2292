// vorb: the program in its window. It takes no arguments.
#include "core/App.h"
#include "base/RuntimeFailure.h"
#include "platform/sdl/QuitSignals.h"
#include "platform/sdl/SdlPlatform.h"

#include <cstdio>
#include <string>

namespace {

// Closing the window or a quit signal ends the program as the exit key does,
// with the inputs saved; if they cannot be, the program still ends and says why.
int saveAndQuit(vorb::App& app, const vorb::AppOptions& options) {
    try {
        app.saveInputsNow();
        return 0;
    } catch (const vorb::RuntimeFailure& failure) {
        // The message names the file when the file is to blame; else say which.
        const std::string file = options.savedInputsFile.string();
        const std::string reason = failure.what();
        const std::string where = reason.find(file) == std::string::npos ? " to " + file : "";
        std::fprintf(stderr, "vorb: could not save the inputs%s: %s\n", where.c_str(),
                     reason.c_str());
        return 1;
    }
}

} // namespace

int main() {
    vorb::blockQuitSignals();
    try {
        vorb::SdlPlatform platform;
        const vorb::QuitSignalWatcher quitSignals;
        const vorb::AppOptions options;
        vorb::App app(platform, options);
        try {
            return app.startUp();
        } catch (const vorb::QuitRequested&) {
            return saveAndQuit(app, options);
        }
    } catch (const vorb::WindowUnavailable& e) {
        std::fprintf(stderr, "vorb: %s\n", e.what());
        return 1;
    }
}
