// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// --csv FILE: the sweep, one row per frequency, numbers in their shortest
// exact form: the frequency, each network's G and RL, then each one's
// dissipated loss, then each one's group delay.
#include "tools/Features.h"
#include "tools/OptionValues.h"
#include "tools/TextFormat.h"

namespace vorb::tools {

namespace {

constexpr std::size_t kBytesPerNumberGuess = 24;

struct Column {
    const char* suffix;
    double (*value)(const rf::NetworkSweep& s, std::size_t i);
};

// Each group of columns holds every network in turn.
const std::vector<std::vector<Column>> kColumnGroups = {
    {{"_G_dB", [](const rf::NetworkSweep& s, std::size_t i) { return s.points[i].G_dB; }},
     {"_RL_dB", [](const rf::NetworkSweep& s, std::size_t i) { return s.points[i].RL_dB; }}},
    {{"_dissipated_dB",
      [](const rf::NetworkSweep& s, std::size_t i) { return s.points[i].dissipated_dB; }}},
    {{"_delay_ns", [](const rf::NetworkSweep& s, std::size_t i) { return s.groupDelay[i] * 1e9; }}},
};

std::string sweepTable(const Analysis& run) {
    std::string text = "f_MHz";
    std::size_t columns = 1;
    for (const std::vector<Column>& group : kColumnGroups)
        for (const NetworkAnalysis& n : run.networks)
            for (const Column& c : group) {
                text += std::string(",") + n.topology().name + c.suffix;
                ++columns;
            }
    text += '\n';
    text.reserve(text.size() + run.sweepHz.size() * columns * kBytesPerNumberGuess);
    for (std::size_t i = 0; i < run.sweepHz.size(); ++i) {
        appendShortest(text, run.sweepHz[i] / 1e6);
        for (const std::vector<Column>& group : kColumnGroups)
            for (const NetworkAnalysis& n : run.networks)
                for (const Column& c : group) {
                    text += ',';
                    appendShortest(text, c.value(*n.sweep, i));
                }
        text += '\n';
    }
    return text;
}

class CsvOutput final : public Feature {
public:
    void addOptions(CLI::App& app) override {
        option_ = app.add_option("--csv", file_,
                                 "write the sweep, one row per frequency (- for standard output)")
                      ->type_name("FILE")
                      ->group("Outputs");
    }

    void prepare(RunPlan& plan) override {
        if (option_->count()) plan.needs.sweep = true;
    }

    void addOutputs(const Analysis& run, const Assembly& assembly,
                    std::vector<OutputFile>& outputs) const override {
        (void)assembly;
        if (!option_->count()) return;
        outputs.push_back({file_, sweepTable(run)});
    }

private:
    std::string file_;
    CLI::Option* option_ = nullptr;
};

} // namespace

std::unique_ptr<Feature> csvOutput() {
    return std::make_unique<CsvOutput>();
}

} // namespace vorb::tools
