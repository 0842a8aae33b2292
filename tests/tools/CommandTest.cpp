// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "calc/SectionCalculation.h"
#include "rf/Ladder.h"
#include "rf/Sweep.h"
#include "support/TempDir.h"
#include "tools/DesignCommand.h"

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vorb::test {
namespace {

using nlohmann::json;

// Runs vorb-design in temporary directories and checks its exit status, its streams and the files
// it writes. Refused input is driven by tables: a Refusal holds the arguments and the start of the
// expected message, and one parameterised test runs them all. The numeric tests work out the same
// design here with calculateSection and the rf functions, then compare the figures in the JSON,
// CSV and Touchstone output with it. The other tests cover the wording of the report and the help,
// and what becomes of existing files, links, pipes and directories that refuse a write.
struct Refusal {
    std::vector<std::string> args;
    std::string message;        // what standard error says after "vorb-design: "
    std::string savedFile = {}; // vorb1.dat in the run's directory, if not empty
};

// GoogleTest finds this overload through the namespace of Refusal and uses it to describe a
// failing case, so the two have to stay in the same namespace.
void PrintTo(const Refusal& r, std::ostream* os) {
    for (const std::string& a : r.args)
        *os << a << ' ';
}

// Ties the suite's name to its parameter type. The three instantiations below feed their tables to
// the one TEST_P.
class RefusedInput : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedInput, ExitsWithStatus2AndOneLineNamingTheOptionAndWhy) {
    TempDir dir;
    // An empty savedFile means that no vorb1.dat is written, not that an empty one is.
    if (!GetParam().savedFile.empty()) dir.write("vorb1.dat", GetParam().savedFile);
    // Written for each case, though only the one with --inputs three.dat names it. It holds three
    // values where five are needed, hence the message about value 4.
    dir.write("three.dat", "100,200,50\r\n");
    const ProcessResult r = runDesignHere(GetParam().args, dir.path());
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_EQ(r.output, "");
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. A table entry may therefore stop early, as "--q: Q1 0 is below" does.
    EXPECT_EQ(r.errors.rfind("vorb-design: " + GetParam().message, 0), 0u) << r.errors;
    // One line feed in all: no usage text may follow the message, and a line break inside an
    // argument must not be echoed as it is.
    EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
}

// With R1 200 and R2 50 ohm the least Q is sqrt(200 / 50 - 1) = sqrt(3) = 1.73205, so a Q1 of 1 is
// refused. Where a case gives only one of R1 and R2, the other has its default of 50 ohm. The last
// three cases pass no arguments and put the bad value in vorb1.dat, so their messages name that
// file and not an option.
INSTANTIATE_TEST_SUITE_P(
    DesignCommand, RefusedInput,
    ::testing::Values(
        Refusal{{"--fo", "0"}, "--fo: must be above 0 MHz"},
        Refusal{{"--fo", "-3"}, "--fo: must be above 0 MHz"},
        Refusal{{"--fx", "0"}, "--fx: must be above 0 MHz"},
        Refusal{{"--r2", "0"}, "--r2: must be above 0 ohm"},
        Refusal{{"--r1", "10"}, "--r1: R1 10 ohm must not be below R2 50 ohm"},
        Refusal{{"--r2", "75"}, "--r2: R1 50 ohm must not be below R2 75 ohm"},
        Refusal{{"--r1", "200", "--q", "1"}, "--q: Q1 1 is below 1.73205, the least Q"},
        Refusal{{"--q", "0"}, "--q: Q1 0 is below"},
        Refusal{{"--fo", "abc"}, "--fo: 'abc' is not a number"},
        Refusal{{"--fo", "10Mhz"}, "--fo: '10Mhz' is not a number of MHz"},
        Refusal{{"--fo", "10pF"}, "--fo: '10pF' is not a number of MHz"},
        Refusal{{"--r1", "2k5k"}, "--r1: '2k5k' is not a number of ohm"},
        Refusal{{"--power", "1.5kV"}, "--power: '1.5kV' is not a number of W"},
        Refusal{{"--fo", "1e40"}, "--fo: '1e40' is beyond the single-precision range"},
        Refusal{{"--fo", "nan"}, "--fo: 'nan' is out of range"},
        Refusal{{"--sweep", "10:5"}, "--sweep: START 10 MHz must be below STOP 5 MHz"},
        Refusal{{"--sweep", "5:5"}, "--sweep: START 5 MHz must be below STOP 5 MHz"},
        Refusal{{"--sweep", "0:5", "--lin"}, "--sweep: START 0 MHz must be above 0"},
        Refusal{{"--sweep", "1:2:1"}, "--sweep: POINTS 1 must be from 2"},
        Refusal{{"--sweep", "1:2:1.5"}, "--sweep: '1.5' is not a whole number"},
        Refusal{{"--sweep", "1:x"}, "--sweep: 'x' is not a number"},
        Refusal{{"--sweep", "12"}, "--sweep: '12' is not START:STOP or START:STOP:POINTS"},
        Refusal{{"--qu-l", "0"}, "--qu-l: an unloaded Q must be 0.01 or more"},
        Refusal{{"--qu-l", "1e-300"}, "--qu-l: an unloaded Q must be 0.01 or more"},
        Refusal{{"--qu-c", "lots"}, "--qu-c: 'lots' is not a number"},
        Refusal{{"--q-law", "linear"}, "--q-law: 'linear' is neither fixed nor constant"},
        Refusal{{"--ref", "-50"}, "--ref: the reference must be from 0.001 to 1e9 ohm"},
        Refusal{{"--ref", "1e155"}, "--ref: the reference must be from 0.001 to 1e9 ohm"},
        Refusal{{"--touchstone", "-"}, "--touchstone: needs a file prefix"},
        Refusal{{"--frobnicate"}, "The following argument was not expected: --frobnicate"},
        Refusal{{"--fo"}, "--fo: 1 required"},
        Refusal{{"--inputs", "missing.dat"}, "--inputs: missing.dat: cannot open"},
        Refusal{{"--inputs", "three.dat"}, "--inputs: three.dat: ends before value 4 of 5"},
        Refusal{{}, "vorb1.dat: ends before value 4 of 5", "100,200,50\r\n"},
        Refusal{{}, "fo in vorb1.dat: must be above 0 MHz", "0,200,50,50,1\r\n"},
        Refusal{{},
                "R1 in vorb1.dat: R1 50 ohm must not be below R2 100 ohm",
                "100,200,50,100,1\r\n"}));

// Standard values, tolerances and stress.
INSTANTIATE_TEST_SUITE_P(
    RealParts, RefusedInput,
    ::testing::Values(
        Refusal{{"--series", "E7"}, "--series: 'E7' is no series"},
        Refusal{{"--series-l", "R10"}, "--series-l: 'R10' is no series"},
        Refusal{{"--series", "E12", "--series-c", "E25"}, "--series-c: 'E25' is no series"},
        // Q1 this high rounds the highpass's parts below 0 in the window's
        // arithmetic; snapping them once never ended.
        Refusal{
            {"--q", "1e6", "--series", "E12"},
            "--series: the highpass's C1 is -2.31601e-12 F, for which no standard value exists"},
        Refusal{{"--series", "E12", "--band", "-1"}, "--band: a band must not be below 0 %"},
        Refusal{{"--band", "100"}, "--band: a band must be below 100 %"},
        Refusal{{"--tol-l", "-1"}, "--tol-l: a tolerance must not be below 0 %"},
        Refusal{{"--tol-c", "five"}, "--tol-c: 'five' is not a number"},
        Refusal{{"--tol-c", "100"}, "--tol-c: a tolerance must be below 100 %"},
        Refusal{{"--tol-l", "5", "--trials", "0"}, "--trials: must be from 1 to 10000000"},
        Refusal{{"--tol-l", "5", "--trials", "2.5"}, "--trials: '2.5' is not a whole number"},
        Refusal{{"--tol-l", "5", "--spread", "triangle"},
                "--spread: 'triangle' is neither uniform nor gaussian"},
        Refusal{{"--tol-l", "5", "--seed", "-1"}, "--seed: '-1' is not a whole number"},
        Refusal{{"--tol-l", "5", "--min-rl", "x"}, "--min-rl: 'x' is not a number"},
        Refusal{{"--trials", "100"}, "--trials: needs --tol-l or --tol-c"},
        Refusal{{"--seed", "3"}, "--seed: needs --tol-l or --tol-c"},
        Refusal{{"--power", "0"}, "--power: must be above 0 W"},
        Refusal{{"--power", "-100"}, "--power: must be above 0 W"},
        Refusal{{"--power", "100", "--swr", "0.5"}, "--swr: an SWR is 1 or more"},
        Refusal{{"--power", "100", "--swr", "inf"}, "--swr: 'inf' is out of range"},
        Refusal{{"--swr", "2"}, "--swr: needs --power"}));

// An empty value is refused, not taken as the option left out; and what an
// argument holds is echoed without its control characters.
INSTANTIATE_TEST_SUITE_P(
    EmptyAndEscaped, RefusedInput,
    ::testing::Values(
        Refusal{{"--inputs", ""}, "--inputs: the value is empty; give one or leave the option out"},
        Refusal{{"--trials", "", "--tol-l", "5"},
                "--trials: the value is empty; give one or leave the option out"},
        Refusal{{"--series", ""}, "--series: the value is empty; give one or leave the option out"},
        Refusal{{"--csv", ""}, "--csv: the value is empty; give one or leave the option out"},
        Refusal{{"--fo", "\x1b[2J7\r\n"}, "--fo: '\\x1b[2J7  ' is not a number"},
        Refusal{{"--fo", "7\x07"}, "--fo: '7\\x07' is not a number"}));

// The steps build on each other. vorb1.dat is still there when other.dat is named with --inputs,
// so that step also shows that the named file takes the place of vorb1.dat.
TEST(DesignCommand, InputsComeFromOptionsOverTheFileOverTheDefaults) {
    TempDir dir;
    // Lists the inputs in the order of the saved file, so an expectation reads like the file's own
    // line.
    const auto inputsOf = [&](const std::vector<std::string>& args) {
        const json in = designJson(args, dir.path())["inputs"];
        return std::vector<double>{in["fo_MHz"], in["fx_MHz"], in["R1_ohm"], in["R2_ohm"],
                                   in["Q1"]};
    };
    EXPECT_EQ(inputsOf({}), (std::vector<double>{100, 200, 50, 50, 1}));
    dir.write("vorb1.dat", "14.2,7,50,12.5,3\r\n");
    EXPECT_EQ(inputsOf({}), (std::vector<double>{14.2, 7, 50, 12.5, 3}));
    // Only the first and last values come from the options; 7, 50 and 12.5 are still those of the
    // file.
    EXPECT_EQ(inputsOf({"--fo", "21.1", "--q", "2.5"}),
              (std::vector<double>{21.1, 7, 50, 12.5, 2.5}));
    dir.write("other.dat", "3.5 10 1000 50 5\r\n");
    EXPECT_EQ(inputsOf({"--inputs", "other.dat", "--r2", "75"}),
              (std::vector<double>{3.5, 10, 1000, 75, 5}));
    // min-Q mode designs with the least Q whatever Q1 the saved file gives
    const json minQ =
        designJson({"--inputs", "other.dat", "--r1", "200", "--r2", "50", "--min-q"}, dir.path());
    // The least Q for 200 and 50 ohm is sqrt(200 / 50 - 1), about 1.732, and the 5 from other.dat
    // must not show. The tolerance leaves room for single precision.
    EXPECT_NEAR(minQ["inputs"]["Q1"].get<double>(), std::sqrt(3.0), 1e-6);
    EXPECT_EQ(minQ["design"]["min_q_mode"], true);
}

TEST(DesignCommand, NeverChangesTheSavedInputs) {
    TempDir dir;
    dir.write("vorb1.dat", "14.2,7,50,12.5,3\r\n");
    // A run that failed early would leave the file alone as well, so the comparison below means
    // something only after a run that succeeded.
    ASSERT_EQ(runDesignHere({"--fo", "30", "--json", "out.json"}, dir.path()).exitStatus, 0);
    EXPECT_EQ(dir.read("vorb1.dat"), "14.2,7,50,12.5,3\r\n");
}

// The designs the rows are compared on, as the window would take them.
const Inputs kDesigns[] = {
    {100, 200, 50, 50, 1},       {14.2f, 7, 50, 12.5f, 3}, {3.5f, 10, 1000, 50, 5},
    {450, 150, 75, 50, 0.8f},    {1, 0.5f, 50, 50, 10},    {28, 84, 600, 600, 0.3f},
    {7.1f, 21.3f, 2000, 50, 12},
};

// Writes a design as arguments that read back as the same floats. Nine significant digits are
// enough for that with any single-precision value: 14.2f becomes 14.1999998. With the stream's
// usual six digits a value could come back as its neighbour, and the tool would then work on a
// slightly different design from the one calculated in the test.
std::vector<std::string> inputArgs(const Inputs& in) {
    const auto text = [](float v) {
        std::ostringstream s;
        s.precision(9);
        s << v;
        return s.str();
    };
    return {"--fo",      text(in.fo), "--fx",      text(in.fx), "--r1",
            text(in.R1), "--r2",      text(in.R2), "--q",       text(in.Q1)};
}

// Compares the layout and the part values of the JSON with ladders built here from the same
// inputs. No standard series is asked for, so each part's built value has to equal its ideal one.
TEST(DesignCommand, JsonHoldsTheAgreedKeysAndTheProgramsParts) {
    TempDir dir;
    for (const Inputs& in : kDesigns) {
        const SectionState s = calculateSection(in);
        const json doc = designJson(inputArgs(in), dir.path());
        // each input as the decimal that reads back as the program's float
        EXPECT_EQ(static_cast<float>(doc["inputs"]["fo_MHz"].get<double>()), in.fo);
        EXPECT_EQ(static_cast<float>(doc["inputs"]["Q1"].get<double>()), in.Q1);
        // Topology and places are spelled out by hand, while the part values come from the ladder.
        // A pi has its shunt parts at the ends and a T has its series parts there.
        const struct {
            const char* name;
            const char* topology;
            rf::Ladder ladder;
            const char* places[3];
        } networks[] = {
            {"lowpass", "pi", rf::designedLadder(rf::lowpassPi(), s), {"shunt", "series", "shunt"}},
            {"highpass",
             "t",
             rf::designedLadder(rf::highpassT(), s),
             {"series", "shunt", "series"}},
        };
        for (const auto& [name, topology, ladder, places] : networks) {
            SCOPED_TRACE(name);
            const json& n = doc[name];
            EXPECT_EQ(n["topology"], topology);
            // The parts are looked up by name below, so this counts the names. The size is
            // asserted before any lookup, because nlohmann's operator[] on a const object requires
            // the key to exist.
            ASSERT_EQ(n["parts"].size(), 3u);
            for (std::size_t i = 0; i < ladder.parts.size(); ++i) {
                const json& part = n["parts"][rf::partName(ladder, i)];
                // Compared without a tolerance: the number in the JSON must have enough digits to
                // read back as the same double.
                EXPECT_EQ(part["ideal"].get<double>(), ladder.parts[i].value);
                EXPECT_EQ(part["built"], part["ideal"]);
                EXPECT_EQ(part["unit"],
                          ladder.parts[i].kind == rf::PartKind::capacitor ? "F" : "H");
                EXPECT_EQ(part["place"], places[i]);
                // The arm is the part's position along the ladder, counted from 0.
                EXPECT_EQ(part["arm"], i);
            }
            // Asserted, not merely expected, since the loop below indexes the rows and reading
            // past the end of a const JSON array is undefined.
            ASSERT_EQ(n["rows"].size(), 6u);
            for (int row = 0; row < kResponseRows; ++row)
                EXPECT_NEAR(n["rows"][row]["f_MHz"].get<double>(), s.response.freq[row],
                            1e-6 * s.response.freq[row]);
            EXPECT_TRUE(n["RL_fx_dB"].is_number());
        }
        // Without --sweep the key is left out altogether; it is not there as null.
        EXPECT_FALSE(doc.contains("sweep"));
    }
}

// Checks the figures of the rows, where the test above checks their frequencies. Both networks are
// compared for each design, at every row of the table that calculateSection fills.
TEST(DesignCommand, RowsEqualTheProgramsResponseTable) {
    TempDir dir;
    for (const Inputs& in : kDesigns) {
        const SectionState s = calculateSection(in);
        const json doc = designJson(inputArgs(in), dir.path());
        const std::pair<const char*, const NetworkResponse*> networks[] = {
            {"lowpass", &s.response.lowpass}, {"highpass", &s.response.highpass}};
        for (const auto& [name, table] : networks) {
            SCOPED_TRACE(std::string(name) + " at fo " + std::to_string(in.fo));
            for (int row = 0; row < kResponseRows; ++row)
                EXPECT_NEAR(doc[name]["rows"][row]["G_dB"].get<double>(), table->G[row], 1e-3)
                    << "row " << row;
            // At 60 dB the reflected wave is a thousandth of the incident one, and a difference of
            // 1e-7 in it already moves the return loss by about 0.0009 dB, nearly the whole
            // tolerance. Better matches than that are therefore not compared.
            if (table->RL < 60) {
                EXPECT_NEAR(doc[name]["RL_fx_dB"].get<double>(), table->RL, 1e-3);
            }
        }
    }
}

TEST(DesignCommand, SweepInJsonWhenAskedFor) {
    TempDir dir;
    const json doc = designJson({"--sweep", "1:1000:31", "--qu-l", "80"}, dir.path());
    const json& sweep = doc["sweep"];
    ASSERT_EQ(sweep["f_MHz"].size(), 31u);
    // The ends are compared exactly: they have to be START and STOP themselves, not values that
    // come close after rounding.
    EXPECT_EQ(sweep["f_MHz"][0], 1.0);
    EXPECT_EQ(sweep["f_MHz"][30], 1000.0);
    // Without --lin the points are evenly spaced on a logarithmic scale. Point 15 of 0 to 30 is
    // halfway, at 1000^(15/30), about 31.62 MHz; a linear sweep would have 500.5 MHz there.
    EXPECT_NEAR(sweep["f_MHz"][15].get<double>(), std::sqrt(1000.0), 1e-9);
    for (const char* name : {"lowpass", "highpass"})
        for (const char* key : {"G_dB", "RL_dB", "dissipated_dB", "group_delay_ns"})
            EXPECT_EQ(sweep[name][key].size(), 31u) << name << " " << key;
    EXPECT_EQ(doc["losses"]["QuL"], 80.0);
    // --qu-c was not given: its key is still there, but holds null.
    EXPECT_TRUE(doc["losses"]["QuC"].is_null());
}

// Splits CSV text into rows of numbers and hands the first line back through header. Fields are
// cut at commas with no regard for quotes, and std::stod throws for a field that does not start
// with a number, which fails the test.
std::vector<std::vector<double>> csvRows(const std::string& text, std::string& header) {
    std::istringstream in(text);
    std::getline(in, header);
    std::vector<std::vector<double>> rows;
    for (std::string line; std::getline(in, line);) {
        std::vector<double> row;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, ',');)
            row.push_back(std::stod(field));
        rows.push_back(row);
    }
    return rows;
}

TEST(DesignCommand, CsvHoldsTheEnginesFigures) {
    TempDir dir;
    // R1 is not given, so its default of 50 ohm applies; the inputs and the terminations used for
    // the expected figures below have the same 50.
    const std::vector<std::string> args{"--fo", "14.2", "--fx",   "7",   "--r2",   "12.5",
                                        "--q",  "3",    "--qu-l", "120", "--qu-c", "600"};
    // Runs the same range with logarithmic and then with linear spacing. The flag goes both to the
    // command and to sweepFrequencies, so the two lists of frequencies stay in step.
    for (bool linear : {false, true}) {
        std::vector<std::string> a = args;
        a.insert(a.end(), {"--csv", "-", "--sweep", "2:60:57"});
        if (linear) a.push_back("--lin");
        const ProcessResult r = runDesignHere(a, dir.path());
        ASSERT_EQ(r.exitStatus, 0) << r.errors;
        std::string header;
        const auto rows = csvRows(r.output, header);
        EXPECT_EQ(header.rfind("f_MHz,lowpass_G_dB,lowpass_RL_dB,highpass_G_dB,highpass_RL_dB,", 0),
                  0u);
        ASSERT_EQ(rows.size(), 57u);
        const SectionState s = calculateSection({14.2f, 7, 50, 12.5f, 3});
        // fo as given: the fixed law sets each resistance at 14.2 MHz
        const rf::Losses losses{120, 600, rf::QLaw::fixed, 14.2e6};
        const std::vector<double> f = rf::sweepFrequencies(2e6, 60e6, 57, linear);
        for (std::size_t i = 0; i < f.size(); ++i) {
            const rf::PointAnalysis lp = rf::analysePoint(rf::designedLadder(rf::lowpassPi(), s),
                                                          f[i], {50, 12.5}, losses, {});
            const rf::PointAnalysis hp = rf::analysePoint(rf::designedLadder(rf::highpassT(), s),
                                                          f[i], {50, 12.5}, losses, {});
            // Nine columns: the frequency, gain and return loss of each network, the dissipation
            // of each, and two more whose values are not compared here. Asserted because the lines
            // below index into the row.
            ASSERT_EQ(rows[i].size(), 9u);
            // The engine counts in Hz and the column in MHz. The comparison is exact, so the
            // printed frequency has to read back as the same double.
            EXPECT_EQ(rows[i][0], f[i] / 1e6);
            // Each point's figures come from one walk of the ladder, the same
            // algebra as the point analysis in another order.
            const auto near = [](double x, double y) {
                // The tolerance is relative to the larger of the two: figures near 20 dB may
                // differ by 2e-9. With <= two zeros pass as equal, which < would refuse.
                return std::fabs(x - y) <= 1e-10 * std::max(std::fabs(x), std::fabs(y));
            };
            // EXPECT_PRED2 prints both figures when the check fails, where a plain EXPECT_TRUE
            // would show only that it was false.
            EXPECT_PRED2(near, rows[i][1], lp.G_dB);
            EXPECT_PRED2(near, rows[i][2], lp.RL_dB);
            EXPECT_PRED2(near, rows[i][3], hp.G_dB);
            EXPECT_PRED2(near, rows[i][4], hp.RL_dB);
            EXPECT_PRED2(near, rows[i][5], lp.dissipated_dB);
            EXPECT_PRED2(near, rows[i][6], hp.dissipated_dB);
        }
    }
}

// Splits text at its line feeds and drops them. An empty line is kept as an empty string, and a
// last line without a line feed still counts.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// One run writes four files, two networks in two versions of the format. Each is read back and
// compared with S-parameters worked out here from the same ladder.
TEST(DesignCommand, TouchstoneFilesOfBothVersions) {
    TempDir dir;
    const ProcessResult r =
        runDesignHere({"--r2", "25", "--q", "2", "--sweep", "10:1000:21", "--touchstone", "t",
                       "--touchstone2", "t2", "--ref", "75", "-q"},
                      dir.path());
    ASSERT_EQ(r.exitStatus, 0) << r.errors;
    // Nothing may appear on standard output: -q silences the report and both outputs go to files.
    EXPECT_EQ(r.output, "");
    const SectionState s = calculateSection({100, 200, 50, 25, 2});
    const std::pair<const char*, rf::Ladder> networks[] = {
        {"lowpass", rf::designedLadder(rf::lowpassPi(), s)},
        {"highpass", rf::designedLadder(rf::highpassT(), s)}};
    const std::vector<double> f = rf::sweepFrequencies(10e6, 1000e6, 21, false);
    for (const auto& [name, ladder] : networks) {
        SCOPED_TRACE(name);
        for (int version : {1, 2}) {
            // The network's name follows the prefix after a hyphen, and the version sets the
            // extension: t-lowpass.s2p, but t2-lowpass.ts.
            const auto file = version == 1 ? std::string("t-") + name + ".s2p"
                                           : std::string("t2-") + name + ".ts";
            ASSERT_TRUE(dir.exists(file)) << file;
            std::vector<std::string> data;
            std::vector<std::string> keywords;
            for (const std::string& line : lines(*dir.read(file))) {
                // Blank lines and comments, which begin with '!', are skipped. What remains is
                // either a keyword or option line, kept in file order, or a line of figures.
                if (line.empty() || line[0] == '!') continue;
                if (line[0] == '[' || line[0] == '#')
                    keywords.push_back(line);
                else
                    data.push_back(line);
            }
            // The whole list is compared, so a keyword that is missing, extra or out of place
            // fails. The version 1 file has a single reference for both ports, the 75 ohm from
            // --ref. The version 2 file gives each port its own, here R1 = 50 and R2 = 25 ohm, and
            // --ref does not change it.
            const std::vector<std::string> expected =
                version == 1 ? std::vector<std::string>{"# MHZ S RI R 75"}
                             : std::vector<std::string>{"[Version] 2.0",
                                                        "# MHz S RI R 50",
                                                        "[Number of Ports] 2",
                                                        "[Two-Port Data Order] 21_12",
                                                        "[Number of Frequencies] 21",
                                                        "[Reference] 50 25",
                                                        "[Network Data]",
                                                        "[End]"};
            EXPECT_EQ(keywords, expected);
            ASSERT_EQ(data.size(), f.size());
            // The figures have to be referred to the resistances that the file itself states, or a
            // reader would take them for another network.
            const double Z01 = version == 1 ? 75 : 50, Z02 = version == 1 ? 75 : 25;
            for (std::size_t i = 0; i < f.size(); ++i) {
                const rf::SParameters sp =
                    rf::sParameters(rf::ladderAbcd(ladder, f[i], rf::Losses{}), Z01, Z02);
                std::istringstream in(data[i]);
                double v[9];
                for (double& x : v)
                    in >> x;
                EXPECT_EQ(v[0], f[i] / 1e6);
                // A line holds the frequency and four pairs of real and imaginary part. S21 comes
                // before S12, the order that 21_12 declares in the version 2 file.
                const rf::Complex got[] = {{v[1], v[2]}, {v[3], v[4]}, {v[5], v[6]}, {v[7], v[8]}};
                const rf::Complex want[] = {sp.S11, sp.S21, sp.S12, sp.S22};
                for (int k = 0; k < 4; ++k)
                    EXPECT_EQ(got[k], want[k]) << "point " << i;
            }
        }
    }
}

TEST(DesignCommand, ReportShowsThePartsInEngineeringForm) {
    TempDir dir;
    const ProcessResult small = runDesignHere({}, dir.path());
    ASSERT_EQ(small.exitStatus, 0);
    // With equal resistances and a Q1 of 1, each part has a reactance of 50 ohm at fo: C1 = 1 / (2
    // pi * 100 MHz * 50 ohm) = 31.83 pF, and Ls = 50 ohm / (2 pi * 100 MHz) = 79.58 nH.
    EXPECT_NE(small.output.find("C1     31.83 pF  shunt"), std::string::npos) << small.output;
    EXPECT_NE(small.output.find("Ls     79.58 nH  series"), std::string::npos);
    EXPECT_NE(small.output.find("RL at fx 200 MHz"), std::string::npos);
    // The loss lines belong to runs that give an unloaded Q. This run gives none; the one below
    // gives --qu-l and must show them.
    EXPECT_EQ(small.output.find("Loss at fo"), std::string::npos);
    // 1 MHz at 50 ohm: 3183 pF and 7958 nH
    const ProcessResult large = runDesignHere({"--fo", "1", "--qu-l", "100"}, dir.path());
    // A hundredth of the frequency makes the parts a hundred times larger. At 1000 and above the
    // next prefix takes over, so 3183 pF reads 3.183 nF.
    EXPECT_NE(large.output.find("C1     3.183 nF  shunt"), std::string::npos) << large.output;
    EXPECT_NE(large.output.find("Ls     7.958 uH  series"), std::string::npos);
    EXPECT_NE(large.output.find("Loss at fo, lowpass:"), std::string::npos);
}

// Parts below 1 pF and 1 nH: every standard value reads as itself, and two
// neighbouring ones read apart.
TEST(DesignCommand, SubPicofaradPartsKeepTheirDigits) {
    // 10 GHz is a hundred times the default fo, so the parts shrink a hundredfold: 31.83 pF to
    // 0.3183 pF and 79.58 nH to 0.7958 nH. With --series the report shows the standard value
    // beside the ideal one, here 0.33 and 0.82.
    TempDir dir;
    const ProcessResult e24 = runDesignHere({"--fo", "10000", "--series", "E24"}, dir.path());
    ASSERT_EQ(e24.exitStatus, 0) << e24.errors;
    EXPECT_NE(e24.output.find("C1                       0.3183 pF     0.3300 pF"),
              std::string::npos)
        << e24.output;
    EXPECT_NE(e24.output.find("Ls                       0.7958 nH     0.8200 nH"),
              std::string::npos);
    const ProcessResult tiny = runDesignHere({"--fo", "100000"}, dir.path());
    // At 100 GHz C1 is 0.03183 pF, which a single decimal would round to 0.0. The leading space in
    // the pattern keeps a value such as 10.0 pF from matching.
    EXPECT_EQ(tiny.output.find(" 0.0 pF"), std::string::npos) << tiny.output;
    EXPECT_NE(tiny.output.find("C1   0.03183 pF  shunt"), std::string::npos) << tiny.output;
}

// One form for every quantity of the report: no exponents, a prefix instead.
TEST(DesignCommand, StressReadsInEngineeringForm) {
    TempDir dir;
    const ProcessResult r =
        runDesignHere({"--fo", "1.8", "--r1", "3000", "--q", "12", "--power", "1500"}, dir.path());
    ASSERT_EQ(r.exitStatus, 0) << r.errors;
    // A stream's default format writes 1500000 as 1.5e+06. Looking for "e+" catches a large figure
    // printed that way, and " kVA" shows that a prefix was used.
    EXPECT_EQ(r.output.find("e+"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(" kVA"), std::string::npos) << r.output;
}

TEST(DesignCommand, StandardOutputCarriesOneOutputAndNoReport) {
    TempDir dir;
    // "-" sends the netlist to standard output. The report has to give way, or its text would end
    // up in the netlist that another program reads.
    const ProcessResult r = runDesign({"--spice", "-"}, dir.path());
    ASSERT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.output.rfind("* vorb-design", 0), 0u);
    EXPECT_EQ(r.output.find("Lowpass pi"), std::string::npos);
}

TEST(DesignCommand, HelpListsEveryOptionAndVersionPrintsIt) {
    TempDir dir;
    const ProcessResult help = runDesign({"--help"}, dir.path());
    EXPECT_EQ(help.exitStatus, 0);
    // The list also holds MHz, ohm and default, so the help must mention units and default values
    // as well as option names.
    for (const char* option :
         {"--inputs",  "--fo",   "--fx",         "--r1",          "--r2",    "--q",
          "--min-q",   "--qu-l", "--qu-c",       "--q-law",       "--sweep", "--lin",
          "--csv",     "--json", "--touchstone", "--touchstone2", "--ref",   "--spice",
          "--version", "MHz",    "ohm",          "default"})
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
    const ProcessResult version = runDesign({"--version"}, dir.path());
    EXPECT_EQ(version.exitStatus, 0);
    // Compared as a whole: one line with the name and the version, and nothing after it.
    EXPECT_EQ(version.output, std::string("vorb-design ") + VORB_VERSION + "\n");
}

TEST(DesignCommand, OutputsReplaceTheirFilesWhole) {
    TempDir dir;
    // One output file exists beforehand and the other does not, so a single run covers both
    // replacing and creating.
    dir.write("out.json", "old");
    ASSERT_EQ(runDesignHere({"--json", "out.json", "--csv", "out.csv"}, dir.path()).exitStatus, 0);
    // Parsing also shows that nothing of the old contents is left at the end, since json::parse
    // throws for text after the document.
    EXPECT_EQ(json::parse(*dir.read("out.json"))["inputs"]["fo_MHz"], 100.0);
    EXPECT_TRUE(dir.exists("out.csv"));
    std::size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        entries += !e.path().empty();
    EXPECT_EQ(entries, 2u); // nothing left beside them
}

TEST(DesignCommand, ALinkIsFollowedAndAPipeWrittenAsItIs) {
    TempDir dir;
    std::filesystem::create_directory(dir / "data");
    dir.write("data/out.json", "old");
    // A relative target is resolved from the directory that holds the link, not from the one the
    // process runs in, so it names the file written just above.
    std::filesystem::create_symlink("data/out.json", dir / "link.json");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    // Open for reading first, without waiting for a writer; a short sweep
    // fits the pipe's buffer, so the run never waits for the reader.
    const int pipeFd = ::open((dir / "pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(pipeFd, 0);
    const ProcessResult r =
        runDesignHere({"--json", "link.json", "--csv", "pipe", "--sweep", "1:10:5"}, dir.path());
    std::string piped;
    char buffer[4096];
    // The read gives 0 once the pipe is drained and no writer has it open. The descriptor does not
    // block, so the loop has to come after the run; before it, it would end at once with nothing.
    for (ssize_t n; (n = ::read(pipeFd, buffer, sizeof buffer)) > 0;)
        piped.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFd);
    // Asserted only now, so a failed run does not leave the test before the descriptor is closed.
    ASSERT_EQ(r.exitStatus, 0) << r.errors;
    // Putting a new file in place under the link's name would turn it into a regular file. The
    // link has to survive while its target gets the new contents.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.json"));
    EXPECT_EQ(json::parse(*dir.read("data/out.json"))["inputs"]["R1_ohm"], 50.0);
    EXPECT_EQ(piped.rfind("f_MHz,lowpass_G_dB", 0), 0u);
    // The header and the five points of the sweep.
    EXPECT_EQ(std::count(piped.begin(), piped.end(), '\n'), 6);
    // a device or a pipe is never replaced, and nothing is left beside it
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "pipe"));
    // The three entries are data, link.json and pipe.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              3);
}

TEST(DesignCommand, AnOutputThatCannotBeWrittenLeavesNothing) {
    TempDir dir;
    std::filesystem::create_directory(dir / "locked");
    std::filesystem::create_directory(dir / "open");
    std::filesystem::permissions(dir / "open", std::filesystem::perms::all);
    // Others may list and enter this directory but not create files in it. A child running as uid
    // 65534 counts as one of them, while the owner keeps every right.
    std::filesystem::permissions(dir / "locked", std::filesystem::perms::owner_all |
                                                     std::filesystem::perms::others_read |
                                                     std::filesystem::perms::others_exec);
    // mkdtemp makes a directory that only its owner can enter, so without this a child under
    // another uid could not reach the ones inside.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    struct Case {
        std::vector<std::string> args;
        // The path or text with which the error has to begin after the program's name.
        std::string named;
    };
    // In the first case the JSON could be written and only the CSV fails, so the check that "open"
    // is empty shows that one failed output holds back the others. The third case names a
    // directory that does not exist, and the last one a directory in place of a file.
    for (const Case& c : {Case{{"--json", "open/a.json", "--csv", "locked/a.csv"}, "locked/a.csv"},
                          Case{{"--touchstone", "locked/t"}, "locked/t-lowpass.s2p"},
                          Case{{"--spice", "open/missing/n.cir"}, "open/missing/n.cir"},
                          Case{{"--csv", "open"}, "open: is a directory"}}) {
        const ProcessResult r = runDesign(c.args, dir.path(), RunAs::unprivileged);
        // Status 1 tells an output that failed from refused arguments, which end with 2.
        EXPECT_EQ(r.exitStatus, 1) << c.named;
        EXPECT_EQ(r.errors.rfind("vorb-design: " + c.named, 0), 0u) << r.errors;
        EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
        EXPECT_EQ(r.output, "");
        // The directories are shared by the cases, so a file left by one case would also fail the
        // ones after it.
        EXPECT_TRUE(std::filesystem::is_empty(dir / "open")) << c.named;
        EXPECT_TRUE(std::filesystem::is_empty(dir / "locked")) << c.named;
    }
}

} // namespace
} // namespace vorb::test
