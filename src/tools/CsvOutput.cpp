// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// --csv FILE: the sweep, one row per frequency, numbers in their shortest
// exact form.
#include "tools/Features.h"
#include "tools/TextFormat.h"

namespace vorb::tools {

namespace {

constexpr const char* kHeader =
    "f_MHz,lowpass_G_dB,lowpass_RL_dB,highpass_G_dB,highpass_RL_dB,"
    "lowpass_dissipated_dB,highpass_dissipated_dB,lowpass_delay_ns,highpass_delay_ns\n";
constexpr std::size_t kBytesPerRowGuess = 9 * 24;

class CsvOutput final : public Feature {
public:
    void addOptions(CLI::App& app) override {
        option_ = app.add_option("--csv", file_,
                                 "write the sweep, one row per frequency (- for standard output)")
                      ->type_name("FILE")
                      ->group("Outputs");
    }

    void addOutputs(const DesignRun& run, const Assembly& assembly,
                    std::vector<OutputFile>& outputs) const override {
        (void)assembly;
        if (!option_->count()) return;
        outputs.push_back({file_, sweepTable(run.sweepResult())});
    }

private:
    static std::string sweepTable(const rf::SweepResult& r) {
        const std::vector<rf::PointAnalysis>& lp = r.lowpass.points;
        const std::vector<rf::PointAnalysis>& hp = r.highpass.points;
        std::string text = kHeader;
        text.reserve(text.size() + lp.size() * kBytesPerRowGuess);
        for (std::size_t i = 0; i < lp.size(); ++i) {
            const double row[] = {lp[i].f / 1e6,
                                  lp[i].G_dB,
                                  lp[i].RL_dB,
                                  hp[i].G_dB,
                                  hp[i].RL_dB,
                                  lp[i].dissipated_dB,
                                  hp[i].dissipated_dB,
                                  r.lowpass.groupDelay[i] * 1e9,
                                  r.highpass.groupDelay[i] * 1e9};
            for (std::size_t c = 0; c < std::size(row); ++c) {
                if (c > 0) text += ',';
                appendShortest(text, row[c]);
            }
            text += '\n';
        }
        return text;
    }

    std::string file_;
    CLI::Option* option_ = nullptr;
};

} // namespace

std::unique_ptr<Feature> csvOutput() {
    return std::make_unique<CsvOutput>();
}

} // namespace vorb::tools
