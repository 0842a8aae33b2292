// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// --spice FILE: one netlist with both built networks, each driven by its
// own source behind R1 and loaded by R2, an AC analysis over the sweep and
// a control block that prints G and RL, so that `ngspice -b FILE` shows the
// result. A part's loss is a resistor in series with it: a fixed value for
// the fixed law, a resistance that follows `hertz` for the constant law.
#include "rf/Parts.h"
#include "tools/Features.h"
#include "tools/TextFormat.h"

#include <algorithm>
#include <cmath>

namespace vorb::tools {

namespace {

// The EMF puts a matched input at 1 V, so Gamma = V(in) - 1.
constexpr double kSourceEmf = 2.0;

std::string partLine(const std::string& name, const rf::Part& part, const std::string& from,
                     const std::string& to) {
    return format("%s %s %s %s\n", name.c_str(), from.c_str(), to.c_str(),
                  shortest(part.value).c_str());
}

// The series resistance of a lossy part, or nothing for an ideal one.
std::string lossLine(const std::string& name, const rf::Part& part, const rf::Losses& losses,
                     double lowestHz, const std::string& from, const std::string& to) {
    const bool inductor = part.kind == rf::PartKind::inductor;
    const double Qu = inductor ? losses.QuL : losses.QuC;
    if (std::isinf(Qu)) return {};
    std::string value;
    if (losses.law == rf::QLaw::fixed) {
        value = shortest(rf::partResistance(part, losses.fo, losses));
    } else {
        // hertz is 0 at the operating point; the floor keeps the expression
        // finite there and is below every analysed frequency.
        const std::string w = "(2*pi*max(hertz," + shortest(lowestHz) + "))";
        value = inductor ? "{" + w + "*" + shortest(part.value) + "/" + shortest(Qu) + "}"
                         : "{1/(" + w + "*" + shortest(part.value) + "*" + shortest(Qu) + ")}";
        value = "R = " + value;
    }
    return format("R%s %s %s %s\n", name.c_str(), from.c_str(), to.c_str(), value.c_str());
}

std::string networkLines(const DesignRun& run, int network, double lowestHz) {
    const rf::Ladder& ladder = run.built[network];
    const std::string net = rf::topologyName(ladder.topology);
    const int seriesParts = static_cast<int>(std::count_if(
        ladder.parts.begin(), ladder.parts.end(), [&, i = 0](const rf::Part&) mutable {
            return rf::placement(ladder.topology, i++) == rf::Placement::series;
        }));
    const auto nodeName = [&](int k) {
        return k == 0             ? net + "_in"
               : k == seriesParts ? net + "_out"
                                  : format("%s_n%d", net.c_str(), k);
    };
    std::string text =
        format("* %s: source of %g V EMF behind R1, load R2\n", net.c_str(), kSourceEmf);
    text += format("V%s %s_src 0 DC 0 AC %g\n", net.c_str(), net.c_str(), kSourceEmf);
    text += format("Rsource_%s %s_src %s %s\n", net.c_str(), net.c_str(), nodeName(0).c_str(),
                   shortest(run.terms.R1).c_str());
    int node = 0;
    for (int i = 0; i < rf::kLadderParts; ++i) {
        const rf::Part& part = ladder.parts[i];
        const std::string name = std::string(rf::partName(ladder.topology, i)) + "_" + net;
        const bool series = rf::placement(ladder.topology, i) == rf::Placement::series;
        const std::string from = nodeName(node);
        const std::string to = series ? nodeName(node + 1) : "0";
        const std::string loss = lossLine(name, part, run.losses, lowestHz, name + "_r", to);
        text += partLine(name, part, from, loss.empty() ? to : name + "_r") + loss;
        if (series) ++node;
    }
    text += format("Rload_%s %s 0 %s\n", net.c_str(), nodeName(node).c_str(),
                   shortest(run.terms.R2).c_str());
    return text;
}

std::string analysisLine(const SweepPlan& plan) {
    if (plan.linear)
        return format(".ac lin %d %s %s\n", plan.points, shortest(plan.startHz).c_str(),
                      shortest(plan.stopHz).c_str());
    // ngspice steps a whole number of points per decade.
    const double decades = std::log10(plan.stopHz / plan.startHz);
    const int perDecade = std::max(1, static_cast<int>(std::lround((plan.points - 1) / decades)));
    return format(".ac dec %d %s %s\n", perDecade, shortest(plan.startHz).c_str(),
                  shortest(plan.stopHz).c_str());
}

std::string netlist(const DesignRun& run) {
    const Inputs& in = run.state.inputs;
    std::string text = format("* vorb-design: lowpass pi and highpass T, fo %g MHz, fx %g MHz, R1 "
                              "%g ohm, R2 %g ohm, Q1 %g\n",
                              decimalOf(in.fo), decimalOf(in.fx), decimalOf(in.R1),
                              decimalOf(in.R2), decimalOf(in.Q1));
    text += "* G = 10 log10(P(R2) / P available from the source), RL = -20 log10 |Gamma| at the "
            "R1 end\n";
    if (lossy(run.losses))
        text += format("* QuL %g, QuC %g, %s law: series resistors\n", run.losses.QuL,
                       run.losses.QuC, run.losses.law == rf::QLaw::fixed ? "fixed" : "constant");
    const double lowestHz = run.sweep.startHz;
    for (int n = 0; n < kNetworks; ++n)
        text += "\n" + networkLines(run, n, lowestHz);
    text += "\n" + analysisLine(run.sweep);
    const std::string gainOffset = shortest(10 * std::log10(run.terms.R1 / run.terms.R2));
    text += ".control\nset noaskquit\nset nobreak\nset width=120\nset numdgt=10\nrun\n";
    std::string printed;
    for (int n = 0; n < kNetworks; ++n) {
        const std::string net = rf::topologyName(run.built[n].topology);
        text +=
            format("let %s_G = db(v(%s_out)) + %s\n", net.c_str(), net.c_str(), gainOffset.c_str());
        text += format("let %s_RL = -db(v(%s_in) - 1)\n", net.c_str(), net.c_str());
        printed += " " + net + "_G " + net + "_RL";
    }
    // Quitting from the control block ends a batch run with status 0, not
    // with the complaint that the netlist holds no analysis outside it.
    text += "print" + printed + "\nquit 0\n.endc\n.end\n";
    return text;
}

class SpiceOutput final : public Feature {
public:
    void addOptions(CLI::App& app) override {
        option_ = app.add_option("--spice", file_,
                                 "write a netlist of both networks with an AC analysis over the "
                                 "sweep that ngspice -b runs (- for standard output)")
                      ->type_name("FILE")
                      ->group("Outputs");
    }

    void addOutputs(const DesignRun& run, const Assembly& assembly,
                    std::vector<OutputFile>& outputs) const override {
        (void)assembly;
        if (option_->count()) outputs.push_back({file_, netlist(run)});
    }

private:
    std::string file_;
    CLI::Option* option_ = nullptr;
};

} // namespace

std::unique_ptr<Feature> spiceOutput() {
    return std::make_unique<SpiceOutput>();
}

} // namespace vorb::tools
