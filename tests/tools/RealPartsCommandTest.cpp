// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The command's real parts: standard values, tolerances and stress, through
// the program's options and its JSON document.
#include "calc/SectionCalculation.h"
#include "rf/BuiltNetwork.h"
#include "rf/Ladder.h"
#include "support/TempDir.h"
#include "tools/DesignCommand.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vorb::test {
namespace {

using nlohmann::json;

// The 100 W anode pi: 7 MHz from 2000 ohm to 50 ohm.
const std::vector<std::string> kAnode{"--fo", "7",    "--fx", "14",  "--r1",
                                      "2000", "--r2", "50",   "--q", "12"};

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Computes the expected parts in-process. The inputs are kAnode's values in the order fo, fx, R1,
// R2, Q, so a change to one has to be made to the other, or the comparisons with the document
// fail.
rf::Ladder anodeLadder(bool lowpass) {
    const SectionState s = calculateSection(Inputs{7, 14, 2000, 50, 12});
    return lowpass ? rf::designedLadder(rf::lowpassPi(), s) : rf::designedLadder(rf::highpassT(), s);
}

TEST(DesignCommand, StandardValuesBuildEachKindFromItsSeriesBesideTheIdealResponse) {
    TempDir dir;
    // --series sets both kinds of part and --series-c then overrides it for capacitors alone,
    // leaving inductors on E12 and capacitors on E24.
    const json doc = designJson(with(kAnode, {"--series", "E12", "--series-c", "E24"}), dir.path());
    EXPECT_EQ(doc["series"]["inductors"], "E12");
    EXPECT_EQ(doc["series"]["capacitors"], "E24");
    for (const bool lowpass : {true, false}) {
        const rf::Ladder ideal = anodeLadder(lowpass);
        const json& net = doc[lowpass ? "lowpass" : "highpass"];
        const rf::Ladder built = rf::snapLadder(ideal, {rf::ESeries::E12, rf::ESeries::E24});
        for (std::size_t i = 0; i < ideal.parts.size(); ++i) {
            const json& part = net["parts"][rf::partName(ideal, i)];
            // Exact equality on doubles, so the document must carry enough digits to read back the
            // same value; output rounded for display would fail here.
            EXPECT_EQ(part["ideal"].get<double>(), ideal.parts[i].value);
            EXPECT_EQ(part["built"].get<double>(), built.parts[i].value);
        }
        // The rows and RL at fo are the built network's; the ideal ones beside.
        const rf::Terminations terms{2000, 50};
        // The library takes hertz where the command takes MHz, hence 7e6 for --fo 7.
        EXPECT_DOUBLE_EQ(net["at_fo"]["RL_dB"].get<double>(),
                         rf::ladderReturnLossDb(built, 7e6, terms, {}));
        EXPECT_DOUBLE_EQ(net["ideal_response"]["RL_fo_dB"].get<double>(),
                         rf::ladderReturnLossDb(ideal, 7e6, terms, {}));
        // 60 dB is a reflection of 0.001. The unsnapped design should match at fo, so a low figure
        // here points to the ideal response having been computed from the snapped parts.
        EXPECT_GT(net["ideal_response"]["RL_fo_dB"].get<double>(), 60.0);
        ASSERT_EQ(net["ideal_response"]["rows"].size(), 6u);
        const json& best = net["best_combinations"];
        EXPECT_EQ(best["band_percent"], 2.0);
        ASSERT_EQ(best["ranked"].size(), 5u);
        // Taking the nearest standard value for each part is not always the best set, so the top
        // of the ranking must do at least as well; equality is allowed for when the nearest set
        // wins.
        EXPECT_GE(best["ranked"][0]["worst_RL_band_dB"].get<double>(),
                  best["nearest_worst_RL_band_dB"].get<double>());
        EXPECT_EQ(best["ranked"][0]["values"].size(), 3u);
    }
}

// Guards the plain document: the optional keys must be absent, not present and empty, when their
// options are not given.
TEST(DesignCommand, WithoutASeriesBuiltIsIdealAndNoRealPartsKeysAppear) {
    TempDir dir;
    const json doc = designJson(kAnode, dir.path());
    for (const char* key : {"series", "tolerances"})
        EXPECT_FALSE(doc.contains(key)) << key;
    for (const char* key : {"ideal_response", "best_combinations", "tolerance", "stress"})
        EXPECT_FALSE(doc["lowpass"].contains(key)) << key;
    // "built" is present even without a series, so a reader of the document can use it without
    // first checking for one.
    EXPECT_EQ(doc["lowpass"]["parts"]["Ls"]["built"], doc["lowpass"]["parts"]["Ls"]["ideal"]);
}

TEST(DesignCommand, AMonteCarloRunRepeatsWithItsSeedAndChangesWithAnother) {
    TempDir dir;
    // Only the seed varies between runs, so a difference in the results can come from nothing
    // else.
    const auto run = [&](const char* seed) {
        return designJson(
            with(kAnode, {"--series", "E12", "--tol-l", "5", "--tol-c", "2", "--trials", "3000",
                          "--spread", "gaussian", "--seed", seed, "--min-rl", "15"}),
            dir.path());
    };
    // Two runs with seed 11 show that a run repeats, and one with seed 12 shows that the seed
    // reaches the draw.
    const json a = run("11"), again = run("11"), other = run("12");
    EXPECT_EQ(a["tolerances"]["seed"], 11);
    EXPECT_EQ(a["tolerances"]["spread"], "gaussian");
    EXPECT_EQ(a["lowpass"]["tolerance"], again["lowpass"]["tolerance"]);
    // Narrowed to the random part, because the worst case beside it is the same for both seeds.
    EXPECT_NE(a["lowpass"]["tolerance"]["monte_carlo"],
              other["lowpass"]["tolerance"]["monte_carlo"]);
    // The corners do not depend on the draw.
    EXPECT_EQ(a["highpass"]["tolerance"]["worst_case"],
              other["highpass"]["tolerance"]["worst_case"]);
    const json& mc = a["lowpass"]["tolerance"]["monte_carlo"];
    EXPECT_LE(mc["RL_fo_dB"]["p5"].get<double>(), mc["RL_fo_dB"]["median"].get<double>());
    EXPECT_LE(mc["RL_fo_dB"]["median"].get<double>(), mc["RL_fo_dB"]["p95"].get<double>());
    // Higher return loss is better, so the worst draw may equal the worst case but not fall below
    // it. A gaussian draw well outside the tolerances could break this bound.
    EXPECT_GE(mc["RL_fo_dB"]["worst"].get<double>(),
              a["lowpass"]["tolerance"]["worst_case"]["RL_fo_dB"]["value"].get<double>());
    // The yield is a fraction from 0 to 1, not a percentage.
    const double yield = mc["yield"];
    EXPECT_GE(yield, 0.0);
    EXPECT_LE(yield, 1.0);
}

TEST(DesignCommand, StressOfTheLosslessAnodePiIsItsClosedForm) {
    TempDir dir;
    const json doc = designJson(with(kAnode, {"--power", "100", "--swr", "3"}), dir.path());
    const SectionState s = calculateSection(Inputs{7, 14, 2000, 50, 12});
    const json& parts = doc["lowpass"]["stress"]["parts"];
    // A matched, lossless network carries the full 100 W at both ends, so V = sqrt(P * R): about
    // 447.2 V across 2000 ohm at C1 and 70.7 V across 50 ohm at C2.
    EXPECT_NEAR(parts["C1"]["V_rms"].get<double>(), std::sqrt(100.0 * 2000), 0.01);
    EXPECT_NEAR(parts["C2"]["V_rms"].get<double>(), std::sqrt(100.0 * 50), 0.001);
    // The same power passes through the coil, whose current follows from P = I * I * Rv.
    EXPECT_NEAR(parts["Ls"]["I_rms"].get<double>(), std::sqrt(100.0 / s.design.Rv), 1e-4);
    EXPECT_EQ(parts["C1"]["dissipated_W"], 0.0);
    EXPECT_EQ(doc["lowpass"]["stress"]["power_W"], 100.0);
    // At SWR 3 the voltage across the load end peaks at (1 + 1/2) of it, at phase 0.
    const json& worst = doc["lowpass"]["stress"]["swr"]["parts"]["C2"]["V_rms"];
    // SWR 3 is a reflection of (3 - 1) / (3 + 1) = 0.5. The reflected wave adds in full at phase
    // 0, giving 1.5 * 70.7, about 106.1 V.
    EXPECT_NEAR(worst["value"].get<double>(), 1.5 * std::sqrt(100.0 * 50), 0.001);
    EXPECT_EQ(worst["phase_deg"], 0.0);
    const json& t = doc["highpass"]["stress"]["parts"];
    // In the T, C1 is in series with the 2000 ohm input, so it carries the input current, about
    // 0.224 A, where the pi's C1 has the input voltage across it.
    EXPECT_NEAR(t["C1"]["I_rms"].get<double>(), std::sqrt(100.0 / 2000), 1e-5);
}

TEST(DesignCommand, TheReportShowsEachRealPartsSection) {
    TempDir dir;
    // Asks for every kind of real-parts section in one run. --min-rl is left out, so the 20 dB in
    // the yield heading is the default limit.
    const ProcessResult r =
        runDesign(with(kAnode, {"--series", "E24", "--tol-c", "5", "--trials", "500", "--power",
                                "100", "--swr", "2", "--qu-l", "200"}),
                  dir.path());
    ASSERT_EQ(r.exitStatus, 0) << r.errors;
    // Each heading is looked for on its own, so the order of the sections is not checked.
    for (const char* heading :
         {"Standard values: inductors E24, capacitors E24", "Best combinations, Lowpass pi",
          "Best combinations, Highpass T", "Tolerances about the built values",
          "yield, RL at fo >= 20 dB", "Stress at 100 W available, fo 7 MHz",
          "with a load of SWR 2 at every phase"})
        EXPECT_NE(r.output.find(heading), std::string::npos) << heading;
}

} // namespace
} // namespace vorb::test
