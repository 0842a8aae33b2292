// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// What the report says it computed: where each input came from, fx with a
// new fo, equal terminations said plainly, the stress header, and the runs
// that must be refused rather than half done.
#include "support/TempDir.h"
#include "tools/DesignCommand.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vorb::test {
namespace {

using nlohmann::json;

// Runs the design program in temporary directories and compares the wording of its report, or
// values in its JSON document, with text fixed here. The input line is the report's first, so
// firstLine cuts at the first newline and gives back the whole text when there is none. Refusals
// are a table of argument lists and messages fed to one parameterized body.
std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

TEST(ReportSays, WhereEachInputCameFrom) {
    TempDir dir;
    // fx is not given, so it follows the new fo: 2 x 3.6 = 7.2 MHz.
    EXPECT_EQ(
        firstLine(runDesignHere({"--fo", "3.6", "--r1", "2500", "--q", "12"}, dir.path()).output),
        "Inputs: fo 3.6 MHz (--fo), fx 7.2 MHz (2 fo), R1 2500 ohm (--r1), R2 50 ohm "
        "(default), Q1 12 (--q)");
    // The least Q comes from the resistance ratio: sqrt(200 / 50 - 1) = sqrt(3) = 1.73205.
    EXPECT_EQ(firstLine(runDesignHere({"--r1", "200", "--min-q"}, dir.path()).output),
              "Inputs: fo 100 MHz (default), fx 200 MHz (default), R1 200 ohm (--r1), R2 50 ohm "
              "(default), Q1 1.73205 (--min-q)");
    // The fields are fo, fx, R1, R2 and Q1. --fo 7 replaces 14.2, while fx stays at the file's 7
    // rather than becoming 14.
    dir.write("a.dat", "14.2,7,50,12.5,3\r\n");
    // With a saved file fx stays its own, even under a new fo.
    const std::string path = (dir.path() / "a.dat").string();
    EXPECT_EQ(firstLine(runDesignHere({"--inputs", path, "--fo", "7"}, dir.path()).output),
              "Inputs: fo 7 MHz (--fo), fx 7 MHz (" + path + "), R1 50 ohm (" + path +
                  "), R2 12.5 ohm (" + path + "), Q1 3 (" + path + ")");
    // A vorb1.dat in the working directory is read without --inputs, and its values are credited
    // to the bare file name.
    dir.write("vorb1.dat", "14.2,7,50,12.5,3\r\n");
    const json doc = designJson({"--fx", "21"}, dir.path());
    EXPECT_EQ(doc["inputs_from"], (json{{"fo", "vorb1.dat"},
                                        {"fx", "--fx"},
                                        {"R1", "vorb1.dat"},
                                        {"R2", "vorb1.dat"},
                                        {"Q1", "vorb1.dat"}}));
}

TEST(ReportSays, EqualTerminationsNeedNoNetwork) {
    TempDir dir;
    const ProcessResult r = runDesignHere({"--q", "2"}, dir.path());
    EXPECT_EQ(r.output.find("Least Q"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("R1 = R2: the terminations are already matched and no network is "
                            "needed; the parts shown are those at Q1 2"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(designJson({}, dir.path())["design"]["terminations_matched"], true);
}

TEST(ReportSays, WhatTheStressWasTakenWith) {
    TempDir dir;
    const std::vector<std::string> tank{"--fo", "1.8", "--r1",    "3000",
                                        "--q",  "12",  "--power", "1500"};
    // Puts the shared options ahead of the case's own. If the report has no stress section, find
    // gives npos and substr throws, which fails the test.
    const auto header = [&](std::vector<std::string> more) {
        more.insert(more.begin(), tank.begin(), tank.end());
        const std::string out = runDesignHere(more, dir.path()).output;
        return firstLine(out.substr(out.find("Stress at")));
    };
    EXPECT_EQ(header({"--qu-l", "200"}), "Stress at 1500 W available, fo 1.8 MHz, into R2 50 "
                                         "ohm; designed values, QuL 200 and QuC ideal");
    // A part series switches the stress from designed to built values.
    EXPECT_EQ(header({"--series", "E12"}),
              "Stress at 1500 W available, fo 1.8 MHz, into R2 50 ohm; built values, lossless "
              "parts");
}

class RefusedRun : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedRun, WritesNothingAndSaysWhy) {
    TempDir dir;
    EXPECT_TRUE(refusedSaying(runDesignHere(GetParam().args, dir.path()), GetParam().message));
}

// The first three rows are options that exclude one another. The last two overflow in the
// calculation, and the message names the frequency options that were given: both, or --fx alone.
INSTANTIATE_TEST_SUITE_P(
    Runs, RefusedRun,
    ::testing::Values(
        Refused{{"--json", "-", "--csv", "-"},
                "--csv: standard output already takes --json; write one of them to a file"},
        Refused{{"--spice", "-", "--json", "-"}, "--spice: standard output already takes --json"},
        Refused{{"--min-q", "--q", "5"}, "--min-q: sets Q1 itself: give --q or --min-q"},
        Refused{{"--fo", "1e-30", "--fx", "200"},
                "--fo and --fx: the calculation fails (Overflow) with fo 1e-30 MHz"},
        Refused{{"--fx", "1e-30"}, "--fx: the calculation fails (Overflow)"}));

} // namespace
} // namespace vorb::test
