// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// --touchstone PREFIX and --touchstone2 PREFIX: the S-parameters of both
// built networks over the sweep, Touchstone 1.x at one reference resistance
// (--ref) and 2.0 at R1 and R2.
#include "tools/Features.h"
#include "tools/OptionValues.h"
#include "tools/TextFormat.h"

namespace vorb::tools {

namespace {

void appendComplex(std::string& text, rf::Complex z) {
    text += ' ';
    appendShortest(text, z.real());
    text += ' ';
    appendShortest(text, z.imag());
}

// f, then S11, S21, S12, S22 as real and imaginary parts.
std::string dataLines(const DesignRun& run, int network, const rf::Reference& ref) {
    std::string text;
    for (double f : run.frequencies()) {
        const rf::SParameters s =
            rf::sParameters(rf::ladderAbcd(run.built[network], f, run.losses), ref.Z01, ref.Z02);
        appendShortest(text, f / 1e6);
        for (rf::Complex z : {s.S11, s.S21, s.S12, s.S22})
            appendComplex(text, z);
        text += '\n';
    }
    return text;
}

std::string heading(const DesignRun& run, int network) {
    const rf::Ladder& ladder = run.built[network];
    const Inputs& in = run.state.inputs;
    std::string text = format("! vorb-design: %s network, fo %g MHz, R1 %g ohm, R2 %g ohm, Q1 %g\n",
                              rf::topologyName(ladder.topology), decimalOf(in.fo), decimalOf(in.R1),
                              decimalOf(in.R2), decimalOf(in.Q1));
    text += "! parts from the R1 end:";
    for (int i = 0; i < rf::kLadderParts; ++i)
        text += format(" %s %.6g %s", rf::partName(ladder.topology, i), ladder.parts[i].value,
                       ladder.parts[i].kind == rf::PartKind::capacitor ? "F" : "H");
    text += "\n";
    if (lossy(run.losses))
        text += format("! QuL %g, QuC %g, %s law\n", run.losses.QuL, run.losses.QuC,
                       run.losses.law == rf::QLaw::fixed ? "fixed" : "constant");
    return text;
}

std::string version1(const DesignRun& run, int network, double ref) {
    std::string text = heading(run, network);
    text += format("! S-parameters referred to %g ohm at both ports\n", ref);
    text += "# MHZ S RI R " + shortest(ref) + "\n";
    text += "! f S11re S11im S21re S21im S12re S12im S22re S22im\n";
    return text + dataLines(run, network, {ref, ref});
}

std::string version2(const DesignRun& run, int network) {
    const double R1 = run.terms.R1, R2 = run.terms.R2;
    std::string text = heading(run, network);
    text += "! S-parameters referred to R1 at port 1 and R2 at port 2\n";
    text += "[Version] 2.0\n";
    text += "# MHz S RI R " + shortest(R1) + "\n";
    text += "[Number of Ports] 2\n";
    text += "[Two-Port Data Order] 21_12\n";
    text += "[Number of Frequencies] " + std::to_string(run.sweep.points) + "\n";
    text += "[Reference] " + shortest(R1) + " " + shortest(R2) + "\n";
    text += "[Network Data]\n";
    text += "! f S11re S11im S21re S21im S12re S12im S22re S22im\n";
    return text + dataLines(run, network, {R1, R2}) + "[End]\n";
}

class TouchstoneOutput final : public Feature {
public:
    void addOptions(CLI::App& app) override {
        v1_ = app.add_option("--touchstone", prefix1_,
                             "write PREFIX-lowpass.s2p and PREFIX-highpass.s2p (Touchstone 1.x "
                             "over the sweep, referred to --ref)")
                  ->type_name("PREFIX")
                  ->group("Outputs");
        v2_ = app.add_option("--touchstone2", prefix2_,
                             "write PREFIX-lowpass.ts and PREFIX-highpass.ts (Touchstone 2.0 "
                             "over the sweep, referred to R1 and R2)")
                  ->type_name("PREFIX")
                  ->group("Outputs");
        refOption_ = app.add_option("--ref", refText_,
                                    "reference resistance of --touchstone, ohm (default: 50)")
                         ->type_name("OHM")
                         ->group("Outputs");
    }

    void prepare(DesignRun& run) override {
        (void)run;
        if (refOption_->count()) {
            ref_ = parseNumber("--ref", refText_);
            if (!(ref_ > 0)) throw UsageError("--ref", "the reference must be above 0 ohm");
        }
        for (const auto& [option, prefix] : {std::pair{v1_, prefix1_}, {v2_, prefix2_}})
            if (option->count() && (prefix.empty() || prefix == kStandardOutput))
                throw UsageError(option->get_name(), "needs a file prefix");
    }

    void addOutputs(const DesignRun& run, const Assembly& assembly,
                    std::vector<OutputFile>& outputs) const override {
        (void)assembly;
        for (int n = 0; n < kNetworks; ++n) {
            const std::string name = rf::topologyName(run.built[n].topology);
            if (v1_->count())
                outputs.push_back({prefix1_ + "-" + name + ".s2p", version1(run, n, ref_)});
            if (v2_->count()) outputs.push_back({prefix2_ + "-" + name + ".ts", version2(run, n)});
        }
    }

private:
    std::string prefix1_, prefix2_, refText_;
    double ref_ = 50;
    CLI::Option* v1_ = nullptr;
    CLI::Option* v2_ = nullptr;
    CLI::Option* refOption_ = nullptr;
};

} // namespace

std::unique_ptr<Feature> touchstoneOutput() {
    return std::make_unique<TouchstoneOutput>();
}

} // namespace vorb::tools
