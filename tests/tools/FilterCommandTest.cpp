// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// vorb-design filter end to end: the ladder the JSON document describes,
// rebuilt here from its parts' places and arms alone, has the response of the
// analog prototype it was asked for; the band's harmonics, the standard-value
// search and the windings in the report and the document; the refusals; and
// the exported netlist as ngspice runs it.
#include "support/Oracles.h"
#include "support/TempDir.h"
#include "tools/DesignCommand.h"
#include "tools/SpiceRows.h"

#include <cmath>
#include <complex>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace vorb::test {
namespace {

using Complex = std::complex<double>;
using nlohmann::json;

std::vector<std::string> filterArgs(std::vector<std::string> args) {
    args.insert(args.begin(), "filter");
    return args;
}

ProcessResult runFilter(const std::vector<std::string>& args, const TempDir& dir) {
    return runDesignHere(filterArgs(args), dir.path());
}

json filterJson(const std::vector<std::string>& args, const TempDir& dir) {
    return designJson(filterArgs(args), dir.path());
}

// The ladder of the document's parts, every part ideal.
struct Arm {
    bool series = false;
    std::vector<std::pair<char, double>> parts; // 'L' or 'C', H or F
};

std::vector<Arm> armsOf(const json& network) {
    std::map<int, Arm> arms;
    for (const auto& [name, p] : network.at("parts").items()) {
        Arm& a = arms[p.at("arm").get<int>()];
        a.series = p.at("place") == "series";
        a.parts.emplace_back(p.at("unit") == "H" ? 'L' : 'C', p.at("built").get<double>());
    }
    std::vector<Arm> out;
    for (auto& [index, arm] : arms)
        out.push_back(arm);
    return out;
}

// A fixed loss: R = |X(fo)| / Qu in series with each part.
struct Loss {
    double QuL = INFINITY, QuC = INFINITY, fo = 0;
};

Complex partZ(char kind, double value, double f, const Loss& loss) {
    const double w = 2 * std::numbers::pi * f, wo = 2 * std::numbers::pi * loss.fo;
    if (kind == 'L') return {std::isinf(loss.QuL) ? 0 : wo * value / loss.QuL, w * value};
    return {std::isinf(loss.QuC) ? 0 : 1 / (wo * value * loss.QuC), -1 / (w * value)};
}

// Transducer gain in dB between equal terminations R, by the chain matrix.
double gainDb(const std::vector<Arm>& arms, double f, double R, const Loss& loss = {}) {
    Complex A = 1, B = 0, C = 0, D = 1;
    for (const Arm& arm : arms) {
        Complex joined =
            0; // admittance of a series arm's parallel parts, or a shunt arm's series Z
        for (const auto& [kind, value] : arm.parts)
            joined += arm.series ? 1.0 / partZ(kind, value, f, loss) : partZ(kind, value, f, loss);
        if (arm.series) {
            const Complex Z = 1.0 / joined;
            B += A * Z;
            D += C * Z;
        } else {
            const Complex Y = 1.0 / joined;
            A += B * Y;
            C += D * Y;
        }
    }
    return 20 * std::log10(std::abs(2.0 / (A + B / R + C * R + D)));
}

double chebyshevT(int n, double x) {
    return std::abs(x) <= 1 ? std::cos(n * std::acos(x)) : std::cosh(n * std::acosh(std::abs(x)));
}

struct PrototypeCase {
    const char* name;
    std::vector<std::string> args;
    int order;
    double rippleDb; // 0: butterworth
};

// |S21|^2 of the prototypes: 1 / (1 + x^2n) and 1 / (1 + eps^2 T_n(x)^2).
double prototypeDb(const PrototypeCase& c, double x) {
    if (c.rippleDb == 0) return -10 * std::log10(1 + std::pow(x, 2 * c.order));
    const double eps2 = std::pow(10, c.rippleDb / 10) - 1;
    const double T = chebyshevT(c.order, x);
    return -10 * std::log10(1 + eps2 * T * T);
}

TEST(FilterCommand, LadderOfTheDocumentHasThePrototypesResponse) {
    const std::vector<PrototypeCase> cases = {
        {"butterworth 4 pi", {"--type", "butterworth", "--order", "4", "--fc", "10"}, 4, 0},
        {"butterworth 7 t",
         {"--type", "butterworth", "--order", "7", "--form", "t", "--fc", "3.5", "--r", "75"},
         7,
         0},
        {"chebyshev 3 pi", {"--order", "3", "--fc", "30", "--ripple", "0.5"}, 3, 0.5},
        {"chebyshev 7 t", {"--order", "7", "--fc", "8", "--form", "t", "--max-swr", "1.3"}, 7, 0},
        {"chebyshev 11 pi", {"--order", "11", "--fc", "1.9", "--ripple", "0.1"}, 11, 0.1},
    };
    TempDir dir;
    for (PrototypeCase c : cases) {
        SCOPED_TRACE(c.name);
        const json doc = filterJson(c.args, dir);
        const json& f = doc.at("filter");
        EXPECT_EQ(f.at("topology"), "ladder");
        EXPECT_EQ(f.at("order"), c.order);
        const double fc = f.at("fc_MHz").get<double>() * 1e6;
        const double R = f.at("R_ohm").get<double>();
        if (c.name == std::string("chebyshev 7 t")) {
            // SWR 1.3: |Gamma| = 0.3 / 2.3, ripple = -10 log10(1 - |Gamma|^2).
            const double gamma = 0.3 / 2.3;
            c.rippleDb = -10 * std::log10(1 - gamma * gamma);
            EXPECT_NEAR(f.at("ripple_dB").get<double>(), c.rippleDb, 1e-12);
        }
        const std::vector<Arm> arms = armsOf(f);
        ASSERT_EQ(arms.size(), static_cast<std::size_t>(c.order));
        EXPECT_EQ(arms.front().series, c.name == std::string("butterworth 7 t") ||
                                           c.name == std::string("chebyshev 7 t"));
        for (double x = 0.1; x <= 10; x *= 1.0471285480508996) // 100 points a decade
            EXPECT_NEAR(gainDb(arms, x * fc, R), prototypeDb(c, x), 0.01) << "at " << x << " fc";
    }
}

// The elliptic response by what defines it: ripple in the passband, the
// least attenuation from fs up, no transmission at the traps, each trap a
// parallel LC in a series arm of the pi form and a series LC in a shunt arm
// of the t form.
TEST(FilterCommand, EllipticLadderKeepsItsBoundsAndItsTraps) {
    TempDir dir;
    for (const char* form : {"pi", "t"}) {
        for (const char* order : {"5", "7"}) {
            SCOPED_TRACE(std::string(form) + " " + order);
            const json f = filterJson({"--type", "elliptic", "--order", order, "--form", form,
                                       "--fc", "14.5", "--ripple", "0.05", "--stop-db", "55"},
                                      dir)
                               .at("filter");
            const std::vector<Arm> arms = armsOf(f);
            const double fc = 14.5e6, fs = f.at("fs_MHz").get<double>() * 1e6;
            EXPECT_GT(fs, fc);
            for (double x = 0.05; x < 1; x += 0.005)
                EXPECT_GE(gainDb(arms, x * fc, 50), -0.05 - 1e-6) << x;
            for (double g = fs; g < 20 * fs; g *= 1.01)
                EXPECT_LE(gainDb(arms, g, 50), -55 + 1e-6) << g;
            const json& traps = f.at("traps_MHz");
            ASSERT_EQ(traps.size(), static_cast<std::size_t>((std::stoi(order) - 1) / 2));
            for (const json& t : traps)
                EXPECT_LT(gainDb(arms, t.get<double>() * 1e6, 50), -120);
            std::size_t trapArms = 0;
            for (const Arm& a : arms) {
                if (a.parts.size() != 2) continue;
                ++trapArms;
                EXPECT_EQ(a.series, std::string(form) == "pi");
                EXPECT_NE(a.parts[0].first, a.parts[1].first); // one L and one C
            }
            EXPECT_EQ(trapArms, traps.size());
        }
    }
}

bool onE12(double value) {
    static const double kE12[] = {1.0, 1.2, 1.5, 1.8, 2.2, 2.7, 3.3, 3.9, 4.7, 5.6, 6.8, 8.2};
    const double mantissa = value / std::pow(10, std::floor(std::log10(value) + 1e-9));
    for (double m : kE12)
        if (std::abs(mantissa / m - 1) < 1e-9) return true;
    return false;
}

// The 40 m design with E12 capacitors: every capacitor on the series, the
// cutoff above the band by the margin and the SWR within the default 1.2,
// the harmonics as the rebuilt ladder gives them (the second short of 43 dB,
// honestly reported), and the windings on T50-2 (49 uH per 100 turns).
TEST(FilterCommand, FortyMetresWithStandardCapacitorsAndToroids) {
    TempDir dir;
    const std::vector<std::string> args{"--band", "40m", "--standard-c", "E12", "--core", "T50-2"};
    const json f = filterJson(args, dir).at("filter");
    const std::vector<Arm> arms = armsOf(f);
    for (const Arm& a : arms)
        for (const auto& [kind, value] : a.parts)
            if (kind == 'C') {
                EXPECT_TRUE(onE12(value * 1e12)) << value;
            }
    EXPECT_GE(f.at("fc_MHz").get<double>(), 7.3 * 1.1 - 1e-9);
    EXPECT_LE(f.at("standard_capacitors").at("swr").get<double>(), 1.2 + 1e-9);
    EXPECT_EQ(f.at("band").at("name"), "40m");

    const double atFo = gainDb(arms, 7e6, 50);
    const json& harmonics = f.at("harmonics");
    ASSERT_EQ(harmonics.size(), 4u);
    for (const json& h : harmonics) {
        const int n = h.at("n");
        const double attenuation = atFo - gainDb(arms, n * 7e6, 50);
        EXPECT_NEAR(h.at("attenuation_dB").get<double>(), attenuation, 1e-9) << n;
        EXPECT_EQ(h.at("pass").get<bool>(), attenuation >= 43) << n;
    }
    EXPECT_FALSE(harmonics[0].at("pass").get<bool>());
    EXPECT_TRUE(harmonics[1].at("pass").get<bool>());

    for (const json& c : f.at("coils")) {
        const double uH = c.at("L_H").get<double>() * 1e6;
        const int turns = c.at("turns");
        EXPECT_EQ(turns, static_cast<int>(std::lround(100 * std::sqrt(uH / 49)))) << c;
        EXPECT_NEAR(c.at("L_wound_H").get<double>(), 49e-6 * turns * turns / 1e4, 1e-15);
    }

    const ProcessResult r = runFilter(args, dir);
    ASSERT_EQ(r.exitStatus, 0) << r.errors;
    for (const char* line : {"Band 40m: 7 to 7.3 MHz", "Standard capacitors E12", "FAIL",
                             "Harmonics: FAIL", "Coils on T50-2 cores", "turns"})
        EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
}

// Air coils: the turns put back into Wheeler's formula, L[uH] = d^2 n^2 /
// (18 d + 40 l) with d and l = n pitch in inches, give each coil's value.
TEST(FilterCommand, AirCoilsGiveTheirInductanceByWheeler) {
    TempDir dir;
    const json f = filterJson({"--band", "20m", "--type", "elliptic", "--order", "5", "--stop-db",
                               "50", "--coil-d", "12", "--coil-pitch", "1.5"},
                              dir)
                       .at("filter");
    const json& coils = f.at("coils");
    ASSERT_EQ(coils.size(), 2u); // the traps' inductors are in their arms too: L2 and L4
    for (const json& c : coils) {
        const double n = c.at("turns"), d = 12 / 25.4, l = n * 1.5 / 25.4;
        EXPECT_NEAR(d * d * n * n / (18 * d + 40 * l), c.at("L_H").get<double>() * 1e6,
                    1e-6 * c.at("L_H").get<double>() * 1e6);
        EXPECT_NEAR(c.at("length_mm").get<double>(), n * 1.5, 1e-9);
        EXPECT_TRUE(c.at("in_wheeler_range").get<bool>());
    }
}

TEST(FilterCommand, BandPassesOrFailsAgainstTheLimit) {
    struct Case {
        std::vector<std::string> args;
        bool pass;
    };
    const std::vector<Case> cases = {
        {{"--band", "40m", "--order", "9"}, true},
        {{"--band", "40m", "--order", "5"}, false},
        {{"--band", "40m", "--order", "5", "--spur-limit", "20"}, true},
        {{"--band", "40m", "--type", "elliptic", "--order", "7", "--stop-db", "60"}, true},
        {{"--band", "6m", "--order", "5"}, false}, // 60 dB from 30 MHz
    };
    TempDir dir;
    for (const Case& c : cases) {
        const ProcessResult r = runFilter(c.args, dir);
        ASSERT_EQ(r.exitStatus, 0) << r.errors;
        EXPECT_NE(r.output.find(c.pass ? "Harmonics: pass" : "Harmonics: FAIL"), std::string::npos)
            << r.output;
    }
    const json f = filterJson({"--band", "6m", "--order", "5"}, dir).at("filter");
    EXPECT_EQ(f.at("harmonics")[0].at("limit_dB"), 60);
}

TEST(FilterCommand, RefusesBadInputWithOneLineNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        const char* option;
        const char* why; // a part of the message
    };
    const std::vector<Case> cases = {
        {{"--fc", "8", "--order", "13"}, "--order", "3 to 11"},
        {{"--fc", "8", "--type", "butterworth", "--order", "12"}, "--order", "2 to 11"},
        {{"--fc", "8", "--order", "6"}, "--order", "even-order chebyshev"},
        {{"--fc", "8", "--type", "elliptic", "--order", "11", "--stop-db", "50"}, "--order", "odd"},
        {{"--fc", "8", "--ripple", "0.1", "--max-swr", "1.2"}, "--max-swr", "not both"},
        {{"--fc", "8", "--stop-db", "40"}, "--stop-db", "elliptic"},
        {{"--fc", "8", "--type", "elliptic"}, "--stop-db", "needs"},
        {{"--fc", "8", "--type", "butterworth", "--ripple", "0.1"}, "--ripple", "no ripple"},
        {{"--fc", "8", "--ripple", "4"}, "--ripple", "at most 3 dB"},
        {{"--fc", "8", "--max-swr", "1"}, "--max-swr", "above 1"},
        {{"--fc", "-1"}, "--fc", "above 0"},
        {{"--fc", "1e300"}, "--fc", "out of range"},
        {{"--band", "6m", "--standard-c", "E24", "--type", "elliptic", "--order", "9", "--stop-db",
          "80"},
         "--standard-c",
         "no design has every capacitor on E24"},
        {{}, "--fc", "--band"},
        {{"--band", "41m"}, "--band", "41m"},
        {{"--fc", "8", "--type", "bessel"}, "--type", "bessel"},
        {{"--fc", "8", "--form", "l"}, "--form", "'l'"},
        {{"--fc", "8", "--core", "T51-2"}, "--core", "T51-2"},
        {{"--fc", "8", "--coil-d", "10"}, "--coil-pitch", "both"},
        {{"--fc", "8", "--core", "T50-2", "--coil-d", "10", "--coil-pitch", "1"},
         "--coil-d",
         "not both"},
        {{"--fc", "8", "--standard-c", "E7"}, "--standard-c", "E7"},
        {{"--fc", "8", "--order", "x"}, "--order", ""},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const ProcessResult r = runFilter(c.args, dir);
        SCOPED_TRACE(r.errors);
        EXPECT_EQ(r.exitStatus, 2);
        EXPECT_EQ(r.output, "");
        EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1);
        EXPECT_NE(r.errors.find(std::string("vorb-design filter: ") + c.option + ":"),
                  std::string::npos);
        EXPECT_NE(r.errors.find(c.why), std::string::npos);
    }
}

// The pair's analyses apply to the filter: standard inductors with a finite
// Q in the document, the sweep's files named after the filter.
TEST(FilterCommand, ThePairsAnalysesAndFilesApply) {
    TempDir dir;
    const std::vector<std::string> args{
        "--band",       "20m", "--qu-l", "150",   "--series-l", "E24", "--csv",   "f.csv",
        "--touchstone", "f",   "--plot", "f.png", "--power",    "100", "--tol-c", "5",
        "--trials",     "300", "-q"};
    const ProcessResult r = runFilter(args, dir);
    ASSERT_EQ(r.exitStatus, 0) << r.errors;
    EXPECT_EQ(r.output, "");
    std::ifstream csv(dir / "f.csv");
    std::string header;
    std::getline(csv, header);
    EXPECT_EQ(header.rfind("f_MHz,filter_G_dB,filter_RL_dB,", 0), 0u) << header;
    EXPECT_TRUE(std::filesystem::exists(dir / "f-filter.s2p"));
    std::ifstream png(dir / "f.png", std::ios::binary);
    char magic[4] = {};
    png.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");

    std::vector<std::string> withJson(args.begin(), args.end() - 1);
    const json doc = filterJson(withJson, dir);
    const json& f = doc.at("filter");
    EXPECT_EQ(doc.at("series").at("inductors"), "E24");
    const std::vector<Arm> built = armsOf(f);
    // The document's G at fo is that of its built parts with the fixed law's losses.
    const double fo = f.at("fo_MHz").get<double>() * 1e6;
    EXPECT_NEAR(f.at("at_fo").at("G_dB").get<double>(), gainDb(built, fo, 50, {150, INFINITY, fo}),
                1e-9);
    EXPECT_TRUE(f.contains("stress"));
}

// ngspice on the exported netlist agrees with the ladder rebuilt from the
// document, traps and losses included.
TEST(FilterCommand, NetlistAgreesUnderNgspice) {
    VORB_NEED_ORACLE(!std::string_view(VORB_NGSPICE).empty(), "ngspice");
    struct Case {
        std::vector<std::string> args;
        Loss loss;
    };
    const std::vector<Case> cases = {
        {{"--band", "40m", "--standard-c", "E12"}, {}},
        {{"--type", "elliptic", "--order", "7", "--fc", "30", "--stop-db", "60", "--form", "t"},
         {}},
        {{"--type", "elliptic", "--order", "5", "--fc", "3.8", "--stop-db", "45", "--qu-l", "120",
          "--qu-c", "800"},
         {120, 800, 3.8e6}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--spice", "f.cir", "-q"});
        const ProcessResult made = runFilter(args, dir);
        ASSERT_EQ(made.exitStatus, 0) << made.errors;
        const json f = filterJson(c.args, dir).at("filter");
        const std::vector<Arm> arms = armsOf(f);
        const ProcessResult spice = runProcess(VORB_NGSPICE, {"-b", "f.cir"}, dir.path());
        ASSERT_EQ(spice.exitStatus, 0) << spice.errors;
        const std::vector<SpiceRow> rows = printedRows(spice.output, 1);
        ASSERT_GE(rows.size(), 300u) << spice.output;
        int compared = 0;
        for (const SpiceRow& row : rows) {
            const double G = gainDb(arms, row.f, 50, c.loss);
            if (G < -80) continue;
            EXPECT_NEAR(row.G[0], G, 0.01) << "at " << row.f;
            ++compared;
        }
        EXPECT_GT(compared, 150);
    }
}

} // namespace
} // namespace vorb::test
