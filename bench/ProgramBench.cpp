// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The program timed through its own road of a key press: the whole App runs
// on a platform whose keyboard is the benchmark loop, so each iteration is
// everything the program does for one event, from reading the key to the
// frame it leaves to be shown.
#include "base/RuntimeFailure.h"
#include "core/App.h"
#include "device/Platform.h"
#include "support/ScriptedPlatform.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace vorb;
namespace fs = std::filesystem;

// Leaves the program when the benchmark has what it wants; no std::exception,
// so the program takes it for none of its own failures.
struct Done {};

// The keyboard asks the benchmark loop before every key; the keys come from
// `nextKey`.
void keysFromTheLoop(test::ScriptedPlatform& platform, benchmark::State& state,
                     std::function<KeyEvent()> nextKey) {
    platform.afterScript = [&state, nextKey = std::move(nextKey)] {
        if (!state.KeepRunning()) throw Done{};
        return nextKey();
    };
}

// A directory of its own with the defaults saved in it.
class SavedInputsDir {
public:
    SavedInputsDir() { dir_.write("vorb1.dat", "100,200,50,50,1\r\n"); }
    fs::path file() const { return dir_ / "vorb1.dat"; }

private:
    test::TempDir dir_;
};

void runUntilDone(App& app) {
    try {
        app.startUp();
    } catch (const Done&) {
    }
}

// One tuning key: fx up or down by the step, then the recalculation from the
// termination test on, the design and both responses shown.
void recalculationWithDisplay(benchmark::State& state) {
    SavedInputsDir dir;
    bool up = false;
    test::ScriptedPlatform platform;
    keysFromTheLoop(platform, state, [&] {
        up = !up;
        return KeyEvent::key(KeyCode::extended(up ? scan::Right : scan::Left));
    });
    auto app = std::make_unique<App>(platform, AppOptions{dir.file()});
    runUntilDone(*app);
}
BENCHMARK(recalculationWithDisplay);

// The display set up again and the whole main screen redrawn, as the start
// and the recovery path do it: here every key read fails.
void fullRedraw(benchmark::State& state) {
    SavedInputsDir dir;
    test::ScriptedPlatform platform;
    keysFromTheLoop(platform, state, []() -> KeyEvent { throw RuntimeFailure("benchmark"); });
    auto app = std::make_unique<App>(platform, AppOptions{dir.file()});
    runUntilDone(*app);
}
BENCHMARK(fullRedraw);

// A new program, from nothing to the first frame it presents: the saved
// inputs read, the display set up, the main screen drawn.
void startUpToFirstFrame(benchmark::State& state) {
    SavedInputsDir dir;
    test::ScriptedPlatform platform;
    keysFromTheLoop(platform, state, []() -> KeyEvent { std::abort(); });
    platform.onPresent = [] { throw Done{}; };
    for (auto _ : state) {
        auto app = std::make_unique<App>(platform, AppOptions{dir.file()});
        runUntilDone(*app);
        benchmark::DoNotOptimize(app->device().screen().pixels());
    }
}
BENCHMARK(startUpToFirstFrame);

} // namespace

BENCHMARK_MAIN();
