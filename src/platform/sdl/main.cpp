// vorb: the program in its window. It takes no arguments.
#include "core/App.h"
#include "core/RuntimeFailure.h"
#include "platform/sdl/QuitSignals.h"
#include "platform/sdl/SdlPlatform.h"

#include <cstdio>

namespace {

// Closing the window or a quit signal ends the program as the exit key does,
// with the inputs saved; if they cannot be, the program still ends and says why.
int saveAndQuit(vorb::App& app, const vorb::AppOptions& options) {
    try {
        app.saveInputs();
        return 0;
    } catch (const vorb::RuntimeFailure& failure) {
        std::fprintf(stderr, "vorb: could not save the inputs to %s: %s\n",
                     options.savedInputsFile.string().c_str(), failure.what());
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
