// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The capacitors found at the band edges, put in a netlist written here and
// run by ngspice with the plate as a 1 A AC current source: the voltage at
// the plate is then Zin, which must be R1.
#include "rf/TankRetune.h"
#include "support/Oracles.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <string_view>

namespace vorb::test {
namespace {

using namespace vorb::rf;

// Fifteen significant digits, with an exponent where needed: 114 pF is written as 1.14e-10, and
// the rounding stays far below the 1e-7 the test allows.
std::string value(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", v);
    return text;
}

// Each part from node `from` to node `to` (ground for a shunt arm), its
// loss a resistor in series.
std::string netlist(const TankNetwork& net, double f, const Losses& losses, double R2) {
    // SPICE takes the first line as a title, so the source has to come after it. Its current runs
    // from ground through the source into n0, which makes the voltage there +Zin; with the two
    // nodes swapped the sign would flip.
    std::ostringstream text;
    text << "tank at a band edge\nI1 0 n0 AC 1\n";
    // A series arm moves on to a new node and a shunt arm stays where it is, so a pi runs n0 to 0,
    // n0 to n1, n1 to 0. The second counter names the nodes between a part and its loss resistor.
    int node = 0, inner = 0;
    for (const TankPart& p : net.parts) {
        std::ostringstream from, to;
        from << 'n' << node;
        if (p.place == ArmPlace::series)
            to << 'n' << ++node;
        else
            to << '0';
        // Worked out at f and written as a plain number, so a lossy netlist holds for that one
        // frequency.
        const double R = partResistance(p.part, f, losses);
        std::string at = from.str();
        if (R > 0) {
            std::ostringstream mid;
            mid << 'm' << inner++;
            text << 'R' << p.name << ' ' << at << ' ' << mid.str() << ' ' << value(R) << '\n';
            at = mid.str();
        }
        // SPICE tells the kind of element by the first letter of its name, so the part names must
        // begin with C or L.
        text << p.name << ' ' << at << ' ' << to.str() << ' ' << value(p.part.value) << '\n';
    }
    text << "R2 n" << node << " 0 " << value(R2) << '\n';
    // A sweep of one point. The run has to end by itself with status 0, which the test checks, and
    // print enough digits for a comparison to 1e-7.
    text << ".control\nset noaskquit\nset numdgt=12\nac lin 1 " << value(f) << ' ' << value(f)
         << "\nprint vr(n0) vi(n0)\nquit 0\n.endc\n.end\n";
    return text.str();
}

// True means the label was found; reading starts just past it and the three characters of " = ".
bool printed(const std::string& output, const char* name, double& v) {
    const std::size_t at = output.find(std::string(name) + " = ");
    if (at == std::string::npos) return false;
    std::istringstream(output.substr(at + std::string(name).size() + 3)) >> v;
    return true;
}

TEST(TankNgspice, RetunedCapacitorsMatchR1AtTheBandEdges) {
    VORB_NEED_ORACLE(!std::string_view(VORB_NGSPICE).empty(), "ngspice");
    const double R1 = 2500, R2 = 50;
    TempDir dir;
    for (const char* name : {"160m", "40m", "20m", "10m"}) {
        const Band band = parseBand(name);
        const double fo = band.design_Hz();
        const TankNetwork nets[] = {piNetwork(designPi(R1, R2, fo, 12, QDefinition::total)),
                                    piLNetwork(designPiL(R1, R2, defaultMiddleResistance(R1, R2),
                                                         fo, 12, QDefinition::r1))};
        for (const TankNetwork& net : nets) {
            for (const Losses& losses : {Losses{}, Losses{150, 1000, QLaw::fixed, fo}}) {
                for (const double f : {band.low_Hz, band.high_Hz}) {
                    SCOPED_TRACE(testing::Message()
                                 << name << ", " << net.parts.size() << " parts, at " << f
                                 << " Hz, Qu(L) " << losses.QuL);
                    // The coil keeps its value from fo; the two capacitors alone bring the match
                    // to the band edge.
                    const Retune r = retuneTank(net, f, R1, R2, losses);
                    ASSERT_TRUE(r.matched);
                    dir.write("tank.cir", netlist(withCapacitors(net, r.C1, r.C2), f, losses, R2));
                    const ProcessResult spice =
                        runProcess(VORB_NGSPICE, {"-b", "tank.cir"}, dir.path());
                    ASSERT_EQ(spice.exitStatus, 0) << spice.errors << *dir.read("tank.cir");
                    double re = 0, im = 0;
                    ASSERT_TRUE(printed(spice.output, "vr(n0)", re) &&
                                printed(spice.output, "vi(n0)", im))
                        << spice.output;
                    const Complex Zin(re, im);
                    EXPECT_NEAR(re / R1, 1, 1e-7);
                    EXPECT_NEAR(im / R1, 0, 1e-7);
                    // 40 dB is a reflection of 0.01. An exact match gives infinity here, which
                    // passes too.
                    EXPECT_GE(-20 * std::log10(abs((Zin - R1) / (Zin + R1))), 40);
                }
            }
        }
    }
}

} // namespace
} // namespace vorb::test
