// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// A network the command does not design, given to it as one more entry of
// the topology table: an L match (shunt C across R1, series L to R2), which
// must come out in the report and in every file with no other change, its
// figures those of its closed form.
#include "rf/Topology.h"
#include "support/TempDir.h"
#include "tools/Command.h"
#include "tools/plot/DesignPlot.h"
#include "tools/plot/PlotReadBack.h"

#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>

namespace vorb::tools {
namespace {

using Complex = std::complex<double>;
using nlohmann::json;

// Calls runCommand() in this process, once for the whole suite, with three topologies: the two
// built-in ones and kLMatch. The fixture keeps the exit status, report and output directory, and
// each test first asserts the status, then reads the files it needs. Gains are checked by two
// independent routes: lMatchGainDb() from the voltage divider, and rebuiltGainDb() from the parts
// listed in the JSON. These terminations must equal the --r1 and --r2 given in SetUpTestSuite(),
// since both routes use them.
constexpr double kR1 = 200, kR2 = 50;

double omega(double fHz) {
    return 2 * std::numbers::pi * fHz;
}

// The L match between R1 > R2 at fo: Q = sqrt(R1/R2 - 1), XC = R1/Q at the
// R1 end, XL = Q R2 toward R2.
std::vector<rf::Part> lMatch(const SectionState& state) {
    // The state holds fo in MHz. For 200 and 50 ohm, Q is sqrt(3) = 1.732, XC is 115.5 ohm and XL
    // is 86.6 ohm, which at 14.2 MHz gives about 97.1 pF and 971 nH. R1 must exceed R2: equal
    // values give parts of zero, and a smaller R1 makes the square root NaN.
    const double fo = static_cast<double>(state.inputs.fo) * 1e6;
    const double R1 = state.inputs.R1, R2 = state.inputs.R2;
    const double Q = std::sqrt(R1 / R2 - 1);
    return {{rf::PartKind::capacitor, Q / (R1 * omega(fo))},
            {rf::PartKind::inductor, Q * R2 / omega(fo)}};
}

// "l" comes out as the document's topology, and "lmatch" as the JSON key, the CSV column prefix,
// the file name suffix and part of the netlist's node names. The placements, the part list and the
// values lMatch() returns all run from R1 to R2, so a change of order in one needs the same change
// in the others.
const rf::Topology kLMatch{"l",
                           "lmatch",
                           "L match",
                           "L match",
                           {0.2, 0.6, 0.2},
                           {rf::Placement::shunt, rf::Placement::series},
                           {{"C1", rf::PartKind::capacitor, 0}, {"L1", rf::PartKind::inductor, 1}},
                           lMatch};

// G of source R1, shunt C, series L, load R2, from the voltage divider.
double lMatchGainDb(double C, double L, double fHz) {
    const double w = omega(fHz);
    const Complex ZL(0, w * L), ZC(0, -1 / (w * C));
    const Complex Zbranch = ZL + kR2;
    // The capacitor lies across the whole branch of L and R2. At fo the branch is 50 + j86.6 ohm
    // and the parallel result is 200 ohm, equal to R1.
    const Complex Zp = ZC * Zbranch / (ZC + Zbranch);
    const Complex V1 = Zp / (kR1 + Zp); // per volt of EMF
    const Complex V2 = V1 * kR2 / Zbranch;
    // Power in R2 over the power available from the source, 1/(4 R1) per volt squared. At fo, |V1|
    // is 0.5 and |V2| is 0.25, so both powers are 0.00125 W and the gain is 0 dB.
    return 10 * std::log10(std::norm(V2) / kR2 / (1 / (4 * kR1)));
}

// G of a network rebuilt from its JSON object alone: its parts by arm, an
// arm's parts joined in parallel (series arm) or in series (shunt arm).
double rebuiltGainDb(const json& network, double fHz) {
    // Keyed by arm number because the map then yields the arms in order from source to load, which
    // the cascade below depends on; the JSON's own order of parts does not matter.
    std::map<int, std::pair<std::string, std::vector<Complex>>> arms;
    for (const auto& [name, part] : network["parts"].items()) {
        const double w = omega(fHz), v = part["built"].get<double>();
        const Complex Z = part["unit"] == "H" ? Complex(0, w * v) : Complex(0, -1 / (w * v));
        auto& arm = arms[part["arm"].get<int>()];
        arm.first = part["place"].get<std::string>();
        arm.second.push_back(Z);
    }
    // The chain matrix starts as the identity, a direct connection, and is multiplied on the right
    // by each arm in turn.
    Complex A = 1, B = 0, C = 0, D = 1;
    for (const auto& [index, arm] : arms) {
        const bool series = arm.first == "series";
        Complex sum = 0;
        // Parallel parts of a series arm add as admittances, and series parts of a shunt arm add
        // as impedances.
        for (Complex Z : arm.second)
            sum += series ? 1.0 / Z : Z;
        const Complex Z = series ? 1.0 / sum : sum;
        // A series arm changes only B and D, a shunt arm only A and C. Each update reads just the
        // pair it leaves alone, so no temporary copies are needed.
        if (series) {
            B += A * Z;
            D += C * Z;
        } else {
            A += B / Z;
            C += D / Z;
        }
    }
    // With no arms this is 50 + 200 = 250, giving 4 x 200 x 50 / 250^2 = 0.64 or -1.94 dB, the
    // mismatch loss of 200 ohm feeding 50 ohm directly.
    const Complex den = A * kR2 + B + C * kR1 * kR2 + D * kR1;
    return 10 * std::log10(4 * kR1 * kR2 / std::norm(den));
}

// Splits at commas if the line has one, otherwise at spaces. Empty fields are skipped so that runs
// of spaces do no harm; an empty CSV field would therefore shift the later columns, which the
// caller's size check reveals.
std::vector<double> numbers(const std::string& line) {
    std::vector<double> v;
    std::istringstream in(line);
    std::string field;
    while (std::getline(in, field, line.find(',') != std::string::npos ? ',' : ' '))
        if (!field.empty()) v.push_back(std::stod(field));
    return v;
}

// Keeps lines whose first character is a digit, which leaves out the CSV header and Touchstone's
// comment, option and keyword lines. An indented data line would be left out too.
std::vector<std::string> dataLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && (std::isdigit(static_cast<unsigned char>(line[0])) != 0))
            lines.push_back(line);
    return lines;
}

// The run's results are static because gtest builds a new fixture object for each test while the
// run happens once. Tests only read them, so they may run in any order.
class NetworkTable : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new test::TempDir;
        // Full paths are needed because the command runs inside the test process, whose working
        // directory is not the temporary one.
        const auto at = [](const char* name) { return (*dir_ / name).string(); };
        const std::vector<std::string> args{
            "vorb-design", "--fo",    "14.2",      "--fx",         "28.4",     "--r1",
            "200",         "--r2",    "50",        "--q",          "3",        "--json",
            at("d.json"),  "--csv",   at("d.csv"), "--touchstone", at("ts"),   "--touchstone2",
            at("ts2"),     "--spice", at("d.cir"), "--plot",       at("d.svg")};
        std::ostringstream out, err;
        status_ = runCommand(args, out, err, {&rf::lowpassPi(), &rf::highpassT(), &kLMatch});
        // Error text is appended to the report so that a failed status assertion shows why the run
        // failed.
        report_ = new std::string(out.str() + err.str());
    }
    static void TearDownTestSuite() {
        delete dir_;
        delete report_;
    }
    static std::string file(const char* name) { return dir_->read(name).value_or(""); }
    static json document() { return json::parse(file("d.json")); }
    static double partValue(const char* name) {
        return document()["lmatch"]["parts"][name]["built"].get<double>();
    }

    static inline test::TempDir* dir_ = nullptr;
    static inline std::string* report_ = nullptr;
    static inline int status_ = -1;
};

TEST_F(NetworkTable, TheReportShowsTheThirdNetworkBesideThePair) {
    ASSERT_EQ(status_, 0) << *report_;
    for (const char* text :
         {"Lowpass pi", "Highpass T", "L match", "lmatch G", "lmatch ", "  C1 ", "  L1 "})
        EXPECT_NE(report_->find(text), std::string::npos) << text << "\n" << *report_;
}

TEST_F(NetworkTable, TheDocumentRebuildsEveryNetworkAndTheLMatchIsExactAtFo) {
    ASSERT_EQ(status_, 0) << *report_;
    const json doc = document();
    const json& l = doc["lmatch"];
    EXPECT_EQ(l["topology"], "l");
    EXPECT_EQ(l["parts"]["C1"]["place"], "shunt");
    EXPECT_EQ(l["parts"]["C1"]["arm"], 0);
    EXPECT_EQ(l["parts"]["L1"]["place"], "series");
    EXPECT_EQ(l["parts"]["L1"]["arm"], 1);
    EXPECT_NEAR(l["at_fo"]["G_dB"].get<double>(), 0.0, 1e-9);
    // A return loss of 100 dB is a reflection of 1e-5, so the match must be exact but for
    // rounding.
    EXPECT_GT(l["at_fo"]["RL_dB"].get<double>(), 100.0);
    for (const char* name : {"lowpass", "highpass", "lmatch"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(doc[name]["rows"].size(), 6u);
        // The rows' frequencies are printed as the decimals of the program's
        // floats, a few parts in 10^8 off the analysed ones.
        for (const json& row : doc[name]["rows"]) {
            const double f = row["f_MHz"].get<double>() * 1e6, G = row["G_dB"].get<double>();
            // The tolerance grows with the depth of the gain: 1e-6 dB near 0 dB, but 6.1e-5 dB at
            // -60 dB, where the slope makes the frequency's rounding count for more.
            EXPECT_NEAR(G, rebuiltGainDb(doc[name], f), 1e-6 * (1 + std::fabs(G)));
        }
    }
    const double C = partValue("C1"), L = partValue("L1");
    for (const json& row : l["rows"]) {
        const double f = row["f_MHz"].get<double>() * 1e6, G = row["G_dB"].get<double>();
        EXPECT_NEAR(G, lMatchGainDb(C, L, f), 1e-6 * (1 + std::fabs(G)));
    }
}

TEST_F(NetworkTable, CsvAndTouchstoneCarryTheClosedFormOverTheSweep) {
    ASSERT_EQ(status_, 0) << *report_;
    const double C = partValue("C1"), L = partValue("L1");
    const std::string csv = file("d.csv");
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "f_MHz,lowpass_G_dB,lowpass_RL_dB,highpass_G_dB,highpass_RL_dB,lmatch_G_dB,"
              "lmatch_RL_dB,lowpass_dissipated_dB,highpass_dissipated_dB,lmatch_dissipated_dB,"
              "lowpass_delay_ns,highpass_delay_ns,lmatch_delay_ns");
    const std::vector<std::string> rows = dataLines(csv);
    ASSERT_EQ(rows.size(), 401u);
    for (const std::string& row : rows) {
        const std::vector<double> v = numbers(row);
        // One frequency column plus gain, return loss, dissipation and delay for three networks
        // makes 13; index 5 is the L match's gain.
        ASSERT_EQ(v.size(), 13u);
        EXPECT_NEAR(v[5], lMatchGainDb(C, L, v[0] * 1e6), 1e-6 * (1 + std::fabs(v[5])));
    }
    ASSERT_TRUE(dir_->exists("ts-lmatch.s2p"));
    const std::vector<std::string> ts = dataLines(file("ts2-lmatch.ts"));
    ASSERT_EQ(ts.size(), 401u);
    for (const std::string& line : ts) {
        // Referred to R1 and R2, |S21|^2 is the transducer gain.
        const std::vector<double> v = numbers(line);
        // The fields are the frequency, then real and imaginary pairs, S11 first and S21 second.
        const double G = 10 * std::log10(v[3] * v[3] + v[4] * v[4]);
        EXPECT_NEAR(G, lMatchGainDb(C, L, v[0] * 1e6), 1e-6 * (1 + std::fabs(G)));
    }
}

TEST_F(NetworkTable, TheNetlistAndThePlotHoldTheThirdNetwork) {
    ASSERT_EQ(status_, 0) << *report_;
    const std::string cir = file("d.cir");
    // The node names fix the topology: C1 goes from the input to ground and L1 from input to
    // output.
    for (const char* line : {"C1_lmatch lmatch_in 0 ", "L1_lmatch lmatch_in lmatch_out ",
                             "Rload_lmatch lmatch_out 0 50", "let lmatch_G = db(v(lmatch_out))",
                             "* vorb-design: lowpass pi, highpass T and L match, fo 14.2 MHz"})
        EXPECT_NE(cir.find(line), std::string::npos) << line << "\n" << cir;
    const std::vector<test::SvgPath> paths = test::parseSvgPaths(file("d.svg"));
    const plot::Colour colour = plot::colourOf(kLMatch);
    EXPECT_TRUE(std::any_of(paths.begin(), paths.end(),
                            [&](const test::SvgPath& p) { return p.strokedWith(colour, 2); }));
}

} // namespace
} // namespace vorb::tools
