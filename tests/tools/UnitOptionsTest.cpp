// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// Every number option read with SI prefixes and unit symbols: the run's whole
// document is the one its plain numbers give.
#include "support/TempDir.h"
#include "tools/DesignCommand.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vorb::test {
namespace {

// Runs the command twice for each pair of argument lists, once with prefixes and unit symbols and
// once with plain numbers, and requires equal JSON documents. The table at the end supplies the
// pairs, and the test body puts both lists through the same helper in one directory. A new option
// joins by adding a pair whose lists differ only in how the values are spelt.
struct Written {
    std::vector<std::string> spelt, plain;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter, so a
// failure names the spelt arguments and not raw bytes.
void PrintTo(const Written& w, std::ostream* os) {
    for (const std::string& a : w.spelt)
        *os << a << ' ';
}

class UnitOption : public ::testing::TestWithParam<Written> {};

TEST_P(UnitOption, GivesTheDocumentOfThePlainNumbers) {
    TempDir dir;
    // Both lists get the same sweep unless they bring their own, so the document also holds swept
    // figures to compare. A list with its own --sweep must not get a second one.
    auto run = [&](std::vector<std::string> args) {
        if (std::find(args.begin(), args.end(), "--sweep") == args.end())
            args.insert(args.end(), {"--sweep", "1:30:5"});
        return designJson(args, dir.path());
    };
    // The whole documents are compared, so the spelling of an argument must not show up anywhere
    // in them.
    EXPECT_EQ(run(GetParam().spelt), run(GetParam().plain));
}

// The plain list is in each option's own unit, which is not always the base unit: 0.8A is 800 for
// --plate-ma and 0.002m is 2 for --coil-pitch. "14.2 MHz" is one argument with a space inside.
// Lists that begin with filter or tank try the options of those commands.
INSTANTIATE_TEST_SUITE_P(
    Spellings, UnitOption,
    ::testing::Values(
        Written{{"--fo", "7.1M", "--fx", "14200k"}, {"--fo", "7.1", "--fx", "14.2"}},
        Written{{"--fo", "7.1MHz", "--fx", "14.2 MHz"}, {"--fo", "7.1", "--fx", "14.2"}},
        Written{{"--fo", "3600kHz", "--r1", "2k5", "--q", "12"},
                {"--fo", "3.6", "--r1", "2500", "--q", "12"}},
        Written{{"--r1", "2.5kohm", "--r2", "50ohm", "--q", "8"},
                {"--r1", "2500", "--r2", "50", "--q", "8"}},
        Written{{"--power", "1.5k", "--swr", "2"}, {"--power", "1500", "--swr", "2"}},
        Written{{"--power", "1.5kW"}, {"--power", "1500"}},
        Written{{"--qu-l", "250", "--qu-c", "1k"}, {"--qu-l", "250", "--qu-c", "1000"}},
        Written{{"--series", "E12", "--band", "3%"}, {"--series", "E12", "--band", "3"}},
        Written{{"--tol-l", "5%", "--trials", "1k", "--min-rl", "15dB"},
                {"--tol-l", "5", "--trials", "1000", "--min-rl", "15"}},
        Written{{"--sweep", "1M:30M:5"}, {"--sweep", "1:30:5"}},
        Written{{"--sweep", "1000kHz:30MHz:5"}, {"--sweep", "1:30:5"}},
        Written{{"--touchstone", "t", "--ref", "75ohm"}, {"--touchstone", "t", "--ref", "75"}},
        Written{{"filter", "--type", "elliptic", "--order", "5", "--fc", "8.5M", "--ripple",
                 "0.1dB", "--stop-db", "50dB", "--r", "50ohm", "--fo", "7000kHz"},
                {"filter", "--type", "elliptic", "--order", "5", "--fc", "8.5", "--ripple", "0.1",
                 "--stop-db", "50", "--r", "50", "--fo", "7"}},
        Written{{"filter", "--type", "chebyshev", "--order", "5", "--fc", "8.5MHz", "--coil-d",
                 "25mm", "--coil-pitch", "0.002m"},
                {"filter", "--type", "chebyshev", "--order", "5", "--fc", "8.5", "--coil-d", "25",
                 "--coil-pitch", "2"}},
        Written{{"tank", "--plate-v", "3kV", "--plate-ma", "0.8A", "--class", "AB", "--bands",
                 "40m", "--cout", "10pF", "--power", "1.2kW", "--conduction", "220deg"},
                {"tank", "--plate-v", "3000", "--plate-ma", "800", "--class", "AB", "--bands",
                 "40m", "--cout", "10", "--power", "1200", "--conduction", "220"}}));

} // namespace
} // namespace vorb::test
