#pragma once
// The program: its state for the whole run, the start-up, the outer redraw
// loop, the key loop with its dispatch table, the recalculation sequence and
// the single recovery path for run-time failures.
#include <cstdint>
#include <filesystem>

#include "calc/Inputs.h"
#include "calc/ResponseAnalysis.h"
#include "calc/SectionDesign.h"
#include "device/ScreenDevice.h"

namespace vorb {

class Platform;

struct AppOptions {
    // Where the inputs are kept between runs; the program itself always uses
    // the current directory.
    std::filesystem::path savedInputsFile = "vorb1.dat";
};

enum class RecalcEntry { fromTerminations, fromMinimumQ, fromDesign };

class App {
public:
    explicit App(Platform& platform, AppOptions options = {});

    // Runs the program until the exit key saves the inputs; returns the exit
    // status.
    int startUp();

    ScreenDevice& device() { return device_; }

    // Program-wide state, public so tests can look at a run.
    Inputs inputs;
    TuningSteps steps;
    std::int16_t minQMode = 0;
    SectionDesign design;
    ResponseTable response;

private:
    enum class LoopEnd { redraw, exit };

    void setUpDisplay();
    void redrawMainScreen();
    LoopEnd keyLoop();
    void recalculate(RecalcEntry entry);
    void saveAndExit();
    void recoverFromFailure();

    AppOptions options_;
    ScreenDevice device_;
    bool exitRequested_ = false;
};

} // namespace vorb
