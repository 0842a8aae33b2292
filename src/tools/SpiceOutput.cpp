// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// --spice FILE: one netlist with every built network, each driven by its
// own source behind R1 and loaded by R2, an AC analysis over the sweep and
// a control block that prints G and RL, so that `ngspice -b FILE` shows the
// result. A part's loss is a resistor in series with it: a fixed value for
// the fixed law, a resistance that follows `hertz` for the constant law.
#include "base/PortableMath.h"
#include "rf/Parts.h"
#include "tools/Features.h"
#include "tools/OptionValues.h"
#include "tools/PartText.h"
#include "tools/SpiceNetlist.h"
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

// One part and its loss between two nodes.
std::string partLines(const std::string& name, const rf::Part& part, const rf::Losses& losses,
                      double lowestHz, const std::string& from, const std::string& to) {
    const std::string loss = lossLine(name, part, losses, lowestHz, name + "_r", to);
    return partLine(name, part, from, loss.empty() ? to : name + "_r") + loss;
}

// R2, or the --load as its resistance with the inductor or capacitor that
// gives its reactance at fo; G is taken across the resistance alone.
std::string loadLines(const Analysis& run, const std::string& net, const std::string& out) {
    const std::optional<rf::Load>& load = run.plan.load;
    if (!load || load->kind() == rf::Load::Kind::resistance)
        return format("Rload_%s %s 0 %s\n", net.c_str(), out.c_str(),
                      shortest(load ? load->R() : run.terms.R2).c_str());
    const bool inductive = load->kind() == rf::Load::Kind::seriesRL;
    return format("Rload_%s %s %s_load %s\n", net.c_str(), out.c_str(), net.c_str(),
                  shortest(load->R()).c_str()) +
           format("%sload_%s %s_load 0 %s\n", inductive ? "L" : "C", net.c_str(), net.c_str(),
                  shortest(inductive ? load->inductance() : load->capacitance()).c_str());
}

// The voltage across the load's resistance.
std::string loadVoltage(const Analysis& run, const std::string& net) {
    const std::optional<rf::Load>& load = run.plan.load;
    if (!load || load->kind() == rf::Load::Kind::resistance)
        return format("v(%s_out)", net.c_str());
    return format("v(%s_out) - v(%s_load)", net.c_str(), net.c_str());
}

std::string networkLines(const Analysis& run, const NetworkAnalysis& n, double lowestHz) {
    const rf::Ladder& ladder = n.built;
    const std::string net = n.topology().name;
    const std::vector<rf::Placement>& arms = n.topology().arms;
    const auto seriesArms =
        static_cast<int>(std::count(arms.begin(), arms.end(), rf::Placement::series));
    const auto nodeName = [&](int k) {
        return k == 0            ? net + "_in"
               : k == seriesArms ? net + "_out"
                                 : format("%s_n%d", net.c_str(), k);
    };
    std::string text = format("* %s: source of %g V EMF behind R1, %s\n", net.c_str(), kSourceEmf,
                              run.plan.load ? "the load" : "load R2");
    text += format("V%s %s_src 0 DC 0 AC %g\n", net.c_str(), net.c_str(), kSourceEmf);
    text += format("Rsource_%s %s_src %s %s\n", net.c_str(), net.c_str(), nodeName(0).c_str(),
                   shortest(run.terms.R1).c_str());
    // The node each arm starts at; parts of a series arm lie side by side
    // between two nodes, those of a shunt arm in a chain down to ground.
    int node = 0;
    std::size_t i = 0;
    for (std::size_t arm = 0; arm < arms.size(); ++arm) {
        const bool series = arms[arm] == rf::Placement::series;
        std::string from = nodeName(node);
        for (int k = 0; i < ladder.parts.size() && rf::armOf(ladder, i) == static_cast<int>(arm);
             ++i, ++k) {
            const std::string name = std::string(rf::partName(ladder, i)) + "_" + net;
            const bool last =
                i + 1 == ladder.parts.size() || rf::armOf(ladder, i + 1) != static_cast<int>(arm);
            const std::string to = series ? nodeName(node + 1)
                                   : last ? "0"
                                          : format("%s_a%zu_%d", net.c_str(), arm, k + 1);
            text += partLines(name, ladder.parts[i], run.losses, lowestHz, from, to);
            if (!series) from = to;
        }
        if (series) ++node;
    }
    text += loadLines(run, net, nodeName(node));
    return text;
}

std::string analysisLine(const SweepPlan& plan) {
    if (plan.linear)
        return format(".ac lin %d %s %s\n", plan.points, shortest(plan.startHz).c_str(),
                      shortest(plan.stopHz).c_str());
    // ngspice steps a whole number of points per decade.
    const double decades = portable::log10(plan.stopHz / plan.startHz);
    const int perDecade = std::max(1, static_cast<int>(std::lround((plan.points - 1) / decades)));
    return format(".ac dec %d %s %s\n", perDecade, shortest(plan.startHz).c_str(),
                  shortest(plan.stopHz).c_str());
}

} // namespace

std::string spiceNetlist(const Analysis& run) {
    const Inputs& in = run.state().inputs;
    std::vector<std::string> legends;
    for (const NetworkAnalysis& n : run.networks)
        legends.emplace_back(n.topology().legend);
    std::string text =
        run.plan.designText.empty()
            ? format("* vorb-design: %s, fo %g MHz, fx %g MHz, R1 %g ohm, R2 %g ohm, Q1 %g\n",
                     listed(legends).c_str(), decimalOf(in.fo), decimalOf(in.fx), decimalOf(in.R1),
                     decimalOf(in.R2), decimalOf(in.Q1))
            : format("* vorb-design: %s\n", run.plan.designText.c_str());
    if (run.plan.load) text += "* load in place of R2: " + run.plan.load->description() + "\n";
    text += format("* G = 10 log10(P(%s) / P available from the source), RL = -20 log10 |Gamma| "
                   "at the R1 end\n",
                   run.plan.load ? "load" : "R2");
    if (lossy(run.losses))
        text += format("* %s, %s law: series resistors\n", lossesText(run.losses).c_str(),
                       run.losses.law == rf::QLaw::fixed ? "fixed" : "constant");
    const SweepPlan& sweep = run.plan.sweep;
    const double lowestHz = sweep.startHz;
    for (const NetworkAnalysis& n : run.networks) {
        text += '\n';
        text += networkLines(run, n, lowestHz);
    }
    text += '\n';
    text += analysisLine(sweep);
    const double RL = run.plan.load ? run.plan.load->R() : run.terms.R2;
    const std::string gainOffset = shortest(10 * portable::log10(run.terms.R1 / RL));
    text += ".control\nset noaskquit\nset nobreak\nset width=120\nset numdgt=10\nrun\n";
    std::string printed;
    for (const NetworkAnalysis& n : run.networks) {
        const std::string net = n.topology().name;
        text += format("let %s_G = db(%s) + %s\n", net.c_str(), loadVoltage(run, net).c_str(),
                       gainOffset.c_str());
        text += format("let %s_RL = -db(v(%s_in) - 1)\n", net.c_str(), net.c_str());
        printed += " " + net + "_G " + net + "_RL";
    }
    // Quitting from the control block ends a batch run with status 0, not
    // with the complaint that the netlist holds no analysis outside it.
    text += "print" + printed + "\nquit 0\n.endc\n.end\n";
    return text;
}

namespace {

class SpiceOutput final : public Feature {
public:
    explicit SpiceOutput(std::size_t networks) : networks_(networks) {}

    void addOptions(OptionDeclarations& options) override {
        option_ = options.text("--spice", file_,
                               "write a netlist of " + networksText(networks_) +
                                   " with an AC analysis over the sweep that ngspice -b runs "
                                   "(- for standard output)",
                               "FILE", "Outputs");
    }

    void prepare(RunPlan& plan) override {
        if (option_.count() && plan.load && plan.load->kind() == rf::Load::Kind::measured)
            throw UsageError("--spice", "a measured load has no circuit to put in a netlist; give "
                                        "--load as R+jX, or leave out --spice");
    }

    void addOutputs(const Analysis& run, const Assembly& assembly,
                    std::vector<OutputFile>& outputs) const override {
        (void)assembly;
        if (option_.count()) outputs.push_back({file_, spiceNetlist(run)});
    }

private:
    std::size_t networks_;
    std::string file_;
    DeclaredOption option_;
};

} // namespace

std::unique_ptr<Feature> spiceOutput(const Topologies& topologies) {
    return std::make_unique<SpiceOutput>(topologies.size());
}

} // namespace vorb::tools
