// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/Load.h"

#include "support/TempDir.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

namespace vorb::rf {
namespace {

// Checks how a load is read from text, modelled over frequency and taken from a one-port file. The
// tests run from parsing the text, through series R-L and R-C models, to measured points
// interpolated between frequencies, and end with the entry point that accepts either an impedance
// or a file name. Accepted input is judged by the impedance it yields, refused input by the
// message of the LoadError it raises. The file tests share one table that writes the same two
// impedances in many notations.
constexpr double kPi = std::numbers::pi;

// Real and imaginary parts are held to the tolerance separately, in ohms, so a failure shows which
// of them is off.
void expectZ(Complex actual, Complex expected, double tolerance, const std::string& what) {
    EXPECT_NEAR(actual.real(), expected.real(), tolerance) << what;
    EXPECT_NEAR(actual.imag(), expected.imag(), tolerance) << what;
}

// Only LoadError is caught, so any other exception escapes and fails the test. When nothing is
// thrown the returned text matches none of the expected messages, which makes a missing refusal
// fail as well.
std::string messageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const LoadError& e) {
        return e.what();
    }
    return "(nothing refused)";
}

TEST(LoadText, ReadsImpedancesAndFileNames) {
    struct Case {
        const char* text;
        Complex Z;
    };
    // In "1k5" the k also marks the decimal point, giving 1500. The bytes \xce\xa9 are the UTF-8
    // ohm sign.
    for (const Case& c :
         {Case{"50", 50}, Case{"25+j10", {25, 10}}, Case{"25-j10", {25, -10}},
          Case{" 25 + j 10 ", {25, 10}}, Case{"12.5-j0.5", {12.5, -0.5}},
          Case{"1k5-j300", {1500, -300}}, Case{"2.2k+j1k", {2200, 1000}}, Case{"1M", 1e6},
          Case{"50ohm", 50}, Case{"75 Ohm", 75}, Case{"25+j10\xce\xa9", {25, 10}},
          Case{"1e2-J1e1", {100, -10}}, Case{".5+j.25", {0.5, 0.25}}, Case{"50+j0", 50}}) {
        const LoadText t = parseLoadText(c.text);
        EXPECT_FALSE(t.isFile) << c.text;
        EXPECT_EQ(t.Z, c.Z) << c.text;
    }
    // The ending decides, in either case: "25+j10.s1p" is a file although it starts like an
    // impedance.
    for (const char* file : {"antenna.s1p", "dir/ANT.S1P", "25+j10.s1p"}) {
        const LoadText t = parseLoadText(file);
        EXPECT_TRUE(t.isFile) << file;
        EXPECT_EQ(t.file, file);
    }
}

TEST(LoadText, RefusesWhatIsNoLoad) {
    // Near misses of the accepted forms: a reactance without a resistance, a missing or doubled j,
    // a negative resistance, a unit before the end, and "2.5k5" with two decimal marks.
    for (const char* text :
         {"", "j10", "25+10", "25+j", "25 j10", "25+jj10", "-25+j10", "1e", "50 ohms ohm",
          "25+j10mH", "2.5k5", "inf", "nan", "abc", "50ohm+j1", "25+j10+j3"})
        EXPECT_NE(messageOf([&] { (void)parseLoadText(text); }).find("neither an impedance"),
                  std::string::npos)
            << "'" << text << "'";
    EXPECT_NE(messageOf([] { (void)parseLoadText("amp.s2p"); }).find("not a one-port file"),
              std::string::npos);
}

TEST(LoadModel, SeriesRLAndRCFollowFrequencyAsTheirParts) {
    const double fo = 14.2e6;
    const Load rl = Load::atFo({25, 10}, fo);
    const Load rc = Load::atFo({25, -10}, fo);
    EXPECT_EQ(rl.kind(), Load::Kind::seriesRL);
    EXPECT_EQ(rc.kind(), Load::Kind::seriesRC);
    // A reactance of 10 ohm at 14.2 MHz gives 10 / w = 112.1 nH, or 1 / (10 w) = 1.121 nF when
    // negative.
    EXPECT_NEAR(rl.inductance(), 10 / (2 * kPi * fo), 1e-20);
    EXPECT_NEAR(rc.capacitance(), 1 / (2 * kPi * fo * 10), 1e-20);
    for (double f : {1e6, fo / 3, fo, 2 * fo, 1e9}) {
        const double w = 2 * kPi * f;
        // The parts were checked above, so they can serve here to predict the reactance away from
        // fo.
        expectZ(rl.impedance(f), {25, w * rl.inductance()}, 1e-9, "R-L");
        expectZ(rc.impedance(f), {25, -1 / (w * rc.capacitance())}, 1e-9, "R-C");
    }
    // Compared exactly: at fo the load must give back the impedance it was made from, with no
    // rounding from the detour through L.
    EXPECT_EQ(rl.impedance(fo), Complex(25, 10));
    EXPECT_EQ(Load::atFo(50, fo).kind(), Load::Kind::resistance);
    EXPECT_EQ(Load::resistance(75).impedance(3e9), Complex(75));
    EXPECT_EQ(rl.description(), "25+j10 ohm at 14.2 MHz (series R-L, 25 ohm + 112.1 nH)");
    EXPECT_EQ(rc.description(), "25-j10 ohm at 14.2 MHz (series R-C, 25 ohm + 1.121 nF)");
    EXPECT_EQ(Load::resistance(50).description(), "50 ohm");
}

TEST(LoadModel, RefusesALoadThatTakesNoPower) {
    for (Complex Z :
         {Complex(0, 10), Complex(-5, 0), Complex(std::nan(""), 0), Complex(50, INFINITY)})
        EXPECT_THROW((void)Load::atFo(Z, 1e6), LoadError) << Z;
    // A reactance has no inductance or capacitance without a frequency above zero to derive it
    // from.
    EXPECT_THROW((void)Load::atFo({50, 10}, 0), LoadError);
}

// Two points in every form of the file: 30+j40 ohm at the first (S11 = j0.5
// against 50 ohm, z = 0.6+j0.8, y = 0.6-j0.8) and 50 ohm at the second.
struct FileCase {
    const char* what;
    const char* text;
    double f1Hz, f2Hz;
};

// Kept as text so that it can be spliced into a file; z = 0.6+j0.8 has magnitude 1 and this angle,
// and y takes the same digits behind a minus sign.
const char* const kAngle = "53.13010235415598"; // atan(4/3) in degrees

std::vector<FileCase> everyForm() {
    // Static because the cases returned keep pointers into these strings. The dB row writes 0.5 as
    // -6.0206 dB and stands in for zero with -400 dB, a magnitude of 1e-20. Against 25 ohm, 30+j40
    // is z = 1.2+j1.6, so S11 = (3 + j3.2) / 7.4, and 50 ohm gives 1/3.
    static const std::vector<std::string> texts{
        "# MHZ S RI R 50\n1 0 0.5\n2 0 0\n",
        "! a comment\n# mhz s ma r 50 ! trailing\n\n1 0.5 90\n  2\t0 0\n",
        "# MHz S DB R 50\n1 -6.020599913279624 90 2 -400 0\n",
        std::string("# KHZ Z MA R 50\r\n1000 1 ") + kAngle + "\r\n2000 1 0\r\n",
        "# Z RI HZ\n1e6 0.6 0.8\n2e6 1 0\n",
        std::string("# GHZ Y MA\n0.001 1 -") + kAngle + "\n0.002 1 0\n",
        "#Y RI MHZ R 50\n1 0.6 -0.8\n2 1 0\n",
        "# R 25 S RI MHZ\n1 0.40540540540540543 0.43243243243243246\n2 0.3333333333333333 0\n",
        "#\n0.001 0.5 90\n0.002 0 0\n# MHZ S RI\n",
    };
    // Paired with the texts by position, so both lists must change together.
    static const char* const whats[]{"S RI",
                                     "S MA, comments",
                                     "S DB, two on a line",
                                     "Z MA, kHz, CRLF",
                                     "Z RI, Hz, no R",
                                     "Y MA, GHz",
                                     "Y RI",
                                     "S RI against 25 ohm",
                                     "defaults, a second # line"};
    std::vector<FileCase> cases;
    // One pair of frequencies fits every row, since 1 MHz is written as 1000 in kHz and 0.001 in
    // GHz.
    for (std::size_t i = 0; i < texts.size(); ++i)
        cases.push_back({whats[i], texts[i].c_str(), 1e6, 2e6});
    return cases;
}

TEST(TouchstoneLoad, EveryFormGivesTheSameImpedance) {
    for (const FileCase& c : everyForm()) {
        const Load load = Load::measured(parseTouchstoneOnePort(c.text, "t.s1p"));
        // Two points also show that six values on one line are split into two, and that a later #
        // line adds none.
        ASSERT_EQ(load.measurement()->points.size(), 2u) << c.what;
        expectZ(load.impedance(c.f1Hz), {30, 40}, 1e-9, c.what);
        expectZ(load.impedance(c.f2Hz), 50, 1e-9, c.what);
    }
}

TEST(TouchstoneLoad, InterpolatesTheReflectionLinearlyAndRefusesBeyondTheEnds) {
    const Load load = Load::measured(parseTouchstoneOnePort("# MHZ S RI R 50\n1 0 0.5\n2 0 0\n"
                                                            "3 -0.5 0\n",
                                                            "ant.s1p"));
    // Half way S11 is j0.25: 50 (1 + j0.25) / (1 - j0.25) = 50 (15 + 8j) / 17,
    // not the 40+j20 that a straight line in Z would give.
    expectZ(load.impedance(1.5e6), Complex(750, 400) / 17.0, 1e-9, "between the first two");
    // S11 = -0.125 at 2.25 MHz: 50 * 0.875 / 1.125.
    expectZ(load.impedance(2.25e6), 50 * 0.875 / 1.125, 1e-9, "between the last two");
    // S11 = -0.5 gives 50 * 0.5 / 1.5.
    expectZ(load.impedance(3e6), 50.0 / 3, 1e-9, "at the last");
    // A frequency that rounding has put a millionth of a hertz under the first point still counts
    // as inside, whereas 0.9 MHz below is refused.
    expectZ(load.impedance(1e6 * (1 - 1e-12)), {30, 40}, 1e-6, "a rounding below the first");
    EXPECT_EQ(messageOf([&] { (void)load.impedance(0.9e6); }),
              "ant.s1p: 0.9 MHz lies outside the file's 1 MHz to 3 MHz");
    EXPECT_NE(messageOf([&] { (void)load.impedance(3.1e6); }).find("outside"), std::string::npos);
    EXPECT_EQ(load.description(), "ant.s1p (3 points, 1 MHz to 3 MHz, R 50)");
}

TEST(TouchstoneLoad, RefusesBadFilesNamingTheLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Lines are counted from 1, with the option line included. Y = 0 is an open circuit, so |S11|
    // = 1 and the load takes no power. Z = -1 makes the denominator z + 1 zero, so its expected
    // text stops before the figure.
    for (const Case& c : {
             Case{"1 0 0\n", "f.s1p, line 1: data before the option line"},
             Case{"! only a comment\n", "f.s1p: no option line"},
             Case{"# MHZ S RI\n! none\n", "f.s1p: no data"},
             Case{"# MHZ S RI\n1 0 0\n2 0\n", "f.s1p, line 3: 2 values; each point"},
             Case{"# MHZ S RI\n1 0 0 2 0 0 0\n", "f.s1p, line 2: 7 values"},
             Case{"# MHZ S RI\n1 0 x\n", "f.s1p, line 2: 'x' is not a number"},
             Case{"# MHZ S RI\n2 0 0\n1 0 0\n", "f.s1p, line 3: the frequency 1 MHz is not above"},
             Case{"# MHZ S RI\n1 0 0\n1 0 0\n", "f.s1p, line 3: the frequency 1 MHz is not above"},
             Case{"# MHZ S RI\n-1 0 0\n", "f.s1p, line 2: the frequency must not be below 0"},
             Case{"# MHZ S MA\n1 1 0\n", "f.s1p, line 2: the load at 1 MHz has |S11| = 1;"},
             Case{"# MHZ S MA\n1 -0.5 0\n", "f.s1p, line 2: a magnitude must not be below 0"},
             Case{"# MHZ Z RI\n1 -1 0\n", "f.s1p, line 2: the load at 1 MHz has |S11| = "},
             Case{"# MHZ Y RI\n1 0 0\n", "f.s1p, line 2: the load at 1 MHz has |S11| = 1;"},
             Case{"# MHZ G RI\n", "f.s1p, line 1: G parameters describe a two-port"},
             Case{"# MHZ S XY\n", "f.s1p, line 1: 'XY' is not an option of the # line"},
             Case{"# MHZ S RI R\n", "f.s1p, line 1: R without its resistance"},
             Case{"# MHZ S RI R 0\n", "f.s1p, line 1: the reference resistance must lie above"},
             Case{"[Version] 2.0\n", "f.s1p, line 1: '[Version]' is a Touchstone 2.0 keyword"},
         }) {
        const std::string message =
            messageOf([&] { (void)parseTouchstoneOnePort(c.text, "f.s1p"); });
        // Searching backwards from position 0 can match only at the start, so each expected text
        // is a prefix and the rest of the message may vary.
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << c.text << "gave: " << message;
    }
}

TEST(TouchstoneLoad, ReadsTheFileAndNamesOneThatCannotBeRead) {
    const test::TempDir dir;
    dir.write("load.s1p", "# MHZ Z RI R 75\n14 1 0\n");
    const std::string path = (dir / "load.s1p").string();
    // The 1 MHz passed as fo lies outside this file, whose single point is at 14 MHz, and the load
    // is still accepted.
    const Load load = loadFromText(path, 1e6);
    EXPECT_EQ(load.kind(), Load::Kind::measured);
    expectZ(load.impedance(14e6), 75, 1e-12, "R 75");
    const std::string missing = (dir / "none.s1p").string();
    EXPECT_EQ(
        messageOf([&] { (void)loadFromText(missing, 1e6); }).rfind(missing + ": cannot be read", 0),
        0u);
    // The same call also takes an impedance: -10 ohm at 2 MHz is a capacitor, so its reactance
    // halves to -5 ohm at 4 MHz.
    EXPECT_EQ(loadFromText("25-j10", 2e6).impedance(4e6), Complex(25, -5));
}

} // namespace
} // namespace vorb::rf
