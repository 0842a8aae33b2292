// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// Every number vorb-design writes is finite and right, or the input is
// refused: sweeps far from fo, ideal parts' dissipation, and command lines
// drawn at random from the extremes of every option, checked by the rules of
// tests/tools/DesignOracle.h.
#include "support/TempDir.h"
#include "tools/DesignCommand.h"
#include "tools/DesignOracle.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace vorb::test {
namespace {

TEST(FiniteOutput, TheOracleSeesWhatIsNotFinite) {
    EXPECT_EQ(nonFiniteWord("f_MHz,G\n1,-0.5\n2,1e-300\n! QuL ideal"), std::nullopt);
    EXPECT_EQ(nonFiniteWord("1,-inf,3"), "-inf");
    EXPECT_EQ(nonFiniteWord("Loss: -nan dB"), "-nan");
    EXPECT_EQ(nonFiniteWord("x 1e999 y"), "1e999");
    EXPECT_EQ(nullIn(nlohmann::json::parse(R"({"losses":{"QuL":null},"a":[1,null]})"), ""), "/a/1");
}

// Ideal parts dissipate nothing at every frequency of sweeps reaching far
// below and above fo, and nothing written there is infinite or NaN.
TEST(FiniteOutput, SweepsFarFromFo) {
    TempDir dir;
    for (const char* sweep : {"0.01:1000", "0.001:100", "1e-6:1e6:61"}) {
        SCOPED_TRACE(sweep);
        EXPECT_EQ(designFault(withEveryFile({"--sweep", sweep}, dir.path()), dir.path()),
                  std::nullopt);
        std::istringstream csv(*fileText(dir / "out.csv"));
        std::string line;
        std::getline(csv, line);
        ASSERT_NE(line.find(",lowpass_dissipated_dB,highpass_dissipated_dB,"), std::string::npos);
        int rows = 0;
        while (std::getline(csv, line)) {
            std::vector<std::string> fields;
            std::istringstream row(line);
            for (std::string f; std::getline(row, f, ',');)
                fields.push_back(f);
            ASSERT_EQ(fields.size(), 9u) << line;
            EXPECT_EQ(fields[5], "0") << line;
            EXPECT_EQ(fields[6], "0") << line;
            ++rows;
        }
        EXPECT_GE(rows, 61);
    }
}

// Command lines drawn from the extremes of every numeric option, with every
// file: each run keeps the rules.
TEST(FiniteOutput, CommandLinesFromTheExtremes) {
    // Most values ordinary, so that runs get past the refusals; some extreme.
    const std::vector<std::string> values = {
        "1e-38", "1e-12", "0.001", "1e9", "1e15", "1e30", "3e38", "-1",  "0",  "0.01",
        "0.1",   "0.5",   "1",     "2",   "3",    "5",    "7",    "10",  "14", "20",
        "30",    "50",    "75",    "100", "200",  "600",  "1e3",  "1e4", "1e6"};
    const std::vector<std::string> options = {"--fo",   "--fx",    "--r1",    "--r2",   "--q",
                                              "--qu-l", "--qu-c",  "--ref",   "--band", "--power",
                                              "--swr",  "--tol-l", "--tol-c", "--load", "--min-rl"};
    std::mt19937 random(30);
    const auto pick = [&](const std::vector<std::string>& from) {
        return from[random() % from.size()];
    };
    TempDir dir;
    dir.write("in.dat", "100,200,50,50,1\r\n");
    int succeeded = 0;
    for (int run = 0; run < 300; ++run) {
        std::vector<std::string> args = {"--inputs", (dir / "in.dat").string()};
        for (int k = 1 + static_cast<int>(random() % 4); k > 0; --k) {
            args.push_back(pick(options));
            args.push_back(pick(values));
        }
        if (random() % 2) {
            std::string start = pick(values), stop = pick(values);
            if (std::stod(stop) < std::stod(start)) std::swap(start, stop);
            args.insert(args.end(), {"--sweep", start + ":" + stop + ":7"});
        }
        if (random() % 3 == 0) args.insert(args.end(), {"--series", "E12"});
        if (random() % 3 == 0) args.push_back("--min-q");
        if (random() % 4 == 0) args.insert(args.end(), {"--q-law", "constant"});
        if (std::find(args.begin(), args.end(), "--tol-l") != args.end() ||
            std::find(args.begin(), args.end(), "--tol-c") != args.end())
            args.insert(args.end(), {"--trials", "20"});
        std::string shown;
        for (const std::string& a : args)
            shown += a + " ";
        int status = -1;
        EXPECT_EQ(designFault(withEveryFile(args, dir.path()), dir.path(), &status), std::nullopt)
            << shown;
        succeeded += status == 0;
    }
    EXPECT_GE(succeeded, 60) << "too few runs got past the refusals to test the files";
}

} // namespace
} // namespace vorb::test
