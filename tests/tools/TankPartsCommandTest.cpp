// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// vorb-design tank with the user's own parts: a band's coil held at the
// value given, its capacitors re-solved at the band's f and retuned at both
// edges about it, checked by the tests' own chain matrix (with and without
// losses); what follows the parts (harmonics, stress, coils, ranges); a
// coil too large for an edge as a flagged row; and the refusals.
#include "support/TempDir.h"
#include "tools/DesignCommand.h"
#include "tools/TankChain.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vorb::test {
namespace {

using nlohmann::json;

// Runs the tank command with coils or capacitors fixed by --part and others worked out by --solve,
// and judges its answer by a second calculation. tank() builds the arguments, designJson() runs
// them, and band() picks one band's object out of the document. builtAt() or edgeAt() then turns
// that object's part values back into a chain, whose return loss between kR1 and kR2 is the
// verdict. kR1 must stay equal to the --r1 that the argument lists spell out, and kR2 to the load
// the command takes when no --r2 is given.
constexpr double kR1 = 2500, kR2 = 50;

// The command name has to stay first. What a test adds goes after the fixed options, so a case can
// be written as just the options it is about.
std::vector<std::string> tank(const std::vector<std::string>& more) {
    std::vector<std::string> args{"tank", "--r1", "2500", "--bands", "40m"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Gives a reference into doc, so a document made in the same expression has to be copied out of,
// as the tests do with a plain json variable. k follows the order of --bands, and the name looked
// up must exist, since reading a missing key of a const json object is undefined.
const json& band(const json& doc, std::size_t k = 0) {
    return doc["tank"]["bands"][k];
}

// The band's network at f in the tests' model, with its built parts or
// with the tune and load capacitors retuned at one edge.
Chain builtAt(const json& b, double f, const FixedLoss& loss) {
    // A pi band has no L2, yet it goes through here as well, so the tests count on part() giving a
    // value that leaves the chain unchanged for it.
    return tankChain(f, part(b, "C1"), part(b, "L1"), part(b, "C2"), part(b, "L2"), loss);
}
// The coils come from the band's built parts because only the two capacitors are retuned between
// edges. C1_F is null at an edge that has no match, and converting null to a number throws, so a
// caller has to check "matched" first.
Chain edgeAt(const json& b, const char* edge, const FixedLoss& loss) {
    const json& e = b["edges"][edge];
    return tankChain(e["f_MHz"].get<double>() * 1e6, e["C1_F"], part(b, "L1"), e["load_F"],
                     part(b, "L2"), loss);
}

TEST(TankParts, HeldCoilsWithTheCapacitorsSolvedMatchAtTheBandsFrequencyAndBothEdges) {
    // args and loss have to state the same Q figures: --qu-l 200 with --qu-c 2000 goes with {200,
    // 2000, 0}. The last figure is a placeholder for the band's frequency, known only after the
    // run.
    struct Case {
        std::vector<std::string> args;
        FixedLoss loss;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The last case gives no --qu-c, so its capacitors are lossless, written as an infinite Q.
    const std::vector<Case> cases{
        {{"--part", "band_40m.L1=4.7u"}, {}},
        {{"--part", "band_40m.L1=6u", "--qu-l", "200", "--qu-c", "2000"}, {200, 2000, 0}},
        {{"--topology", "pi-l", "--part", "band_40m.L1=6u", "--part", "band_40m.L2=2.5u"}, {}},
        {{"--topology", "pi-l", "--part", "band_40m.L1=5.5u", "--qu-l", "150"}, {150, inf, 0}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        std::vector<std::string> args = tank(c.args);
        args.insert(args.end(), {"--solve", "band_40m.C1,band_40m.C2"});
        const json b = band(designJson(args, dir.path()));
        SCOPED_TRACE(b.dump().substr(0, 300));
        const double f = b["f_MHz"].get<double>() * 1e6;
        FixedLoss loss = c.loss;
        // The losses are tied to the band's own f, and the same loss then serves at both edges;
        // tying it to each edge's frequency would model different parts from those solved for.
        loss.fo = f;
        EXPECT_EQ(b["solved"]["parts"], json::array({"C1", "C2"}));
        EXPECT_EQ(b["solved"]["aim"], "match");
        // The held coil has to spoil the match first, or a solve that did nothing could pass.
        EXPECT_LT(b["solved"]["RL_fo_dB_before"].get<double>(), 30);
        // 80 dB of return loss is a reflection of 10^(-80/20) = 0.0001, an exact match but for
        // rounding.
        EXPECT_GE(returnLoss(builtAt(b, f, loss), kR1, kR2), 80);
        for (const char* edge : {"low", "high"}) {
            // Has to stop the test here, since edgeAt() reads capacitor values that are null when
            // the edge has no match.
            ASSERT_TRUE(b["edges"][edge]["matched"].get<bool>()) << edge;
            EXPECT_GE(returnLoss(edgeAt(b, edge, loss), kR1, kR2), 80) << edge;
        }
    }
}

// Compares two runs that differ only in --part and --solve, so a difference between them comes
// from the held coil. The figures derived from the parts are then worked out again from the solved
// values, which would expose any still taken from the design.
TEST(TankParts, TheRangesHarmonicsStressAndCoilsFollowTheSolvedParts) {
    TempDir dir;
    const std::vector<std::string> extra{"--power", "1200", "--coil-d", "50", "--coil-pitch", "4"};
    std::vector<std::string> own = tank(extra);
    own.insert(own.end(), {"--part", "band_40m.L1=4.7u", "--solve", "band_40m.C1,band_40m.C2"});
    const json doc = designJson(own, dir.path());
    const json designed = band(designJson(tank(extra), dir.path()));
    const json& b = band(doc);
    EXPECT_DOUBLE_EQ(part(b, "L1"), 4.7e-6);
    EXPECT_EQ(b["given_parts"], json::array({"L1"}));
    // The edges are retuned about the coil given, not the design's.
    for (const char* edge : {"low", "high"})
        EXPECT_GT(b["edges"][edge]["C1_F"].get<double>(),
                  1.05 * designed["edges"][edge]["C1_F"].get<double>())
            << edge;
    // Resonance at a lower frequency takes more capacitance, so the low edge sets the largest
    // value and the high edge the smallest. With a single band in the run these are the ends of
    // the whole range.
    const json& ranges = doc["tank"]["ranges"];
    EXPECT_EQ(ranges["tune"]["max_F"], b["edges"]["low"]["tune_F"]);
    EXPECT_EQ(ranges["tune"]["min_F"], b["edges"]["high"]["tune_F"]);
    EXPECT_EQ(ranges["load"]["max_F"], b["edges"]["low"]["load_F"]);
    // Harmonics through the solved network, class AB's 220 degrees.
    const double f = b["f_MHz"].get<double>() * 1e6;
    // Load voltage for a given input current at fn. Only its ratio to the value at f is used
    // below, so the size of the current drops out.
    const auto Z21 = [&](double fn) { return std::abs(transfer(builtAt(b, fn, {}), kR2)); };
    for (const json& h : b["harmonics"]) {
        const int n = h["n"];
        // Each level is the pulse's harmonic times the network's transfer, over the same product
        // at the fundamental: a ratio of 0.01 is -40 dBc.
        EXPECT_NEAR(h["dBc"].get<double>(),
                    20 * std::log10(std::abs(pulseHarmonic(n, 220)) * Z21(n * f) /
                                    (std::abs(pulseHarmonic(1, 220)) * Z21(f))),
                    0.01)
            << n;
    }
    // Matched again, so the lossless closed forms hold: V(C1) = sqrt(2 P R1)
    // peak, V(C2) = sqrt(2 P R2).
    const json& s = b["stress"]["parts"];
    // With 1200 W into 2500 ohms this is sqrt(6000000), about 2449 V; across the 50 ohm load on
    // the next line it is sqrt(120000), about 346 V.
    EXPECT_NEAR(s["C1"]["Vpeak"].get<double>(), std::sqrt(2 * 1200 * kR1), 1e-6);
    EXPECT_NEAR(s["C2"]["Vpeak"].get<double>(), std::sqrt(2 * 1200 * kR2), 1e-6);
    // Wheeler for the coil given: L uH = d^2 n^2 / (18 d + 40 l), inches.
    const double n = b["coils"]["L1"]["turns"], d = 50 / 25.4, l = n * 4 / 25.4;
    // The length is itself n turns of 4 mm, so n sits on both sides of the formula; 4.7 uH on a 50
    // mm former comes to about 11.4 turns. The tolerance is one part in 10^9, so the document must
    // carry the turns unrounded.
    EXPECT_NEAR(d * d * n * n / (18 * d + 40 * l), 4.7, 4.7e-9);
}

// Holding a coil must not move the capacitors unless --solve asks for it. The same arguments are
// run twice, once for the document and once for the printed report, and both have to show the
// return loss the test computes itself.
TEST(TankParts, WithoutSolveTheHeldCoilIsAnalysedAsGivenAndTheReportSaysTheMismatch) {
    TempDir dir;
    const std::vector<std::string> args = tank({"--part", "band_40m.L1=4.7u"});
    const json b = band(designJson(args, dir.path()));
    const double f = b["f_MHz"].get<double>() * 1e6;
    // The capacitors stay as designed.
    EXPECT_EQ(part(b, "C1"), b["parts"]["C1"]["ideal"].get<double>());
    EXPECT_FALSE(b.contains("solved"));
    const double RL = returnLoss(builtAt(b, f, {}), kR1, kR2);
    EXPECT_NEAR(b["at_f"]["RL_dB"].get<double>(), RL, 1e-9);
    // Below 10 dB the reflection is above 0.316, so the mismatch is plain and the report's advice
    // is called for.
    EXPECT_LT(RL, 10);
    const ProcessResult r = runDesignHere(args, dir.path());
    ASSERT_EQ(r.exitStatus, 0) << r.errors;
    char line[160];
    // The frequency is spelt out in the text while the loss is filled in from the test's own RL,
    // so a change of the band's f breaks this line even if the loss is right.
    std::snprintf(line, sizeof line,
                  "  RL at f 7.14843 MHz %.2f dB with the other parts as built; --solve "
                  "band_40m.C1,band_40m.C2 sets them for an exact match\n",
                  RL);
    EXPECT_NE(r.output.find("40m pi, own parts: L1 4.700 uH as given\n"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find(line), std::string::npos) << r.output;
}

// How the parts are spread over --solve options must not matter: the first run mixes the two bands
// in one list, the second gives each band its own option, and the tank results have to be
// identical.
TEST(TankParts, SeveralBandsSolvedInOneListOrOneBandAtATime) {
    TempDir dir;
    const std::vector<std::string> common{"tank",           "--r1",        "2500",
                                          "--bands",        "80m,40m,20m", "--part",
                                          "band_80m.L1=9u", "--part",      "band_40m.L1=4.7u"};
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = common;
        args.insert(args.end(), more.begin(), more.end());
        return designJson(args, dir.path());
    };
    const json oneList = with({"--solve", "band_80m.C1,band_40m.C1,band_80m.C2,band_40m.C2"});
    const json apart =
        with({"--solve", "band_80m.C1,band_80m.C2", "--solve", "band_40m.C1,band_40m.C2"});
    EXPECT_EQ(oneList["tank"], apart["tank"]);
    // Bands 0 and 1 are the 80m and 40m ones that were solved; the 20m band at index 2 must come
    // out as designed.
    for (std::size_t k = 0; k < 2; ++k) {
        const json& b = band(oneList, k);
        EXPECT_GE(returnLoss(builtAt(b, b["f_MHz"].get<double>() * 1e6, {}), kR1, kR2), 80)
            << b["name"];
    }
    const json& untouched = band(oneList, 2);
    EXPECT_FALSE(untouched.contains("solved"));
    EXPECT_FALSE(untouched.contains("given_parts"));
    EXPECT_EQ(part(untouched, "L1"), untouched["parts"]["L1"]["ideal"].get<double>());
}

// Here the capacitors are fixed and the coil is free. One part cannot in general set both the
// resistance and the reactance seen at the input, so the aim is the best return loss and not a
// match.
TEST(TankParts, ACoilWoundToSuitSnappedCapacitorsGivesTheBestMatch) {
    TempDir dir;
    const json b =
        band(designJson(tank({"--series-c", "E12", "--solve", "band_40m.L1"}), dir.path()));
    EXPECT_DOUBLE_EQ(part(b, "C1"), 100e-12);
    EXPECT_DOUBLE_EQ(part(b, "C2"), 560e-12);
    EXPECT_EQ(b["solved"]["aim"], "best_RL");
    const double f = b["f_MHz"].get<double>() * 1e6;
    // Return loss with the coil scaled and the capacitors held. A shift of 0.1 % either way has to
    // make it worse, which shows that the solved coil sits at a peak. The final 0 is L2, which a
    // pi does not have.
    const auto RL = [&](double scale) {
        return returnLoss(tankChain(f, part(b, "C1"), scale * part(b, "L1"), part(b, "C2"), 0), kR1,
                          kR2);
    };
    EXPECT_NEAR(b["at_f"]["RL_dB"].get<double>(), RL(1), 1e-9);
    EXPECT_GT(RL(1), RL(1.001));
    EXPECT_GT(RL(1), RL(0.999));
    EXPECT_GT(RL(1), b["solved"]["RL_fo_dB_before"].get<double>());
}

// A lossless pi can match only while the coil's reactance is at most sqrt(R1 R2), here sqrt(2500 *
// 50) = 353.6 ohms. 7.8 uH has 350.3 ohms at the band's 7.14843 MHz but passes the limit near
// 7.214 MHz, so the band and its low edge match while the high edge cannot. The run still succeeds
// and marks the row.
TEST(TankParts, ACoilTooLargeForTheBandsHighEdgeIsAFlaggedRow) {
    TempDir dir;
    const std::vector<std::string> args =
        tank({"--part", "band_40m.L1=7.8u", "--solve", "band_40m.C1,band_40m.C2"});
    const json b = band(designJson(args, dir.path()));
    EXPECT_TRUE(b["edges"]["low"]["matched"].get<bool>());
    EXPECT_FALSE(b["edges"]["high"]["matched"].get<bool>());
    EXPECT_TRUE(b["edges"]["high"]["C1_F"].is_null());
    // An assertion, because the next check reads the first flag.
    ASSERT_EQ(b["flags"].size(), 1U);
    EXPECT_EQ(b["flags"][0],
              "40m: no tune and load capacitors match at the high edge with the coils as given: "
              "use coils nearer the design's values or a narrower band");
    const ProcessResult r = runDesignHere(args, dir.path());
    EXPECT_EQ(r.exitStatus, 0) << r.errors;
    // The newline pins the marked name to the start of a row.
    EXPECT_NE(r.output.find("\n40m!"), std::string::npos) << r.output;
}

// Every refusal must exit with 2, print a single line that starts with the given message, and
// leave standard output empty.
TEST(TankParts, RefusalsAreOneLineNamingTheOption) {
    // 80m is refused just as 41m is, because the run designs only 40m. A 50 uH coil has about 2246
    // ohms at f, far over the 353.6 ohms a pi can match. The last message stops at the minus sign,
    // so the check covers the sign of the impossible capacitor and not its digits.
    const std::vector<Refused> cases{
        {{"--part", "band_41m.L1=1u"}, "--part: 'band_41m.L1' names no network (band_40m)"},
        {{"--part", "band_80m.L1=1u"}, "--part: 'band_80m.L1' names no network (band_40m)"},
        {{"--part", "band_40m.L2=1u"},
         "--part: 'band_40m.L2' names no part of band_40m (C1, L1 and C2)"},
        {{"--part", "band_40m.L1"}, "--part: 'band_40m.L1' is not NET.PART=VALUE"},
        {{"--part", "band_40m.L1=0"}, "--part: 'band_40m.L1=0' must be above 0"},
        {{"--part", "band_40m.L1=-2u"}, "--part: 'band_40m.L1=-2u' must be above 0"},
        {{"--part", "band_40m.L1=4.7uF"}, "--part: '4.7uF' is not a number of nH"},
        {{"--solve", "band_40m.C1,band_40m.C1"}, "--solve: names band_40m.C1 twice"},
        {{"--solve", "band_40m.C1", "--solve", "band_40m.C1"}, "--solve: names band_40m.C1 twice"},
        {{"--solve", "band_40m.C1,band_40m.L1,band_40m.C2"},
         "--solve: names more than two parts of band_40m"},
        {{"--solve", "band_40m"}, "--solve: 'band_40m' names no part of band_40m"},
        {{"--part", "band_40m.L1=50u", "--solve", "band_40m.C1,band_40m.C2"},
         "--solve: no values of band_40m.C1 and C2 give a match at f with the other parts as "
         "built"},
        {{"--part", "band_40m.L1=50n", "--solve", "band_40m.C1"},
         "--solve: band_40m.C1 would have to be -"},
    };
    for (const Refused& c : cases) {
        TempDir dir;
        const ProcessResult r = runDesignHere(tank(c.args), dir.path());
        EXPECT_EQ(r.exitStatus, 2) << c.message;
        // rfind with position 0 looks only at the start of the text, so the message must begin the
        // output but may go on after the part given.
        EXPECT_EQ(r.errors.rfind("vorb-design tank: " + c.message, 0), 0U) << r.errors;
        EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
        EXPECT_TRUE(r.output.empty()) << r.output;
    }
}

} // namespace
} // namespace vorb::test
