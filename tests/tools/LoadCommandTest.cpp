// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// vorb-design --load: what it refuses, what the report and the document say
// of it, and its netlist run by ngspice.
#include "support/TempDir.h"
#include "tools/DesignCommand.h"
#include "tools/SpiceRows.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace vorb::test {
namespace {

using nlohmann::json;

// Runs the design program on one 14.2 MHz section with different --load values and reads back its
// messages, report, JSON and CSV. Each run extends the shared base arguments through with() and
// works in a TempDir, where measured files have to be written first because the load names them
// relative to it. Refusals come from a table of cases. The other tests compare figures with closed
// forms, with a run without --load, or with ngspice, for which csvRows() gives the CSV the same
// shape as the printed rows.
const std::vector<std::string> k20m{"--fo", "14.2", "--fx", "30",  "--r1",
                                    "50",   "--r2", "25",   "--q", "3"};

// Takes args by value, so the shared base list stays the same from one case to the next.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Three points on two data lines: the first line holds both 1 MHz and 10 MHz, so counting lines
// would give the wrong number of points. The range ends at 50 MHz, short of the default sweep's
// 142 MHz, which one refusal relies on.
constexpr const char* kAntenna = "# MHZ S RI R 50\n"
                                 "! a 1 to 50 MHz measurement\n"
                                 "1 0.2 0.1  10 0.1 -0.3\n"
                                 "50 -0.4 0.2\n";

TEST(LoadCommand, RefusesWhatIsNoLoadInOneLineNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // 28.4 MHz is 2 x 14.2, above the 20 MHz where short.s1p ends. 50.3835 MHz is 1.42 x
    // 10^(310/200), the first point above 50 MHz when 1.42 to 142 MHz is divided into 400 equal
    // ratios.
    const std::vector<Case> cases{
        {{"--load", "25+k"}, "vorb-design: --load: '25+k' is neither an impedance"},
        {{"--load", "0+j50"}, "vorb-design: --load: the load's resistance must lie above 0 ohm"},
        {{"--load", "none.s1p"}, "vorb-design: --load: none.s1p: cannot be read"},
        {{"--load", "amp.s2p"}, "vorb-design: --load: 'amp.s2p' is not a one-port file"},
        {{"--load", "bad.s1p"}, "vorb-design: --load: bad.s1p, line 2: 'x' is not a number"},
        {{"--load", "short.s1p"},
         "vorb-design: --load: short.s1p: 28.4 MHz lies outside the file's 1 MHz to 20 MHz (the "
         "response table's frequencies and the sweep must lie within it)"},
        {{"--load", "ant.s1p", "--csv", "s.csv"}, // the default sweep, fo/10 to 10 fo
         "vorb-design: --load: ant.s1p: 50.3835 MHz lies outside the file's 1 MHz to 50 MHz"},
        {{"--load", "ant.s1p", "--spice", "n.cir"},
         "vorb-design: --spice: a measured load has no circuit"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("ant.s1p", kAntenna);
        dir.write("bad.s1p", "# MHZ S RI\n1 0 x\n");
        dir.write("short.s1p", "# MHZ S RI\n1 0 0\n20 0 0\n");
        const ProcessResult r = runDesign(with(k20m, c.args), dir.path());
        EXPECT_EQ(r.exitStatus, 2) << c.error;
        // A match at position 0 means the message starts with the expected text, so a case may
        // leave off the end of a long line.
        EXPECT_EQ(r.errors.rfind(c.error, 0), 0u) << r.errors;
        EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
        // The three names are the files written above; an output begun before the refusal would
        // make a fourth.
        EXPECT_EQ(dir.names().size(), 3u) << "nothing written for " << c.error;
    }
}

TEST(LoadCommand, TheReportAndTheDocumentSayWhichLoadIsInForce) {
    TempDir dir;
    dir.write("ant.s1p", kAntenna);
    const ProcessResult plain = runDesign(k20m, dir.path());
    EXPECT_EQ(plain.output.find("Load:"), std::string::npos);
    EXPECT_FALSE(designJson(k20m, dir.path()).contains("load"));

    const ProcessResult r =
        runDesign(with(k20m, {"--load", "25+j10", "--power", "100"}), dir.path());
    ASSERT_EQ(r.exitStatus, 0) << r.errors;
    EXPECT_NE(r.output.find("Load: 25+j10 ohm at 14.2 MHz (series R-L, 25 ohm + 112.1 nH), in "
                            "place of R2 25 ohm"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("fo 14.2 MHz, into the load; designed values"), std::string::npos);

    const json rl = designJson(with(k20m, {"--load", "25+j10"}), dir.path())["load"];
    EXPECT_EQ(rl["kind"], "series R-L");
    EXPECT_EQ(rl["R_ohm"], 25.0);
    EXPECT_EQ(rl["X_ohm"], 10.0);
    // 10 ohm at 14.2 MHz is 112.1 nH. The tolerance is tight enough to tell 14.2 held as a double
    // from 14.2 held as a float, which would shift the result by about 1.5e-15 H.
    EXPECT_NEAR(rl["L_H"].get<double>(), 10 / (2 * std::numbers::pi * 14.2e6), 1e-18);
    const json rc = designJson(with(k20m, {"--load", "60-j35"}), dir.path())["load"];
    EXPECT_EQ(rc["kind"], "series R-C");
    EXPECT_NEAR(rc["C_F"].get<double>(), 1 / (2 * std::numbers::pi * 14.2e6 * 35), 1e-18);
    const json m = designJson(with(k20m, {"--load", "ant.s1p"}), dir.path())["load"];
    EXPECT_EQ(m["kind"], "measured");
    EXPECT_EQ(m["file"], "ant.s1p");
    EXPECT_EQ(m["points"], 3);
    EXPECT_EQ(m["low_MHz"], 1.0);
    EXPECT_EQ(m["high_MHz"], 50.0);
}

// Into R2 itself the figures are those without --load.
TEST(LoadCommand, ALoadOfR2GivesTheFiguresOfR2) {
    TempDir dir;
    const std::vector<std::string> lossy = with(k20m, {"--qu-l", "80", "--qu-c", "300"});
    const json plain = designJson(lossy, dir.path());
    const json loaded = designJson(with(lossy, {"--load", "25"}), dir.path());
    for (const char* net : {"lowpass", "highpass"}) {
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_NEAR(loaded[net]["rows"][i]["G_dB"].get<double>(),
                        plain[net]["rows"][i]["G_dB"].get<double>(), 1e-9);
        EXPECT_NEAR(loaded[net]["RL_fx_dB"].get<double>(), plain[net]["RL_fx_dB"].get<double>(),
                    1e-9);
        // Near a match the reflection is small, so the same rounding weighs more in its decibels;
        // hence a wider tolerance than for the gain.
        EXPECT_NEAR(loaded[net]["at_fo"]["RL_dB"].get<double>(),
                    plain[net]["at_fo"]["RL_dB"].get<double>(), 1e-6);
    }
}

// The CSV's first five columns in the order ngspice prints them.
std::vector<SpiceRow> csvRows(const std::string& csv) {
    std::vector<SpiceRow> rows;
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line); // the header
    while (std::getline(in, line)) {
        // With commas turned into spaces, stream extraction can split the fields; columns after
        // the fifth are left unread.
        std::replace(line.begin(), line.end(), ',', ' ');
        std::istringstream fields(line);
        SpiceRow r;
        r.G.resize(2);
        r.RL.resize(2);
        // A line without five leading numbers is dropped here, which the caller notices through
        // its row count.
        if (fields >> r.f >> r.G[0] >> r.RL[0] >> r.G[1] >> r.RL[1]) rows.push_back(r);
    }
    return rows;
}

TEST(LoadCommand, NgspiceRunsTheNetlistWithTheLoadAsItsPartsAndAgrees) {
    // One load with a series inductor, one with a series capacitor and one purely resistive, so
    // the netlist is tried with each form of load.
    for (const char* load : {"25+j10", "60-j35", "40"}) {
        TempDir dir;
        // 71 linear points from 5 to 40 MHz lie 0.5 MHz apart. The netlist and the CSV come from
        // the same run, so their rows can be compared index by index.
        const ProcessResult made =
            runDesign(with(k20m, {"--load", load, "--qu-l", "100", "--sweep", "5:40:71", "--lin",
                                  "--spice", "n.cir", "--csv", "s.csv", "-q"}),
                      dir.path());
        ASSERT_EQ(made.exitStatus, 0) << made.errors;
        const ProcessResult spice = runProcess(VORB_NGSPICE, {"-b", "n.cir"}, dir.path());
        ASSERT_EQ(spice.exitStatus, 0) << spice.errors;
        const std::vector<SpiceRow> s = printedRows(spice.output);
        const std::vector<SpiceRow> c = csvRows(*dir.read("s.csv"));
        ASSERT_EQ(s.size(), 71u) << spice.output;
        ASSERT_EQ(c.size(), 71u);
        for (std::size_t i = 0; i < s.size(); ++i) {
            // ngspice prints hertz while the CSV holds megahertz.
            EXPECT_NEAR(s[i].f, c[i].f * 1e6, 1e-3);
            for (int n = 0; n < 2; ++n) {
                EXPECT_NEAR(s[i].G[n], c[i].G[n], 1e-6) << load << " at " << c[i].f;
                EXPECT_NEAR(s[i].RL[n], c[i].RL[n], 1e-6) << load << " at " << c[i].f;
            }
        }
    }
}

} // namespace
} // namespace vorb::test
