// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// Your own parts through the command: --part over --series, --solve's two
// typical uses (a coil wound to suit snapped capacitors; capacitors set for
// the coil you have), the published lossy-coil pi to its printed digits, and
// the refusals, each one line naming the option.
#include "support/TempDir.h"
#include "tools/DesignCommand.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vorb::test {
namespace {

using nlohmann::json;

// The base arguments come in by value, so each call extends its own copy and kTank and kPublished
// stay as they are for the next test. The extra options go after the base ones.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The tank: 3.6 MHz from 2500 ohm into 50 ohm.
const std::vector<std::string> kTank{"--fo", "3.6", "--r1", "2500", "--r2", "50", "--q", "12"};
// 7 MHz from 1000 ohm into 75.7 ohm: printed with a 3.000 uH coil of Qu 250
// as C1 213.010 pF, C2 738.782 pF, efficiency 95.315 %.
const std::vector<std::string> kPublished{"--fo", "7", "--r1", "1000", "--r2", "75.7", "--q", "12"};

double rounded(double v, double step) {
    return std::round(v / step) * step;
}

// Gives one part in each network while --series E12 covers the rest, so both sides of the rule are
// visible: a named part keeps its odd value and an unnamed one is still snapped.
TEST(OwnParts, AGivenPartOverridesTheSeriesForItAlone) {
    TempDir dir;
    const json doc = designJson(with(kTank, {"--series", "E12", "--part", "lowpass.C1=231.5p",
                                             "--part", "highpass.Lp=22u"}),
                                dir.path());
    const json& lp = doc["lowpass"];
    // The document holds farads and henries whatever prefix the option used, so 231.5p reads back
    // as 231.5e-12.
    EXPECT_DOUBLE_EQ(lp["parts"]["C1"]["built"].get<double>(), 231.5e-12);
    EXPECT_DOUBLE_EQ(lp["parts"]["C2"]["built"].get<double>(), 1.2e-9); // still E12
    EXPECT_DOUBLE_EQ(doc["highpass"]["parts"]["Lp"]["built"].get<double>(), 22e-6);
    EXPECT_EQ(lp["given_parts"], json::array({"C1"}));
    // The search of standard values holds it too: every set tried has it.
    const json& search = lp["best_combinations"];
    // The factors are the values tried for C1, Ls and C2. The given C1 has only its own; Ls and C2
    // have four standard values each, which makes 16 sets.
    EXPECT_EQ(search["tried"], 1 * 4 * 4);
    for (const json& c : search["ranked"])
        EXPECT_DOUBLE_EQ(c["values"]["C1"].get<double>(), 231.5e-12);
    // A plain number is in pF or nH, as the window shows them.
    const json plain = designJson(with(kTank, {"--part", "lowpass.Ls=10200"}), dir.path());
    // 10200 nH is 10.2 uH, hence 10.2e-6 H in the document.
    EXPECT_DOUBLE_EQ(plain["lowpass"]["parts"]["Ls"]["built"].get<double>(), 10.2e-6);
}

TEST(OwnParts, SnappedCapacitorsWithTheCoilWoundToSuit) {
    TempDir dir;
    // Only the capacitors get a series, which leaves the coil free to take any value. Solving for
    // it then makes up for the error that snapping C1 and C2 brought in.
    const std::vector<std::string> args =
        with(kTank, {"--series-c", "E12", "--qu-l", "200", "--solve", "lowpass.Ls"});
    const json doc = designJson(args, dir.path());
    const json& lp = doc["lowpass"];
    EXPECT_DOUBLE_EQ(lp["parts"]["C1"]["built"].get<double>(), 220e-12);
    EXPECT_DOUBLE_EQ(lp["parts"]["C2"]["built"].get<double>(), 1.2e-9);
    const json& s = lp["solved"];
    EXPECT_EQ(s["aim"], "best_RL");
    // The solved value must also be the one built. If the two differed, the response and the parts
    // list would describe different coils.
    EXPECT_EQ(s["after"]["Ls"], lp["parts"]["Ls"]["built"]);
    // The margin of 5 dB asks for a real gain over the unsolved coil, more than a rounding
    // difference could give.
    EXPECT_GT(s["RL_fo_dB"].get<double>(), s["RL_fo_dB_before"].get<double>() + 5);
    EXPECT_EQ(s["RL_fo_dB"], lp["at_fo"]["RL_dB"]);
    // The dissipated figure is a positive loss in dB, so efficiency is ten to the power of minus a
    // tenth of it: 0.2 dB would give about 0.955.
    EXPECT_NEAR(s["efficiency"].get<double>(),
                std::pow(10, -lp["at_fo"]["dissipated_dB"].get<double>() / 10), 1e-12);
    // The same arguments run again for the text report, since the document and the report word the
    // solution separately.
    const ProcessResult r = runDesignHere(args, dir.path());
    EXPECT_NE(r.output.find("Ls re-solved for the best RL at fo 3.6 MHz"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("efficiency"), std::string::npos);
}

// The coil is fixed at 3 uH and both capacitors are solved. A match at fo sets two conditions, the
// resistive and the reactive part, so two free parts can meet it exactly; that is why the aim here
// is "match", where one free part only gets "best_RL".
TEST(OwnParts, CapacitorsSetForTheCoilYouHaveMatchThePublishedPi) {
    TempDir dir;
    const json doc = designJson(with(kPublished, {"--part", "lowpass.Ls=3u", "--qu-l", "250",
                                                  "--solve", "lowpass.C1,lowpass.C2"}),
                                dir.path());
    const json& lp = doc["lowpass"];
    // Farads are scaled to pF before rounding to three decimals, the precision of the printed
    // values.
    EXPECT_DOUBLE_EQ(rounded(lp["parts"]["C1"]["built"].get<double>() * 1e12, 0.001), 213.010);
    EXPECT_DOUBLE_EQ(rounded(lp["parts"]["C2"]["built"].get<double>() * 1e12, 0.001), 738.782);
    EXPECT_DOUBLE_EQ(rounded(lp["solved"]["efficiency"].get<double>() * 100, 0.001), 95.315);
    // 80 dB of return loss is a reflection of 0.0001, a match in all but rounding, even with the
    // lossy coil.
    EXPECT_GE(lp["at_fo"]["RL_dB"].get<double>(), 80);
    EXPECT_EQ(lp["solved"]["aim"], "match");
    // Solving is per network: naming lowpass parts must leave the highpass without a solved
    // section.
    EXPECT_FALSE(doc["highpass"].contains("solved"));
}

// The filter's ladder takes the same options through its own part names.
TEST(OwnParts, TheFilterNamesItsPartsToo) {
    TempDir dir;
    // Options name a part with its network, as filter.L2, while the document drops the prefix
    // because the parts already sit under "filter".
    const json doc = designJson({"filter", "--type", "chebyshev", "--order", "5", "--fc", "7.5",
                                 "--part", "filter.C3=820p", "--solve", "filter.L2"},
                                dir.path());
    const json& f = doc["filter"];
    EXPECT_DOUBLE_EQ(f["parts"]["C3"]["built"].get<double>(), 820e-12);
    EXPECT_EQ(f["solved"]["parts"], json::array({"L2"}));
    EXPECT_EQ(f["solved"]["after"]["L2"], f["parts"]["L2"]["built"]);
    // One free part beside a given C3 need not reach a match, so only an improvement is asked for,
    // with no fixed margin.
    EXPECT_GT(f["solved"]["RL_fo_dB"].get<double>(), f["solved"]["RL_fo_dB_before"].get<double>());
    const ProcessResult r =
        runDesignHere({"filter", "--fc", "7.5", "--part", "lowpass.C1=1p"}, dir.path());
    // lowpass is a network of the plain command but not of the filter subcommand, so the name is
    // refused as bad input.
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_EQ(r.errors, "vorb-design filter: --part: 'lowpass.C1' names no network (filter)\n");
}

TEST(OwnParts, NeighboursWidenTheSearchAndTheReportCountsTheTrios) {
    TempDir dir;
    const std::vector<std::string> args = with(kTank, {"--series-c", "E12", "--neighbours", "3"});
    // Held by value, because the document is a temporary here and a reference into it would dangle
    // after this statement. The other tests keep the document in a variable and can use
    // references.
    const json search = designJson(args, dir.path())["lowpass"]["best_combinations"];
    EXPECT_EQ(search["neighbours_each_side"], 3);
    // Three values either side give six for each capacitor, and 6 * 1 * 6 is the 36 trios that the
    // report must also count.
    EXPECT_EQ(search["tried"], 6 * 1 * 6); // the coil keeps its ideal value
    const ProcessResult r = runDesignHere(args, dir.path());
    EXPECT_NE(r.output.find("36 trios tried (3 values either side)"), std::string::npos)
        << r.output;
}

// Each parameter pairs the extra arguments with the exact refusal expected, so a new refusal needs
// only another entry in the list below.
class OwnPartsRefusal : public ::testing::TestWithParam<Refused> {};

TEST_P(OwnPartsRefusal, IsOneLineNamingTheOption) {
    TempDir dir;
    // Each case adds its options to the published design, which is complete without them, so the
    // refusal comes from the added options.
    EXPECT_TRUE(refusedSaying(runDesignHere(with(kPublished, GetParam().args), dir.path()),
                              GetParam().message + "\n"));
}

// Most cases fail on the option's text, but the last two need the circuit worked out. At 7 MHz, 20
// uH is about 880 ohm, and a lossless pi between 1000 and 75.7 ohm can match only up to sqrt(1000
// * 75.7), about 275 ohm. A coil of 50 nH is only about 2.2 ohm, too little to offset C2, so C1
// would have to be negative.
INSTANTIATE_TEST_SUITE_P(
    Options, OwnPartsRefusal,
    ::testing::Values(
        Refused{{"--part", "lowpass.C3=1p"},
                "--part: 'lowpass.C3' names no part of lowpass (C1, Ls and C2)"},
        Refused{{"--part", "bandpass.C1=1p"},
                "--part: 'bandpass.C1' names no network (lowpass and highpass)"},
        Refused{{"--part", "lowpass.C1"}, "--part: 'lowpass.C1' is not NET.PART=VALUE"},
        Refused{{"--part", "lowpass.C1=-5p"}, "--part: 'lowpass.C1=-5p' must be above 0"},
        Refused{{"--part", "lowpass.C1=5uH"},
                "--part: '5uH' is not a number of pF (plain, or with an SI prefix and, "
                "optionally, F)"},
        Refused{{"--neighbours", "0"}, "--neighbours: must be from 1 to 10"},
        Refused{{"--neighbours", "2.5"}, "--neighbours: '2.5' is not a whole number"},
        Refused{{"--solve", "lowpass.C1,highpass.C1"},
                "--solve: 'lowpass.C1,highpass.C1' names parts of two networks"},
        Refused{{"--solve", "lowpass.C1,lowpass.C1"},
                "--solve: 'lowpass.C1,lowpass.C1' names a part twice"},
        Refused{{"--solve", "lowpass.C1,lowpass.Ls,lowpass.C2"},
                "--solve: 'lowpass.C1,lowpass.Ls,lowpass.C2' names more than two parts"},
        Refused{{"--solve", "lowpass"},
                "--solve: 'lowpass' names no part of lowpass (C1, Ls and C2)"},
        Refused{{"--part", "lowpass.Ls=20u", "--solve", "lowpass.C1,lowpass.C2"},
                "--solve: no values of lowpass.C1 and C2 give a match at fo with the other "
                "parts as built"},
        Refused{{"--part", "lowpass.Ls=50n", "--solve", "lowpass.C1"},
                "--solve: lowpass.C1 would have to be -1.033 nF for the best RL at fo"}));

} // namespace
} // namespace vorb::test
