// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/Analysis.h"

#include "base/WorkerPool.h"
#include "rf/PartSolve.h"
#include "tools/OptionValues.h"
#include "tools/PartText.h"
#include "tools/TextFormat.h"
#include "tools/plot/AdaptiveSweep.h"
#include "tools/plot/DesignPlot.h"
#include "tools/plot/ZoomSpan.h"

#include <algorithm>
#include <complex>

namespace vorb::tools {

namespace {

constexpr double kHzPerMHz = 1e6;
// Fewer trials than this are not worth starting the threads for.
constexpr int kTrialsOnOneThread = 2000;

// The network's figures between R1 and R2, or into the load when one is given.
rf::PointAnalysis pointFigures(const rf::Ladder& ladder, double f, const Analysis& a) {
    if (const auto& load = a.plan.load)
        return rf::analyseIntoLoad(ladder, f, a.terms.R1, *load, a.losses, {});
    return rf::analysePoint(ladder, f, a.terms, a.losses, {});
}

rf::NetworkSweep sweepFigures(const rf::Ladder& ladder, const std::vector<double>& f,
                              const Analysis& a, const rf::Reference& ref) {
    if (const auto& load = a.plan.load)
        return rf::sweepIntoLoad(ladder, f, a.terms.R1, *load, a.losses, ref);
    return rf::sweepNetwork(ladder, f, a.terms, a.losses, ref);
}

RowFigures rowFigures(const rf::Ladder& ladder, const Analysis& a) {
    RowFigures r;
    for (std::size_t row = 0; row < r.rows.size(); ++row)
        r.rows[row] = pointFigures(ladder, a.rowHz[row], a);
    r.atFo = pointFigures(ladder, a.foHz(), a);
    return r;
}

// Throws the load's error for the lowest frequency of the sweep it does not
// reach. A load reaches one span of frequencies, and the sweep ascends, so
// the frequencies it reaches are the ones before the first it does not.
void checkWithin(const rf::Load& load, const rf::SweepGrid& sweep) {
    const auto reaches = [&](std::size_t i) {
        try {
            static_cast<void>(load.impedance(sweep[i]));
            return true;
        } catch (const rf::LoadError&) {
            return false;
        }
    };
    std::size_t low = 0, high = sweep.size(); // reaches every row before low, not high
    if (!reaches(0))
        high = 0;
    else
        low = 1;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (reaches(middle))
            low = middle + 1;
        else
            high = middle;
    }
    if (high < sweep.size()) static_cast<void>(load.impedance(sweep[high]));
}

NetworkStress stressOf(const rf::Ladder& built, const StressPlan& plan, const Analysis& a) {
    const rf::Complex ZL = a.plan.load ? a.plan.load->impedance(a.foHz()) : a.terms.R2;
    const rf::StressCase matched{a.foHz(), plan.power_W, a.terms.R1, ZL};
    NetworkStress s{rf::ladderStress(built, matched, a.losses), std::nullopt};
    if (plan.swr)
        s.swr = rf::stressOverSwr(built, matched, a.terms.R2, *plan.swr, a.losses, plan.phases);
    return s;
}

NetworkTolerance toleranceOf(const rf::Ladder& built, const TolerancePlan& plan,
                             const Analysis& a) {
    return {rf::worstCaseCorners(built, plan.tolerances, a.foHz(), a.terms, a.losses),
            rf::monteCarlo(built, plan.tolerances, a.foHz(), a.terms, a.losses, plan.monteCarlo,
                           plan.monteCarlo.trials > kTrialsOnOneThread ? &a.workers() : nullptr)};
}

PlotSweeps plotSweepsOf(const NetworkAnalysis& n, const Analysis& a) {
    const auto sweep = [&](const rf::Ladder& l) {
        return sweepFigures(l, a.plotHz, a, rf::Reference{});
    };
    PlotSweeps p{sweep(n.ideal), std::nullopt, std::nullopt};
    if (a.standardParts() || a.ownParts()) p.built = sweep(n.built);
    // The spread stays on R2 with the tolerances; beside curves into a load
    // it would mislead.
    if (const auto& t = a.plan.tolerance; t && !a.plan.load)
        p.spread =
            rf::monteCarloBand(n.built, t->tolerances, a.plotHz, a.terms, a.losses, t->monteCarlo,
                               static_cast<std::size_t>(t->monteCarlo.trials) * a.plotHz.size() >
                                       static_cast<std::size_t>(kTrialsOnOneThread)
                                   ? &a.workers()
                                   : nullptr);
    return p;
}

// Every drawn curve of every network at one frequency.
plot::CurveSampler curveSampler(const Analysis& a) {
    return [&a](double fHz) {
        const double R1 = a.terms.R1;
        std::vector<plot::CurveSample> s;
        auto add = [&](const rf::Ladder& l) {
            const rf::PointAnalysis p = pointFigures(l, fHz, a);
            s.push_back({std::complex<double>((p.Zin - R1) / (p.Zin + R1)), p.G_dB, p.RL_dB});
        };
        for (const NetworkAnalysis& n : a.networks) {
            add(n.ideal);
            if (a.standardParts() || a.ownParts()) add(n.built);
        }
        return s;
    };
}

std::vector<plot::FrequencyMark> plotMarks(const RunPlan& plan) {
    return plan.plotLabels ? plan.plotLabels->marks : plot::designMarks(plan.state.inputs);
}

// The plot's frequencies: the sweep with the marks, refined where any drawn
// curve of any network bends, all networks on the one grid.
std::vector<double> plotFrequencies(const Analysis& a) {
    const SweepPlan& grid = a.plan.sweep;
    std::vector<double> f = plot::plotFrequencies(
        rf::sweepFrequencies(grid.startHz, grid.stopHz, grid.points, grid.linear),
        plotMarks(a.plan));
    return plot::refinedFrequencies(std::move(f), grid.linear, curveSampler(a));
}

// --zoom: the span about fo, and its own frequencies joined to the plot's.
void addZoom(Analysis& a) {
    const double fo = a.foHz();
    if (!(fo > a.plotHz.front() && fo < a.plotHz.back()))
        throw UsageError("--zoom", format("fo %g MHz lies outside the sweep, so there is no peak "
                                          "about it to show",
                                          fo / kHzPerMHz));
    const plot::CurveSampler sample = curveSampler(a);
    const plot::FrequencySpan span = plot::zoomSpan(a.plotHz, fo, sample);
    std::vector<double> marks;
    for (const plot::FrequencyMark& m : plotMarks(a.plan))
        marks.push_back(m.fMHz * kHzPerMHz);
    std::vector<double> f = plot::zoomFrequencies(span, marks, sample);
    f.insert(f.end(), a.plotHz.begin(), a.plotHz.end());
    std::sort(f.begin(), f.end());
    f.erase(std::unique(f.begin(), f.end()), f.end());
    a.plotHz = std::move(f);
    a.plotZoomHz = span;
}

// "lowpass.C1 and C2".
std::string partsText(const rf::Ladder& ladder, const std::vector<std::size_t>& parts) {
    std::vector<std::string> names;
    for (std::size_t i : parts)
        names.emplace_back(rf::partName(ladder, i));
    return std::string(ladder.topology->name) + "." + listed(names);
}

// The parts --solve names, re-solved at fo with the others as built.
rf::Ladder solved(const rf::Ladder& built, const SolvePlan& solve, const Analysis& a) {
    const rf::PartSolution s = rf::solveParts(built, solve.parts, {a.terms, a.losses, a.foHz()});
    if (s.ladder) return *s.ladder;
    const rf::ImpossiblePart& bad = *s.impossible;
    std::string aim = solve.parts.size() == 2 ? "a match at " : "the best RL at ";
    aim += a.plan.foName;
    if (bad.value == 0)
        throw UsageError("--solve", "no values of " + partsText(built, solve.parts) + " give " +
                                        aim + " with the other parts as built");
    throw UsageError("--solve", partsText(built, {bad.part}) + " would have to be " +
                                    engineering({built.parts[bad.part].kind, bad.value}) + " for " +
                                    aim);
}

// Standard values exist only for parts above 0; a design of extreme inputs
// can hold a part of 0 or less.
void refuseUnsnappable(const rf::Ladder& ideal) {
    for (std::size_t i = 0; i < ideal.parts.size(); ++i) {
        const double value = ideal.parts[i].value;
        if (!(value >= 1e-250 && value <= 1e250))
            throw UsageError("--series", format("the %s's %s is %g %s, for which no standard value "
                                                "exists; choose inputs that give parts above 0",
                                                ideal.topology->name, rf::partName(ideal, i), value,
                                                unitOf(ideal.parts[i])));
    }
}

NetworkAnalysis networkAnalysis(const rf::Topology& topology, const Analysis& a) {
    const RunPlan& plan = a.plan;
    NetworkAnalysis n;
    n.ideal = rf::designedLadder(topology, plan.state);
    if (a.standardParts()) refuseUnsnappable(n.ideal);
    n.built = a.standardParts() ? rf::snapLadder(n.ideal, plan.series) : n.ideal;
    for (const GivenPart& g : plan.givenParts)
        if (g.network == &topology) n.built.parts[g.part].value = g.value;
    for (const SolvePlan& s : plan.solves)
        if (s.network == &topology) {
            n.solved = SolvedParts{s.parts, n.built, pointFigures(n.built, a.foHz(), a)};
            n.built = solved(n.built, s, a);
        }
    n.figures = rowFigures(n.built, a);
    if (a.standardParts()) n.idealFigures = rowFigures(n.ideal, a);
    if (a.standardParts() && plan.combinationsKept > 0) {
        // Parts given by --part keep their value in every set tried.
        rf::Ladder start = n.ideal;
        std::vector<bool> held(start.parts.size(), false);
        for (const GivenPart& g : plan.givenParts)
            if (g.network == &topology) {
                start.parts[g.part].value = g.value;
                held[g.part] = true;
            }
        n.combinations = rf::bestCombinations(
            start, plan.series,
            {a.foHz(), a.terms, plan.band, plan.neighbours, plan.combinationsKept}, a.losses, held);
    }
    for (double f : plan.spotHz)
        n.spots.push_back(pointFigures(n.built, f, a));
    if (plan.needs.wholeSweep) n.sweep = sweepFigures(n.built, a.sweepHz, a, {});
    if (plan.stress) n.stress = stressOf(n.built, *plan.stress, a);
    if (plan.tolerance) n.tolerance = toleranceOf(n.built, *plan.tolerance, a);
    return n;
}

} // namespace

// fo as the decimal it was given in, so that a figure taken at fo (the fixed
// law's resistances among them) is the one a user works out from that number.
double RunPlan::foHz() const {
    return decimalOf(state.inputs.fo) * kHzPerMHz;
}

rf::SweepFigures Analysis::sweepFigures(const rf::Ladder& ladder, double f, unsigned which) const {
    if (plan.load)
        return rf::sweepFigures(rf::analyseIntoLoad(ladder, f, terms.R1, *plan.load, losses, {}));
    return rf::sweepFigures(ladder, f, terms, losses, which);
}

WorkerPool& Analysis::workers() const {
    if (!workers_)
        workers_ =
            std::make_shared<WorkerPool>(plan.sweep.jobs ? plan.sweep.jobs : machineThreads());
    return *workers_;
}

bool Analysis::standardParts() const {
    return plan.series.inductors || plan.series.capacitors;
}

bool Analysis::ownParts() const {
    return !plan.givenParts.empty() || !plan.solves.empty();
}

Analysis analyse(const RunPlan& plan, const std::vector<const rf::Topology*>& topologies) {
    Analysis a;
    a.plan = plan;
    a.terms = {plan.state.inputs.R1, plan.state.inputs.R2};
    a.losses = {plan.QuL, plan.QuC, plan.law, plan.foHz()};
    for (std::size_t row = 0; row < a.rowHz.size(); ++row)
        a.rowHz[row] = static_cast<double>(plan.state.response.freq[row]) * kHzPerMHz;
    const SweepPlan& s = plan.sweep;
    a.sweep = {s.startHz, s.stopHz, static_cast<std::size_t>(s.points), s.linear};
    if (plan.needs.wholeSweep)
        a.sweepHz = rf::sweepFrequencies(s.startHz, s.stopHz, s.points, s.linear);
    try {
        // The sweep's figures are worked out as they are written, when it is
        // too late to refuse the option.
        if (plan.load && (plan.needs.sweepFigures(s) || plan.needs.wholeSweep))
            checkWithin(*plan.load, a.sweep);
        for (const rf::Topology* t : topologies) {
            if (plan.network.empty() || plan.network == t->name)
                a.networks.push_back(networkAnalysis(*t, a));
        }
        if (plan.needs.plot) {
            a.plotHz = plotFrequencies(a);
            if (plan.zoom) addZoom(a);
            for (NetworkAnalysis& n : a.networks)
                n.plot = plotSweepsOf(n, a);
        }
    } catch (const rf::LoadError& e) {
        // A frequency the measured load does not reach.
        throw UsageError("--load", std::string(e.what()) +
                                       " (the response table's frequencies and the sweep must "
                                       "lie within it)");
    }
    return a;
}

} // namespace vorb::tools
