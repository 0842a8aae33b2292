// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The exported netlist run by ngspice agrees with the engine: G and RL of
// both networks over the sweep within 0.01 dB, for ideal parts and both
// loss laws, over designs with equal and unequal terminations and low and
// high Q.
#include "calc/SectionCalculation.h"
#include "rf/Ladder.h"
#include "rf/Sweep.h"
#include "support/Oracles.h"
#include "support/TempDir.h"
#include "tools/DesignCommand.h"
#include "tools/SpiceRows.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace vorb::test {
namespace {

// Designs a section with the program, runs the netlist it writes through ngspice, and analyses the
// same section directly with analysePoint() at the frequencies ngspice printed. Every design is
// paired with every loss case, fifteen tests in all. The loss settings reach the two sides
// separately, as arguments and as an rf::Losses, so each LossCase has to state the same values in
// both forms. Points with very low gain or very high return loss are left out, and a count at the
// end makes sure enough remain.
constexpr double kToleranceDb = 0.01;
// Where both programs' rounding stays well below the tolerance.
constexpr double kLowestGainDb = -80;
// 60 dB is a reflection of 0.001, of which 0.01 dB is only about 1.2e-6.
constexpr double kHighestReturnLossDb = 60;

struct Design {
    const char* name;
    Inputs inputs;
};

const Design kDesigns[] = {
    {"Equal50", {100, 200, 50, 50, 1}},
    {"Unequal", {14.2f, 7, 50, 12.5f, 3}},
    {"TubeToCoax", {7.1f, 21.3f, 2000, 50, 12}},
    {"LowQ", {450, 150, 75, 50, 0.8f}},
    {"HighQ", {1, 0.5f, 50, 50, 10}},
};

struct LossCase {
    const char* name;
    std::vector<std::string> args;
    rf::Losses losses; // fo filled in per design
};

const LossCase kLosses[] = {
    {"Ideal", {}, {}},
    {"Fixed", {"--qu-l", "100", "--qu-c", "500"}, {100, 500, rf::QLaw::fixed, 0}},
    {"Constant",
     {"--qu-l", "60", "--qu-c", "300", "--q-law", "constant"},
     {60, 300, rf::QLaw::constant, 0}},
};

// Nine significant digits are enough for any float to read back as the same float, so the program
// and the direct calculation start from equal inputs: 14.2f is written as 14.1999998.
std::string inputText(float v) {
    std::ostringstream s;
    s.precision(9);
    s << v;
    return s.str();
}

// gtest finds these overloads through the argument's namespace and prints the name in place of the
// object's bytes.
void PrintTo(const Design& d, std::ostream* os) {
    *os << d.name;
}
void PrintTo(const LossCase& l, std::ostream* os) {
    *os << l.name;
}

class NgspiceCrossCheck : public ::testing::TestWithParam<std::tuple<Design, LossCase>> {};

TEST_P(NgspiceCrossCheck, GainAndReturnLossAgreeWithTheEngine) {
    VORB_NEED_ORACLE(!std::string_view(VORB_NGSPICE).empty(), "ngspice");
    const auto& [design, loss] = GetParam();
    const Inputs& in = design.inputs;
    TempDir dir;
    std::vector<std::string> args{"--fo", inputText(in.fo), "--fx",    inputText(in.fx),
                                  "--r1", inputText(in.R1), "--r2",    inputText(in.R2),
                                  "--q",  inputText(in.Q1), "--spice", "net.cir",
                                  "-q"};
    args.insert(args.end(), loss.args.begin(), loss.args.end());
    const ProcessResult made = runDesignHere(args, dir.path());
    ASSERT_EQ(made.exitStatus, 0) << made.errors;
    const ProcessResult spice = runProcess(VORB_NGSPICE, {"-b", "net.cir"}, dir.path());
    ASSERT_EQ(spice.exitStatus, 0) << spice.errors;
    const std::vector<SpiceRow> rows = printedRows(spice.output);
    // Guards the loop below, which would compare nothing if no rows had been read.
    ASSERT_GE(rows.size(), 300u) << spice.output;

    const SectionState s = calculateSection(in);
    // Lowpass first, then highpass, to match the order of G and RL within each printed row.
    const rf::Ladder ladders[2] = {rf::designedLadder(rf::lowpassPi(), s),
                                   rf::designedLadder(rf::highpassT(), s)};
    rf::Losses losses = loss.losses;
    // Set on a copy, since the loss table is shared by all designs; the inputs hold MHz and the
    // engine takes Hz.
    losses.fo = static_cast<double>(in.fo) * 1e6;
    const rf::Terminations terms{in.R1, in.R2};
    int compared = 0;
    for (const SpiceRow& row : rows) {
        for (int n = 0; n < 2; ++n) {
            const rf::PointAnalysis p = rf::analysePoint(ladders[n], row.f, terms, losses, {});
            // The engine's value decides whether to skip, and one limit reached drops both figures
            // of that point.
            if (p.G_dB < kLowestGainDb || p.RL_dB > kHighestReturnLossDb) continue;
            EXPECT_NEAR(row.G[n], p.G_dB, kToleranceDb) << "network " << n << " at " << row.f;
            EXPECT_NEAR(row.RL[n], p.RL_dB, kToleranceDb) << "network " << n << " at " << row.f;
            ++compared;
        }
    }
    // The count can reach twice the number of rows, so passing one times that number means over
    // half the points were compared.
    EXPECT_GT(compared, static_cast<int>(rows.size())); // most points of both networks
}

INSTANTIATE_TEST_SUITE_P(DesignCommand, NgspiceCrossCheck,
                         ::testing::Combine(::testing::ValuesIn(kDesigns),
                                            ::testing::ValuesIn(kLosses)),
                         [](const auto& test) {
                             // Joins the two names, as in UnequalFixed. gtest needs them unique
                             // and made of letters, digits and underscores, so a new table entry
                             // must keep to that.
                             return std::string(std::get<0>(test.param).name) +
                                    std::get<1>(test.param).name;
                         });

} // namespace
} // namespace vorb::test
