// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The group delay column against this test's own: each network's EMF per
// volt across R2 from its node equations, and -d(phase)/d(omega) of its
// inverse by a centred difference over a step far finer than any sweep.
// The sweep's own grid must not matter: 3 points and 100,001 agree alike,
// and so does a Q of 1000 on the default sweep.
#include "support/TempDir.h"
#include "tools/DesignCommand.h"

#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace vorb::test {
namespace {

using nlohmann::json;
using Complex = std::complex<double>;

struct Terminated {
    double R1, R2;
    double C1, L, C2; // F and H
    double QuL = INFINITY, QuC = INFINITY;
    double wo = 0; // the fixed law's omega; 0 for the constant law
};

// The part's impedance with its series resistance: |X| / Qu at wo, or at w.
Complex zL(const Terminated& n, double L, double w) {
    return {(n.wo > 0 ? n.wo : w) * L / n.QuL, w * L};
}

Complex zC(const Terminated& n, double C, double w) {
    return {1 / ((n.wo > 0 ? n.wo : w) * C * n.QuC), -1 / (w * C)};
}

// E / V2 for the lowpass pi (shunt C1, series L, shunt C2).
Complex piEmf(const Terminated& n, double w) {
    const Complex IL = 1.0 / n.R2 + 1.0 / zC(n, n.C2, w);
    const Complex V1 = 1.0 + zL(n, n.L, w) * IL;
    return V1 + n.R1 * (V1 / zC(n, n.C1, w) + IL);
}

// E / V2 for the highpass T (series C1, shunt L, series C2).
Complex tEmf(const Terminated& n, double w) {
    const Complex I2 = 1.0 / n.R2;
    const Complex Vm = 1.0 + I2 * zC(n, n.C2, w);
    const Complex I1 = I2 + Vm / zL(n, n.L, w);
    const Complex V1 = Vm + I1 * zC(n, n.C1, w);
    return V1 + n.R1 * I1;
}

// -d arg(V2 / E)/d omega = d arg(E / V2)/d omega, seconds.
double delayOf(Complex (*emf)(const Terminated&, double), const Terminated& n, double f) {
    const double w = 2 * std::numbers::pi * f, h = 1e-6 * w;
    return std::arg(emf(n, w + h) / emf(n, w - h)) / (2 * h);
}

struct Columns {
    std::vector<double> f, lowpass, highpass;
};

Columns delays(const std::string& csv) {
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);
    std::vector<std::string> names;
    for (std::istringstream h(line); std::getline(h, line, ',');)
        names.push_back(line);
    Columns c;
    for (std::string row; std::getline(in, row);) {
        std::istringstream r(row);
        for (std::size_t i = 0; std::getline(r, line, ','); ++i) {
            if (names[i] == "f_MHz") c.f.push_back(std::stod(line) * 1e6);
            if (names[i] == "lowpass_delay_ns") c.lowpass.push_back(std::stod(line) * 1e-9);
            if (names[i] == "highpass_delay_ns") c.highpass.push_back(std::stod(line) * 1e-9);
        }
    }
    return c;
}

Terminated network(const json& doc, const char* name) {
    const json& p = doc[name]["parts"];
    const char* L = std::string(name) == "lowpass" ? "Ls" : "Lp";
    const json& q = doc["losses"];
    const auto Qu = [](const json& v) { return v.is_null() ? INFINITY : v.get<double>(); };
    const double wo = 2 * std::numbers::pi * doc["inputs"]["fo_MHz"].get<double>() * 1e6;
    return {doc["inputs"]["R1_ohm"],
            doc["inputs"]["R2_ohm"],
            p["C1"]["built"],
            p[L]["built"],
            p["C2"]["built"],
            Qu(q["QuL"]),
            Qu(q["QuC"]),
            q["law"] == "fixed" ? wo : 0.0};
}

void expectOwnDelays(const std::vector<std::string>& args, std::size_t points) {
    TempDir dir;
    std::vector<std::string> csv = args;
    csv.insert(csv.end(), {"--csv", "-"});
    const ProcessResult r = runDesignHere(csv, dir.path());
    ASSERT_EQ(r.exitStatus, 0) << r.errors;
    const Columns c = delays(r.output);
    ASSERT_EQ(c.f.size(), points);
    ASSERT_EQ(c.lowpass.size(), points);
    ASSERT_EQ(c.highpass.size(), points);
    const json doc = designJson(args, dir.path());
    const Terminated lp = network(doc, "lowpass"), hp = network(doc, "highpass");
    int off = 0;
    for (std::size_t i = 0; i < points; ++i) {
        const double lpOwn = delayOf(piEmf, lp, c.f[i]), hpOwn = delayOf(tEmf, hp, c.f[i]);
        const bool ok = std::fabs(c.lowpass[i] / lpOwn - 1) <= 1e-3 &&
                        std::fabs(c.highpass[i] / hpOwn - 1) <= 1e-3;
        if (!ok && ++off <= 5)
            ADD_FAILURE() << "at " << c.f[i] << " Hz: lowpass " << c.lowpass[i] << " s, own "
                          << lpOwn << "; highpass " << c.highpass[i] << " s, own " << hpOwn;
    }
    EXPECT_EQ(off, 0);
}

const std::vector<std::string> kTank{"--fo", "1.8",  "--fx", "3.6", "--r1",
                                     "3000", "--r2", "50",   "--q", "12"};

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST(GroupDelay, ThreePointsAgreeWithTheNetworksOwnPhaseSlope) {
    expectOwnDelays(with(kTank, {"--sweep", "0.18:18:3"}), 3);
}

TEST(GroupDelay, AHundredThousandAndOnePointsAgreeAlike) {
    expectOwnDelays(with(kTank, {"--sweep", "0.18:18:100001"}), 100001);
}

TEST(GroupDelay, AHighQNeedsNoFinerGrid) {
    expectOwnDelays({"--fo", "1.8", "--r1", "3000", "--r2", "50", "--q", "1000"}, 401);
}

TEST(GroupDelay, LossyPartsUnderEitherLaw) {
    for (const char* law : {"fixed", "constant"})
        expectOwnDelays(with(kTank, {"--qu-l", "40", "--qu-c", "300", "--q-law", law, "--sweep",
                                     "0.18:18:201"}),
                        201);
}

} // namespace
} // namespace vorb::test
