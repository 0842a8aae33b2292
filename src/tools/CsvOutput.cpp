// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// --csv FILE: the sweep, one row per frequency, numbers in their shortest
// exact form: the frequency, each network's G and RL, then each one's
// dissipated loss, then each one's group delay.
#include "tools/Features.h"
#include "tools/OptionValues.h"
#include "tools/SweepChunks.h"
#include "tools/TextFormat.h"

namespace vorb::tools {

namespace {

// One figure of one network at one row of a chunk.
struct Column {
    // Follows the network's name in the heading, as in NAME_G_dB.
    const char* suffix;
    // A plain function pointer, so the readers in kColumnGroups must be lambdas without captures.
    double (*value)(const SweepChunk& c, std::size_t network, std::size_t row);
};

// Each group of columns holds every network in turn.
const std::vector<std::vector<Column>> kColumnGroups = {
    {{"_G_dB",
      [](const SweepChunk& c, std::size_t n, std::size_t row) { return c.at(n, row).G_dB; }},
     {"_RL_dB",
      [](const SweepChunk& c, std::size_t n, std::size_t row) { return c.at(n, row).RL_dB; }}},
    {{"_dissipated_dB", [](const SweepChunk& c, std::size_t n,
                           std::size_t row) { return c.at(n, row).dissipated_dB; }}},
    {{"_delay_ns", [](const SweepChunk& c, std::size_t n,
                      std::size_t row) { return c.at(n, row).groupDelay_s * 1e9; }}},
};

// Walks groups, then networks, then columns; rows must keep the same order or figures land under
// the wrong headings. With networks A and B the line starts
// f_MHz,A_G_dB,A_RL_dB,B_G_dB,B_RL_dB,A_dissipated_dB.
std::string heading(const Analysis& run) {
    std::string text = "f_MHz";
    for (const std::vector<Column>& group : kColumnGroups)
        for (const NetworkAnalysis& n : run.networks)
            for (const Column& c : group)
                text += std::string(",") + n.topology().name + c.suffix;
    return text + '\n';
}

void rows(const SweepChunk& chunk, std::size_t networks, std::string& text) {
    // Starts at 1 for the frequency; two networks give 1 + 2*2 + 2*1 + 2*1 = 9.
    std::size_t columns = 1;
    for (const std::vector<Column>& group : kColumnGroups)
        columns += networks * group.size();
    // The extra character for each number is the comma or newline that follows it.
    TextWriter out(text, (chunk.end - chunk.begin) * columns * (kShortestChars + 1));
    for (std::size_t row = chunk.begin; row < chunk.end; ++row) {
        out.number(chunk.f(row) / 1e6);
        for (const std::vector<Column>& group : kColumnGroups)
            for (std::size_t n = 0; n < networks; ++n)
                for (const Column& c : group) {
                    out.put(',');
                    out.number(c.value(chunk, n, row));
                }
        out.put('\n');
    }
}

class CsvOutput final : public Feature {
public:
    void addOptions(OptionDeclarations& options) override {
        option_ = options.text("--csv", file_,
                               "write the sweep, one row per frequency (- for standard output)",
                               "FILE", "Outputs");
    }

    // The need is only ever set here, not cleared, so one that another feature has already stated
    // stays in the plan.
    void prepare(RunPlan& plan) override {
        if (option_.count()) plan.needs.sweep = true;
    }

    void addOutputs(const Analysis& run, const Assembly& assembly,
                    std::vector<OutputFile>& outputs) const override {
        (void)assembly;
        if (!option_.count()) return;
        // The lambda holds run by reference, so run must stay alive until the output has been
        // written. The heading goes to the sink before the first chunk of rows.
        outputs.push_back({file_, {}, [&run](const ByteSink& sink) {
                               sink(heading(run));
                               writeSweepFigures(
                                   run,
                                   [&](const SweepChunk& chunk, std::string& text) {
                                       rows(chunk, run.networks.size(), text);
                                   },
                                   sink);
                           }});
    }

private:
    // Bound to the option in addOptions. It means something only when option_.count() is not 0,
    // which prepare and addOutputs test first.
    std::string file_;
    DeclaredOption option_;
};

} // namespace

std::unique_ptr<Feature> csvOutput() {
    return std::make_unique<CsvOutput>();
}

} // namespace vorb::tools
