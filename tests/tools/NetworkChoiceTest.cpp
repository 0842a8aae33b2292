// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// vorb-design --network: one network alone in the report, the document and
// every file, and the names it refuses.
#include "support/TempDir.h"
#include "tools/DesignCommand.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vorb::test {
namespace {

// Runs the design program once for each of the two networks and checks that the chosen one
// appears, and the other does not, in every kind of output. The outputs name a network in two
// ways: the JSON keys, CSV columns, file names and netlist use the plain name, while the report
// uses a title, so both pairs are derived from the loop's choice. A second test passes names that
// must be refused before a file is written.
TEST(NetworkChoice, OneNetworkAloneInTheReportTheDocumentAndEveryFile) {
    for (const std::string chosen : {"lowpass", "highpass"}) {
        SCOPED_TRACE(chosen);
        const std::string other = chosen == "lowpass" ? "highpass" : "lowpass";
        TempDir dir;
        ProcessResult r =
            runDesignHere({"--network", chosen, "--power", "10", "--csv", "s.csv", "--touchstone",
                           "t", "--spice", "n.cir", "--json", "d.json"},
                          dir.path());
        ASSERT_EQ(r.exitStatus, 0) << r.errors;
        const auto doc = nlohmann::json::parse(*dir.read("d.json"));
        EXPECT_TRUE(doc.contains(chosen));
        EXPECT_FALSE(doc.contains(other));
        const std::string csv = *dir.read("s.csv");
        const std::string header = csv.substr(0, csv.find('\n'));
        // The chosen network's columns must come directly after the frequency, with no gap where
        // the other's would have been.
        EXPECT_EQ(header.rfind("f_MHz," + chosen + "_G_dB," + chosen + "_RL_dB", 0), 0u) << header;
        EXPECT_EQ(header.find(other), std::string::npos) << header;
        // read() gives an optional, so these two checks ask only whether each file exists.
        EXPECT_TRUE(dir.read("t-" + chosen + ".s2p"));
        EXPECT_FALSE(dir.read("t-" + other + ".s2p"));
        const std::string netlist = *dir.read("n.cir");
        EXPECT_NE(netlist.find(chosen), std::string::npos);
        // Searches the whole netlist, so even a comment or a node name that mentions the other
        // network fails.
        EXPECT_EQ(netlist.find(other), std::string::npos);
        const std::string title = chosen == "lowpass" ? "Lowpass pi" : "Highpass T";
        const std::string otherTitle = chosen == "lowpass" ? "Highpass T" : "Lowpass pi";
        EXPECT_NE(r.output.find(title), std::string::npos);
        EXPECT_EQ(r.output.find(otherTitle), std::string::npos);
    }
}

// The names are an unknown network, a known one in the wrong case, and a part of a known one:
// matching is exact, with no case folding and no prefix match. The full line is compared,
// including its newline.
TEST(NetworkChoice, ANameOfNoNetworkIsRefusedInOneLine) {
    TempDir dir;
    for (const char* name : {"bandpass", "Lowpass", "lowpass.C1"}) {
        ProcessResult r = runDesignHere({"--network", name, "--csv", "s.csv"}, dir.path());
        EXPECT_EQ(r.exitStatus, 2) << name;
        EXPECT_EQ(r.errors, std::string("vorb-design: --network: '") + name +
                                "' is not a network of this run (lowpass or highpass)\n");
        EXPECT_FALSE(dir.read("s.csv"));
    }
}

} // namespace
} // namespace vorb::test
