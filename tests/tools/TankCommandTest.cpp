// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// vorb-design tank end to end: the document's designs, retuned capacitors
// and harmonic levels checked by a chain matrix and a Fourier series worked
// out here; the refusals; a band's netlist run by ngspice.
#include "support/Oracles.h"
#include "support/TempDir.h"
#include "tools/DesignCommand.h"
#include "tools/TankChain.h"

#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace vorb::test {
namespace {

using nlohmann::json;

// Runs the tank subcommand and checks its JSON document against figures computed independently
// here. The amplifier options are a shared base that with() extends for a test; part() then reads
// built values from a band, and tankChain turns them into a chain matrix from which return loss
// and transfer impedance follow. Other tests check the text report, the refusals on standard
// error, and a netlist that ngspice must find in the directory where the design run wrote it.
const std::vector<std::string> kAmplifier{"tank", "--plate-v", "3000", "--plate-ma",
                                          "800",  "--class",   "AB"};

// Takes args by value, so the shared base list is left unchanged. The additions go at the end,
// which keeps the subcommand word first.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST(TankCommand, EveryBandRetunedMatchesAtBothEdgesAndItsDesignIsTheClosedForm) {
    TempDir dir;
    for (const char* topology : {"pi", "pi-l"}) {
        const json doc = designJson(with(kAmplifier, {"--topology", topology}), dir.path());
        const json& tank = doc["tank"];
        // R1 is read back from the document, but R2 and Q are the defaults the run is expected to
        // use, as neither is passed.
        const double R1 = tank["R1_ohm"], R2 = 50, Q = 12;
        // Class AB load from the valve's figures, with the current in amperes: 3000 / (1.5 x 0.8)
        // = 2500 ohm.
        EXPECT_DOUBLE_EQ(R1, 3000 / (1.5 * 0.8));
        // Without --bands the document holds the full set of bands.
        ASSERT_EQ(tank["bands"].size(), 10U) << topology;
        for (const json& band : tank["bands"]) {
            SCOPED_TRACE(std::string(topology) + " " + band["name"].get<std::string>());
            EXPECT_EQ(band["topology"], topology);
            EXPECT_EQ(band["parts"]["C1"]["place"], "shunt");
            EXPECT_EQ(band["parts"]["L1"]["arm"], 1);
            const double f = band["f_MHz"].get<double>() * 1e6;
            // Q = R1 / X(C1), and the design matches at f.
            EXPECT_NEAR(2 * kPi * f * part(band, "C1") * R1, Q, 1e-9 * Q);
            // No loss is passed, so the infinite default Qu makes the series resistances zero. For
            // a plain pi, part() gives 0 for L2 and the chain leaves that coil out.
            const Chain atF = tankChain(f, part(band, "C1"), part(band, "L1"), part(band, "C2"),
                                        part(band, "L2"));
            // 80 dB is a reflection below 1e-4. returnLoss clamps the reflection at 1e-6, so its
            // own ceiling is 120 dB.
            EXPECT_GT(returnLoss(atF, R1, R2), 80);
            for (const char* edge : {"low", "high"}) {
                const json& e = band["edges"][edge];
                ASSERT_TRUE(e["matched"].get<bool>()) << edge;
                // At a band edge just the two capacitors take retuned values; the coils stay as
                // built for the design frequency, as in a real tank with fixed coils.
                const Chain m = tankChain(e["f_MHz"].get<double>() * 1e6, e["C1_F"],
                                          part(band, "L1"), e["load_F"], part(band, "L2"));
                // The retuned match may be looser than the design's: 40 dB is a reflection of at
                // most 0.01.
                EXPECT_GE(returnLoss(m, R1, R2), 40) << edge;
                // With no --cout there is nothing to subtract, so the tune capacitor is the whole
                // of C1.
                EXPECT_DOUBLE_EQ(e["tune_F"].get<double>(), e["C1_F"].get<double>());
            }
            EXPECT_NEAR(band["efficiency"].get<double>(), 1, 1e-9);
        }
    }
}

TEST(TankCommand, TotalQIsTheSumOfBothHalvesQ) {
    TempDir dir;
    const json doc = designJson(
        {"tank", "--r1", "2000", "--q", "10", "--q-def", "total", "--bands", "40m"}, dir.path());
    const json& band = doc["tank"]["bands"][0];
    const double w = 2 * kPi * band["f_MHz"].get<double>() * 1e6;
    // Each half's Q is its termination over the reactance of the capacitor across it. A matched pi
    // from 2000 to 50 ohm with a total of 10 splits into about 8.98 and 1.02.
    const double Q1 = w * part(band, "C1") * 2000, Q2 = w * part(band, "C2") * 50;
    EXPECT_NEAR(Q1 + Q2, 10, 1e-9);
    EXPECT_EQ(doc["tank"]["q_definition"], "total");
}

TEST(TankCommand, HarmonicsAreThePulseSeriesThroughTheTransferImpedance) {
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        // The full conduction angle in degrees, which pulseHarmonic halves: 220 means the pulse
        // lasts while |wt| is under 110 degrees. The class rows pin the angle the program takes
        // for that class; the last row sets it directly.
        double conductionDeg;
    };
    const std::vector<Case> cases{
        {{"--class", "AB"}, 220},
        {{"--class", "C", "--topology", "pi-l"}, 120},
        {{"--conduction", "160", "--q", "15"}, 160},
    };
    for (const Case& c : cases) {
        const json doc =
            designJson(with({"tank", "--r1", "2500", "--bands", "80m,20m"}, c.args), dir.path());
        for (const json& band : doc["tank"]["bands"]) {
            const double f = band["f_MHz"].get<double>() * 1e6;
            // Output voltage per ampere of plate current at fn, from the built parts without loss.
            const auto Z21 = [&](double fn) {
                return std::abs(transfer(tankChain(fn, part(band, "C1"), part(band, "L1"),
                                                   part(band, "C2"), part(band, "L2")),
                                         50));
            };
            for (const json& h : band["harmonics"]) {
                const int n = h["n"];
                // A harmonic's level is its pulse coefficient times the transfer impedance at n f,
                // over the same product at f. The load is the same at both, so the voltage ratio
                // is also the power ratio in dB. Coefficients can be negative, hence the absolute
                // values.
                const double expected =
                    20 * std::log10(std::abs(pulseHarmonic(n, c.conductionDeg)) * Z21(n * f) /
                                    (std::abs(pulseHarmonic(1, c.conductionDeg)) * Z21(f)));
                EXPECT_NEAR(h["dBc"].get<double>(), expected, 0.01) << n;
                EXPECT_EQ(h["limit_dBc"].get<double>(), -43);
                // The verdict is judged from the level computed here, not the document's own, and
                // a level exactly at the limit passes.
                EXPECT_EQ(h["pass"].get<bool>(), expected <= -43);
            }
        }
    }
    // Class A's sine has no harmonics: no level, and a pass.
    const json a =
        designJson({"tank", "--r1", "2500", "--class", "A", "--bands", "40m"}, dir.path());
    for (const json& h : a["tank"]["bands"][0]["harmonics"]) {
        // A zero harmonic has no finite logarithm, so the document holds null instead of a number.
        EXPECT_TRUE(h["dBc"].is_null());
        EXPECT_TRUE(h["pass"].get<bool>());
    }
}

TEST(TankCommand, LossyPartsLowerTheEfficiencyAndTheRetuneStillMatches) {
    TempDir dir;
    const json doc = designJson(
        with(kAmplifier, {"--qu-l", "200", "--qu-c", "2000", "--power", "1200", "--bands", "40m"}),
        dir.path());
    const json& band = doc["tank"]["bands"][0];
    const double eff = band["efficiency"];
    EXPECT_GT(eff, 0.9);
    EXPECT_LT(eff, 1);
    const json& p = band["power"];
    // --power is what reaches the load, so the input must be larger by the efficiency: at 0.95,
    // for example, 1200 W out needs about 1263 W in.
    EXPECT_NEAR(p["load_W"].get<double>(), 1200, 1e-6);
    EXPECT_NEAR(p["input_W"].get<double>() * eff, 1200, 1e-6);
    // The losses listed by part must account for the whole reported loss, so a part left out of
    // the list would show here.
    double sum = 0;
    for (const auto& [name, watts] : p["parts_W"].items())
        sum += watts.get<double>();
    EXPECT_NEAR(sum, p["loss_W"].get<double>(), 1e-6);
    for (const char* edge : {"low", "high"})
        EXPECT_GE(band["edges"][edge]["RL_dB"].get<double>(), 40) << edge;
}

TEST(TankCommand, StressAndCoilsFollowTheirClosedForms) {
    TempDir dir;
    const json doc = designJson(with(kAmplifier, {"--power", "1200", "--bands", "40m", "--coil-d",
                                                  "50", "--coil-pitch", "4"}),
                                dir.path());
    const json& band = doc["tank"]["bands"][0];
    const json& s = band["stress"];
    // Lossless and matched: V(C1) = sqrt(2 P R1) peak, V(C2) = sqrt(2 P R2).
    EXPECT_NEAR(s["parts"]["C1"]["Vpeak"].get<double>(), std::sqrt(2 * 1200 * 2500.0), 1e-6);
    EXPECT_NEAR(s["parts"]["C2"]["Vpeak"].get<double>(), std::sqrt(2 * 1200 * 50.0), 1e-6);
    // The plate supply adds to the RF peak: 3000 + 2449.5 = 5449.5 V.
    EXPECT_NEAR(s["blocking_Vpeak"].get<double>(), 3000 + std::sqrt(2 * 1200 * 2500.0), 1e-6);
    // Wheeler: L uH = d^2 n^2 / (18 d + 40 l), inches.
    const json& coil = band["coils"]["L1"];
    // Diameter and pitch are given in millimetres and the formula wants inches. The length is
    // turns times pitch, so it grows with the turns being checked. Turns are read as a double
    // because a whole number could not meet the 1e-9 tolerance below.
    const double n = coil["turns"], d = 50 / 25.4, l = n * 4 / 25.4;
    EXPECT_NEAR(d * d * n * n / (18 * d + 40 * l) * 1e-6, part(band, "L1"),
                1e-9 * part(band, "L1"));
}

TEST(TankCommand, RefusesBadInputInOneLine) {
    struct Case {
        std::vector<std::string> args;
        // The start of the expected message, cut where the rest of the wording is not under test.
        const char* error;
    };
    // Covers missing options, ones that need a companion, unknown names and values out of range.
    // An --r-mid of 40 fails because it lies below the 50 ohm R2.
    const std::vector<Case> cases{
        {{"tank"}, "vorb-design tank: --r1: give the plate load in ohm"},
        {{"tank", "--plate-v", "3000", "--plate-ma", "800"},
         "vorb-design tank: --class: the plate load from the valve's figures needs"},
        {{"tank", "--plate-v", "3000", "--class", "AB"}, "vorb-design tank: --plate-ma:"},
        {{"tank", "--r1", "2500", "--class", "D"}, "vorb-design tank: --class: 'D' is not A, AB"},
        {{"tank", "--r1", "2500", "--bands", "41m"},
         "vorb-design tank: --bands: unknown band '41m'"},
        {{"tank", "--r1", "2500", "--q", "5"}, "vorb-design tank: --q: "},
        {{"tank", "--r1", "2500", "--topology", "t"},
         "vorb-design tank: --topology: 't' is neither"},
        {{"tank", "--r1", "2500", "--q-def", "q2"}, "vorb-design tank: --q-def: 'q2' is neither"},
        {{"tank", "--r1", "2500", "--r-mid", "300"}, "vorb-design tank: --r-mid: only a pi-l"},
        {{"tank", "--r1", "2500", "--topology", "pi-l", "--r-mid", "40"},
         "vorb-design tank: --r-mid: 40 ohm must lie above R2"},
        {{"tank", "--r1", "2500", "--conduction", "400"}, "vorb-design tank: --conduction:"},
        {{"tank", "--r1", "2500", "--swr", "2"}, "vorb-design tank: --swr: needs --power"},
        {{"tank", "--r1", "2500", "--coil-d", "50"},
         "vorb-design tank: --coil-pitch: a coil needs"},
        {{"tank", "--r1", "-5"}, "vorb-design tank: --r1: must be above 0"},
        {{"tank", "--r1", "2500", "--plot", "t.gif"}, "vorb-design tank: --plot: 't.gif' ends"},
        {{"tank", "--r1", "2500", "--qu-l", "0"}, "vorb-design tank: --qu-l:"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const ProcessResult r = runDesignHere(c.args, dir.path());
        EXPECT_EQ(r.exitStatus, 2) << c.error;
        // rfind from position 0 can match only at the very start, so this is a prefix test.
        EXPECT_EQ(r.errors.rfind(c.error, 0), 0U) << r.errors;
        EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
        EXPECT_TRUE(r.output.empty());
    }
}

// Q 10 at 4000 ohm makes X(C1) 400 ohm: about 57 pF near 7 MHz but 14 pF near 28 MHz. Taking 30 pF
// of output capacitance away leaves a positive tune capacitor on 40m and a negative one on 10m, so
// one run shows both a plain and a flagged row.
TEST(TankCommand, ACoutAboveC1IsAFlaggedRowNotARefusal) {
    TempDir dir;
    const ProcessResult r = runDesignHere(
        {"tank", "--r1", "4000", "--q", "10", "--cout", "30", "--bands", "40m,10m"}, dir.path());
    ASSERT_EQ(r.exitStatus, 0) << r.errors;
    EXPECT_NE(r.output.find("10m!"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("10m: the tune capacitor would be -"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("40m!"), std::string::npos) << r.output;
}

TEST(TankCommand, OneBandsNetlistRunByNgspiceAgreesWithTheChainMatrix) {
    VORB_NEED_ORACLE(!std::string_view(VORB_NGSPICE).empty(), "ngspice");
    TempDir dir;
    // This run also writes the netlist, named from the --spice prefix and the band, into the
    // directory ngspice is started in next. It has to come first.
    const json doc = designJson(
        with(kAmplifier, {"--topology", "pi-l", "--bands", "40m", "--qu-l", "250", "--q-law",
                          "constant", "--spice", "tank", "--sweep", "3:30:61"}),
        dir.path());
    const json& band = doc["tank"]["bands"][0];
    const ProcessResult spice = runProcess(VORB_NGSPICE, {"-b", "tank-40m.cir"}, dir.path());
    ASSERT_EQ(spice.exitStatus, 0) << spice.errors;
    int rows = 0;
    std::istringstream in(spice.output);
    for (std::string line; std::getline(in, line);) {
        // Result rows start with a digit and are tab separated; banners and headings in the
        // ngspice output are passed over.
        if (line.empty() || line[0] < '0' || line[0] > '9' || line.find('\t') == std::string::npos)
            continue;
        std::istringstream fields(line);
        int index = 0;
        double f = 0, G = 0, RL = 0;
        if (!(fields >> index >> f >> G >> RL)) continue;
        ++rows;
        // The coils' loss under the constant law: R = w L / Qu.
        const double w = 2 * kPi * f, R1 = 2500, R2 = 50;
        // Built by hand because tankChain fixes a coil's resistance at one frequency, while here
        // it rises with f. The capacitors are lossless, as no --qu-c was given.
        Chain m;
        m.shunt(Complex(0, w * part(band, "C1")));
        m.series(Complex(w * part(band, "L1") / 250, w * part(band, "L1")));
        m.shunt(Complex(0, w * part(band, "C2")));
        m.series(Complex(w * part(band, "L2") / 250, w * part(band, "L2")));
        const Complex Z21 = transfer(m, R2);
        const Complex Zin = (m.A * R2 + m.B) / (m.C * R2 + m.D);
        // Transducer gain from a source behind R1.
        const Complex I1 = 1.0 / (R1 + Zin);
        const double expectedG = 10 * std::log10(std::norm(I1 * Z21) / R2 / (1.0 / (4 * R1)));
        EXPECT_NEAR(G, expectedG, 0.01) << f;
        // Close to a perfect match the reflection is a tiny difference, and small rounding moves
        // its logarithm by more than the tolerance, so such rows are checked on gain alone.
        if (RL < 60) {
            EXPECT_NEAR(RL, returnLoss(m, R1, R2), 0.01) << f;
        }
    }
    // The sweep asks for 61 points. Without this count, output with no readable rows would pass,
    // since the comparisons above would never run.
    EXPECT_GE(rows, 61);
}

} // namespace
} // namespace vorb::test
