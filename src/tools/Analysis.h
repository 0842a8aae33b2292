// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// One run of the command in two steps. The plan is what the options ask for,
// each feature filling in its part as it reads them, with the calculation's
// design of the inputs. The analysis is everything worked out from the plan,
// once: every network ideal and as built, its figures at the response
// table's rows and at fo, and what the options ask for beyond them (the
// standard-value search, the sweep, the stress, the tolerances, the plot's
// curves). The report, the JSON document and every file read the analysis
// and compute nothing of their own.
#include "calc/Inputs.h"
#include "calc/SectionCalculation.h"
#include "rf/BuiltNetwork.h"
#include "rf/Ladder.h"
#include "rf/Load.h"
#include "rf/LoadAnalysis.h"
#include "rf/Parts.h"
#include "rf/Stress.h"
#include "rf/Sweep.h"
#include "rf/Tolerance.h"
#include "rf/Topology.h"
#include "tools/plot/DesignPlot.h"
#include "tools/plot/ZoomSpan.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorb {
class WorkerPool;
}

namespace vorb::tools {

struct SweepPlan {
    double startHz = 0, stopHz = 0;
    int points = 401;
    bool linear = false;
    bool asked = false; // given on the command line, not the default fo/10 to 10 fo
    unsigned jobs = 0;  // threads the sweep's outputs and the Monte Carlo run on; 0: every core
};

// The parts' tolerances and how the Monte Carlo draws them.
struct TolerancePlan {
    rf::Tolerances tolerances;
    rf::MonteCarloSettings monteCarlo;
};

struct StressPlan {
    double power_W = 0;        // available from the source at fo
    std::optional<double> swr; // also the worst over the phases of a load of this SWR
    int phases = 360;
};

// The figures the outputs need beyond the report's.
struct OutputNeeds {
    bool sweep = false;      // every network's figures over the sweep, worked out as written
    bool wholeSweep = false; // the same held whole (sweepHz, NetworkAnalysis::sweep)
    bool document = false;   // the JSON document, which carries a sweep given as an option
    std::optional<double> sAtReference; // the S-parameters over the sweep referred to this
    bool sAtTerminations = false;       // the S-parameters over the sweep referred to R1 and R2
    bool plot = false;                  // the plot's curves

    [[nodiscard]] bool sweepFigures(const SweepPlan& plan) const {
        return sweep || (document && plan.asked);
    }
};

// --part: the built value of one part of one network.
struct GivenPart {
    const rf::Topology* network = nullptr;
    std::size_t part = 0;
    double value = 0; // F or H
};

// --solve: these parts of one network re-solved at fo, the others held.
struct SolvePlan {
    const rf::Topology* network = nullptr;
    std::vector<std::size_t> parts; // one or two
};

struct RunPlan {
    Inputs inputs; // as given
    // Where each of fo, fx, R1, R2 and Q1 came from: "--fo", "vorb1.dat",
    // "the defaults", "--min-q".
    std::array<std::string, 5> inputOrigins;
    bool minQ = false;
    SectionState state; // the calculation's design; state.inputs as designed
    double QuL = rf::Losses{}.QuL, QuC = rf::Losses{}.QuC;
    rf::QLaw law = rf::QLaw::fixed;
    rf::PartSeries series;    // the built parts snapped to these
    double band = 0.02;       // half-width of the standard values' band, fraction of fo
    int neighbours = 2;       // values tried either side of each ideal one
    int combinationsKept = 5; // 0: no ranking of neighbouring values
    std::vector<GivenPart> givenParts;
    std::vector<SolvePlan> solves; // one network each
    SweepPlan sweep;
    std::optional<TolerancePlan> tolerance;
    std::optional<StressPlan> stress;
    // --load: what the built networks' figures and stress are taken into in
    // place of R2; the design, the standard-value search and the tolerances
    // stay on R2.
    std::optional<rf::Load> load;
    OutputNeeds needs;
    // --network: the one network to design, report and write; all when empty.
    std::string network;
    std::vector<std::string> commandLine; // the program's name first
    // Further frequencies (Hz) a feature reports the built networks at.
    std::vector<double> spotHz;
    // A network that is not the pair's: its design in one line for the
    // files' headings in place of the five inputs, and the plot's title,
    // marks and limit.
    std::string designText;
    const char* fxName = "fx"; // what the response table's last row is at, in the report
    const char* foName = "fo"; // what fo is called in the report and the refusals
    std::optional<plot::PlotLabels> plotLabels;
    // The coils a feature winds: each one's turns as the report's schematic
    // writes them beside its value ("12 turns T50-2").
    struct Winding {
        const rf::Topology* network = nullptr;
        std::size_t part = 0;
        std::string turns;
    };
    std::vector<Winding> windings;
    // --zoom: the plot's second RL panel, on a linear axis around fo.
    bool zoom = false;

    // fo in Hz.
    [[nodiscard]] double foHz() const;
};

struct NetworkStress {
    rf::LadderStress matched;
    std::optional<rf::SwrStress> swr;
};

struct NetworkTolerance {
    rf::WorstCase worst;
    rf::MonteCarloResult monteCarlo;
};

// The figures one network shows, at the six frequencies of the response
// table and at fo.
struct RowFigures {
    std::array<rf::PointAnalysis, kResponseRows> rows;
    rf::PointAnalysis atFo;
};

struct PlotSweeps {
    rf::NetworkSweep ideal;
    std::optional<rf::NetworkSweep> built; // with standard parts
    std::optional<rf::SpreadBand> spread;  // with tolerances, about the built network
};

// The parts --solve re-solved and the network before it did.
struct SolvedParts {
    std::vector<std::size_t> parts;
    rf::Ladder before;
    rf::PointAnalysis beforeAtFo;
};

struct NetworkAnalysis {
    rf::Ladder ideal, built;
    std::optional<SolvedParts> solved;
    RowFigures figures;                                // of the built network
    std::optional<RowFigures> idealFigures;            // with standard parts
    std::optional<rf::CombinationSearch> combinations; // with standard parts
    std::optional<rf::NetworkSweep> sweep;             // when held whole
    std::vector<rf::PointAnalysis> spots;              // of the built network at the plan's spotHz
    std::optional<NetworkStress> stress;
    std::optional<NetworkTolerance> tolerance;
    std::optional<PlotSweeps> plot;

    [[nodiscard]] const rf::Topology& topology() const { return *ideal.topology; }
};

struct Analysis {
    RunPlan plan;
    rf::Terminations terms{};
    rf::Losses losses; // with fo
    std::array<double, kResponseRows> rowHz{};
    // The sweep is held as its frequencies' rule: its figures are worked out
    // a chunk at a time as the outputs write them (tools/SweepChunks.h).
    rf::SweepGrid sweep;
    std::vector<double> sweepHz; // when it is held whole
    std::vector<double> plotHz; // the sweep with the marks, refined where a curve bends: the plot's
    std::optional<plot::FrequencySpan> plotZoomHz; // --zoom: the second RL panel's span
    std::vector<NetworkAnalysis> networks;

    // A network's figures at one frequency of the sweep (into the load when
    // one is given), those of `which` (rf::SweepFigure) at least.
    [[nodiscard]] rf::SweepFigures sweepFigures(const rf::Ladder& ladder, double f,
                                                unsigned which = rf::kEveryFigure) const;
    // The threads of the run (plan.sweep.jobs of them), started when first asked for.
    [[nodiscard]] WorkerPool& workers() const;

    [[nodiscard]] const SectionState& state() const { return plan.state; }
    [[nodiscard]] double foHz() const { return plan.foHz(); }
    // True when the built parts are snapped to a series.
    [[nodiscard]] bool standardParts() const;
    // True when some built part is given or solved rather than designed.
    [[nodiscard]] bool ownParts() const;

private:
    mutable std::shared_ptr<WorkerPool> workers_;
};

// Designs each topology from the plan's calculation and works out what the
// plan asks for.
[[nodiscard]] Analysis analyse(const RunPlan& plan,
                               const std::vector<const rf::Topology*>& topologies);

} // namespace vorb::tools
