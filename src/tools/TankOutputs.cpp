// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/TankOutputs.h"

#include "rf/Ratings.h"
#include "tools/OptionValues.h"
#include "tools/PartText.h"
#include "tools/ReportText.h"
#include "tools/TextFormat.h"
#include "tools/plot/AdaptiveSweep.h"
#include "tools/plot/CairoRenderer.h"
#include "tools/plot/DesignPlot.h"
#include "tools/plot/ReportPage.h"
#include "tools/plot/ResponsePlot.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

namespace vorb::tools {

namespace {

// Factors from the SI values the run holds to the units the text report prints: 2.5e-10 F times
// 1e12 is 250 pF.
constexpr double kPicofarads = 1e12;
constexpr double kMicrohenries = 1e6;

// Anything that is not a capacitor is shown as a coil: 2.5e-10 F gives "250.0" and 4.7e-6 H gives
// "4.700". The unit stands in the table's heading.
std::string valueText(const rf::Part& p) {
    return p.kind == rf::PartKind::capacitor ? format("%.1f", p.value * kPicofarads)
                                             : format("%.3f", p.value * kMicrohenries);
}

std::string qDefinitionText(rf::QDefinition d) {
    return d == rf::QDefinition::r1 ? "Q = R1 / X(C1), --q-def r1"
                                    : "Q = Q1 + Q2 of the pi, --q-def total";
}

// A harmonic's level; none for a pulse without it (class A's sine).
std::string levelText(const rf::HarmonicLevel& h) {
    // An infinite level marks a harmonic the current pulse does not contain, and would otherwise
    // print as "inf".
    if (std::isinf(h.dBc)) return "none";
    return format("%.1f%s", h.dBc, h.pass ? "" : "*");
}

// Gives the two band-edge settings as low-high, in pF. With tune set it takes C1 less the offset,
// else C2; callers pass cout for the tune capacitor and 0 for the load. An edge that could not be
// matched shows as "-", so a high edge without a match reads "231.4--".
std::string edgeText(const rf::Retune& low, const rf::Retune& high, double offset, bool tune) {
    const auto value = [&](const rf::Retune& r) {
        return r.matched ? format("%.1f", ((tune ? r.C1 : r.C2) - offset) * kPicofarads)
                         : std::string("-");
    };
    return value(low) + "-" + value(high);
}

// Bands and flags are tied together by name alone, so two bands of the same name would share their
// flags.
bool flagged(const TankRun& run, const std::string& band) {
    for (const rf::TankFlag& f : run.ranges.flags)
        if (f.band == band) return true;
    return false;
}

// Serves both the text report and the printed page, which splits it at the newlines, so each line
// here becomes a line there.
void reportHeading(const TankRun& run, std::ostream& out) {
    const TankSettings& s = run.settings;
    out << format("Tank: plate load R1 %g ohm", s.R1);
    // The valve's figures are shown only when all three are known, since each of them is
    // dereferenced here.
    if (s.plateV && s.plateA && s.amplifierClass)
        out << format(" (%g V, %g mA, class %s: R1 = V / (%g I))", *s.plateV, *s.plateA * 1e3,
                      rf::amplifierClassName(*s.amplifierClass),
                      rf::plateLoadFactor(*s.amplifierClass));
    out << format(" to R2 %g ohm\n", s.R2);
    out << format("Network: %s, loaded Q %g (%s)", s.topology->legend, s.Q,
                  qDefinitionText(s.qDefinition).c_str());
    if (s.topology == &rf::tankPiL()) out << format(", through %.4g ohm", s.Rmid);
    out << "\n";
    out << format("Tune capacitor = C1 - cout %g pF; harmonics for %g degrees' conduction against ",
                  s.cout_F * kPicofarads, s.conductionDeg);
    // An empty limit stands for the default, which depends on the harmonic's frequency and so
    // takes two figures to describe.
    out << (s.spurLimitDb ? format("%g dB below the fundamental", *s.spurLimitDb)
                          : std::string("43 dB below the fundamental under 30 MHz, 60 dB from "
                                        "30 MHz"))
        << " (* fails)\n";
}

// Heading and rows are built apart, so they have to agree in the order and width of the columns:
// parts, coils if asked for, edges, return loss, harmonics, efficiency. A column added to one must
// be added to the other.
void bandTable(const TankRun& run, std::ostream& out) {
    const rf::Topology& t = *run.settings.topology;
    std::string head = format("\n%-8s%9s", "band", "f MHz");
    for (const rf::PartSlot& p : t.parts)
        head += format(
            "%9s",
            format("%s %s", p.name, p.kind == rf::PartKind::capacitor ? "pF" : "uH").c_str());
    if (run.settings.coil)
        for (const rf::PartSlot& p : t.parts)
            if (p.kind == rf::PartKind::inductor)
                head += format("%14s", format("%s turns/mm", p.name).c_str());
    head += format("%15s%15s%8s", "tune pF edges", "load pF edges", "RL dB");
    // The rows print b.harmonics as it comes, so that list must run from the second harmonic to
    // the highest without gaps.
    for (int n = 2; n <= rf::kHighestHarmonic; ++n)
        head += format("%7s", format("H%d dBc", n).c_str());
    head += format("%7s\n", "eff %");
    out << head;
    for (const TankBand& b : run.bands) {
        // The mark "!" is joined to the name before padding, so a flagged band keeps the column's
        // width; rangesAndFlags prints the reasons.
        out << format("%-8s%9.4f", (b.band.name + (flagged(run, b.band.name) ? "!" : "")).c_str(),
                      b.fMHz());
        for (const rf::Part& p : b.analysed().built.parts)
            out << format("%9s", valueText(p).c_str());
        // coils has a place for each part, empty where the part has no coil; the empty ones are
        // passed over to match the heading, which counts inductors only. An entry reads
        // turns/length, as in "12.5/40".
        if (run.settings.coil)
            for (const auto& c : b.coils)
                if (c)
                    out << format("%14s", format("%.1f/%.0f%s", c->turns, c->length_mm,
                                                 c->withinWheelerRange ? "" : "~")
                                              .c_str());
        const rf::Retune &lo = b.retune.low, &hi = b.retune.high;
        // The tune capacitor works in parallel with cout, so cout is taken off C1; the load
        // capacitor is printed as it is. With C1 at 250 pF and cout at 20 pF, the tune reading is
        // 230.0.
        out << format("%15s%15s", edgeText(lo, hi, run.settings.cout_F, true).c_str(),
                      edgeText(lo, hi, 0, false).c_str());
        // Return loss is counted positive, so the smaller of the two is the worse edge.
        out << format("%8.1f", std::min(lo.RL_dB, hi.RL_dB));
        for (const rf::HarmonicLevel& h : b.harmonics)
            out << format("%7s", levelText(h).c_str());
        out << format("%7.2f\n", 100 * b.power.efficiency);
    }
    out << "tune and load pF edges: retuned at the band's low and high edge with the coils held; "
           "RL the worse edge's\n";
    if (run.settings.coil)
        out << format("coils: %g mm diameter, %g mm pitch, by Wheeler's formula (about 1 %% for a "
                      "length above 0.4 diameter; ~ marks a shorter coil, which reads low)\n",
                      run.settings.coil->d_mm, run.settings.coil->pitch_mm);
}

// Prints nothing without --power. With it, each band must carry its stress, and with --swr its
// worst case too, as both are dereferenced here without a test.
void stressTable(const TankRun& run, std::ostream& out) {
    const TankSettings& s = run.settings;
    if (!s.power_W) return;
    const rf::Topology& t = *s.topology;
    out << format("\nAt %g W into the load: the plate's input, the loss in each part, peak volts "
                  "on each capacitor, rms amperes in each coil\n",
                  *s.power_W);
    std::string head = format("%-8s%9s%9s", "band", "in W", "loss W");
    for (const rf::PartSlot& p : t.parts)
        head += format("%9s", format("%s W", p.name).c_str());
    for (const rf::PartSlot& p : t.parts)
        head += format(
            "%9s",
            format("%s %s", p.name, p.kind == rf::PartKind::capacitor ? "Vpk" : "A").c_str());
    if (s.plateV) head += format("%10s", "block Vpk");
    out << head << "\n";
    for (const TankBand& b : run.bands) {
        out << format("%-8s%9.1f%9.2f", b.band.name.c_str(), b.power.input_W, b.power.loss_W);
        for (double w : b.power.part_W)
            out << format("%9.2f", w);
        // The stress list runs parallel to the topology's parts, so the index finds the kind.
        // Capacitors show peak volts without decimals, coils rms amperes with two.
        for (std::size_t i = 0; i < b.stress->parts.size(); ++i) {
            const rf::TankPartStress& p = b.stress->parts[i];
            const bool c = t.parts[i].kind == rf::PartKind::capacitor;
            out << format(c ? "%9.0f" : "%9.2f", c ? p.Vpeak : p.Irms);
        }
        if (s.plateV) out << format("%10.0f", b.stress->blockingVpeak);
        out << "\n";
    }
    // The second table has the same part columns, but each figure is the highest over the load's
    // phase, taken for that part by itself; the figures in a row need not occur together.
    if (!s.swr) return;
    out << format("Worst over the phase of a load of SWR %g (the plate current held):\n", *s.swr);
    out << format("%-8s", "band");
    for (const rf::PartSlot& p : t.parts)
        out << format(
            "%9s",
            format("%s %s", p.name, p.kind == rf::PartKind::capacitor ? "Vpk" : "A").c_str());
    // Without a plate voltage the last heading is ten blanks, and the rows leave that column out.
    out << format("%10s%10s\n", "plate Vpk", s.plateV ? "block Vpk" : "");
    for (const TankBand& b : run.bands) {
        out << format("%-8s", b.band.name.c_str());
        for (std::size_t i = 0; i < b.worst->parts.size(); ++i) {
            const rf::TankPartWorst& p = b.worst->parts[i];
            const bool c = t.parts[i].kind == rf::PartKind::capacitor;
            out << format(c ? "%9.0f" : "%9.2f", c ? p.Vpeak.value : p.Irms.value);
        }
        out << format("%10.0f", b.worst->plateVpeak.value);
        if (s.plateV) out << format("%10.0f", b.worst->blockingVpeak.value);
        out << "\n";
    }
}

void rangesAndFlags(const TankRun& run, std::ostream& out) {
    const auto range = [](const rf::CapacitorRange& r) {
        // A range whose maximum is not above zero holds no usable setting, so no limits or ratio
        // are printed.
        if (!(r.max > 0)) return std::string("none");
        // From 40 pF to 400 pF the ratio reads 10.0 : 1. A minimum of zero would divide by zero,
        // so the ratio is set to infinity there.
        return format("%.1f pF to %.1f pF (%.1f : 1)", r.min * kPicofarads, r.max * kPicofarads,
                      r.min > 0 ? r.max / r.min : INFINITY);
    };
    out << "\nCapacitor ranges over the bands:\n";
    out << "  tune (C1 - cout): " << range(run.ranges.tune) << "\n";
    out << "  load (C2):        " << range(run.ranges.load) << "\n";
    out << "\nFlags:";
    if (run.ranges.flags.empty()) {
        out << " none\n";
        return;
    }
    out << "\n";
    for (const rf::TankFlag& f : run.ranges.flags)
        out << "  " << f.message << "\n";
}

// The ideal and built networks hold the same parts in the same order, so one index serves both.
// Values stay in farads and henries, with the unit named beside them.
Json partsJson(const NetworkAnalysis& n) {
    Json parts;
    for (std::size_t i = 0; i < n.ideal.parts.size(); ++i)
        parts[rf::partName(n.ideal, i)] = {{"ideal", n.ideal.parts[i].value},
                                           {"built", n.built.parts[i].value},
                                           {"unit", unitOf(n.ideal.parts[i])},
                                           {"place", rf::placementName(rf::placement(n.ideal, i))},
                                           {"arm", rf::armOf(n.ideal, i)}};
    return parts;
}

// An edge without a match has no capacitor settings, so all three become null and cannot be taken
// for real values; matched and RL_dB are written either way. tune_F is C1_F less cout.
Json edgeJson(const rf::Retune& r, double fHz, double cout) {
    const auto value = [&](double v) { return r.matched ? Json(v) : Json(nullptr); };
    return {{"f_MHz", fHz / 1e6},  {"matched", r.matched},  {"tune_F", value(r.C1 - cout)},
            {"C1_F", value(r.C1)}, {"load_F", value(r.C2)}, {"RL_dB", r.RL_dB}};
}

// Gathers one band's results, in SI units but for the frequencies in MHz. The sections power,
// stress, coils and sweep appear only when their options were given, so a reader must test for
// them; the other keys are there for each band.
Json bandJson(const TankRun& run, const TankBand& b, const Features& shared) {
    const TankSettings& s = run.settings;
    const NetworkAnalysis& n = b.analysed();
    Json j = {{"name", b.band.name},
              {"f_MHz", decimalOf(b.run.plan.state.inputs.fo)},
              {"low_MHz", b.band.low_Hz / 1e6},
              {"high_MHz", b.band.high_Hz / 1e6},
              {"topology", n.topology().key},
              {"parts", partsJson(n)}};
    // JSON has no infinity, so a harmonic absent from the pulse gets null as its level.
    Json harmonics = Json::array();
    for (const rf::HarmonicLevel& h : b.harmonics)
        harmonics.push_back({{"n", h.n},
                             {"dBc", std::isinf(h.dBc) ? Json(nullptr) : Json(h.dBc)},
                             {"limit_dBc", h.limit_dBc},
                             {"pass", h.pass}});
    j["harmonics"] = std::move(harmonics);
    j["efficiency"] = b.power.efficiency;
    j["edges"] = {{"low", edgeJson(b.retune.low, b.band.low_Hz, s.cout_F)},
                  {"high", edgeJson(b.retune.high, b.band.high_Hz, s.cout_F)}};
    j["at_f"] = {{"G_dB", n.figures.atFo.G_dB}, {"RL_dB", n.figures.atFo.RL_dB}};
    if (s.power_W) {
        // part_W follows the order of the built parts, and the names make the entries independent
        // of that order.
        Json loss;
        for (std::size_t i = 0; i < b.power.part_W.size(); ++i)
            loss[rf::partName(n.built, i)] = b.power.part_W[i];
        j["power"] = {{"load_W", b.power.load_W},
                      {"input_W", b.power.input_W},
                      {"loss_W", b.power.loss_W},
                      {"parts_W", std::move(loss)}};
        // Volts and amperes are both given for each part, whatever its kind, where the text report
        // shows just the one that matters for it.
        Json matched;
        for (std::size_t i = 0; i < b.stress->parts.size(); ++i)
            matched[rf::partName(n.built, i)] = {{"Vpeak", b.stress->parts[i].Vpeak},
                                                 {"Irms", b.stress->parts[i].Irms}};
        // The blocking capacitor carries the DC plate voltage, so without that voltage its peak is
        // unknown and written as null.
        Json stress = {{"parts", std::move(matched)},
                       {"plate_Vpeak", b.stress->plateVpeak},
                       {"blocking_Vpeak", s.plateV ? Json(b.stress->blockingVpeak) : Json()}};
        // Present when an SWR was asked for; its figures are the highest over the load's phase.
        if (b.worst) {
            Json worst;
            for (std::size_t i = 0; i < b.worst->parts.size(); ++i)
                worst[rf::partName(n.built, i)] = {{"Vpeak", b.worst->parts[i].Vpeak.value},
                                                   {"Irms", b.worst->parts[i].Irms.value}};
            stress["swr"] = {
                {"swr", b.worst->swr},
                {"parts", std::move(worst)},
                {"plate_Vpeak", b.worst->plateVpeak.value},
                {"blocking_Vpeak", s.plateV ? Json(b.worst->blockingVpeak.value) : Json()}};
        }
        j["stress"] = std::move(stress);
    }
    if (s.coil) {
        Json coils;
        // Parts without a coil are skipped, so the object names inductors only.
        for (std::size_t i = 0; i < b.coils.size(); ++i)
            if (const auto& c = b.coils[i])
                coils[rf::partName(n.built, i)] = {{"turns", c->turns},
                                                   {"length_mm", c->length_mm},
                                                   {"within_wheeler_range", c->withinWheelerRange}};
        j["coils"] = std::move(coils);
    }
    // The flags are kept for the whole run; the ones with this band's name are copied here, and a
    // band without flags gets an empty array.
    Json flags = Json::array();
    for (const rf::TankFlag& f : run.ranges.flags)
        if (f.band == b.band.name) flags.push_back(f.message);
    j["flags"] = std::move(flags);
    // n.sweep can be dereferenced here because TankOptions::wantsSweep asks for the whole sweep
    // when JSON and --sweep come together. The frequencies are written once, as tank.sweep_f_MHz,
    // and match these arrays by index.
    if (b.run.plan.sweep.asked) {
        Json G = Json::array(), RL = Json::array();
        for (const rf::PointAnalysis& p : n.sweep->points) {
            G.push_back(p.G_dB);
            RL.push_back(p.RL_dB);
        }
        j["sweep"] = {{"G_dB", std::move(G)}, {"RL_dB", std::move(RL)}};
    }
    // Comes last, so the features add to an object that already holds the band's own entries.
    for (const auto& f : shared)
        f->addNetworkJson(b.run, n, j);
    return j;
}

} // namespace

// Needs at least one band and the losses as the first shared feature. The parts that concern the
// whole tank come first, then what the remaining features report, band by band.
std::string tankReport(const TankRun& run, const Features& shared) {
    std::ostringstream out;
    reportHeading(run, out);
    const Analysis& first = run.bands.front().run;
    // The losses' line; the other shared features report per band.
    shared.front()->report(first, out);
    bandTable(run, out);
    stressTable(run, out);
    rangesAndFlags(run, out);
    // Starts at 1 because the losses have been printed above, once for all bands.
    for (const TankBand& b : run.bands)
        for (std::size_t k = 1; k < shared.size(); ++k)
            shared[k]->report(b.run, out);
    return out.str();
}

// The entries of the shared features stand at the top level and are taken from the first band's
// run; the tank's settings, the ranges and the bands go under "tank".
Json tankDocument(const TankRun& run, const Features& shared) {
    const TankSettings& s = run.settings;
    Json doc = Json::object();
    doc["program"] = {{"name", "vorb-design"}, {"command", "tank"}};
    // The list holds unique pointers, so the comparison is by identity. The sweep feature must be
    // the last in the list for this to leave out the right one.
    for (const auto& f : shared)
        if (f != shared.back()) f->addJson(run.bands.front().run, doc); // the sweep goes by band
    // A figure that was not given is written as null and its key kept, so each document has the
    // same keys here; R_mid_ohm, which belongs to the pi-L, is the exception.
    const auto optional = [](const std::optional<double>& v) { return v ? Json(*v) : Json(); };
    Json tank = {
        {"R1_ohm", s.R1},
        {"R2_ohm", s.R2},
        {"topology", s.topology->key},
        {"Q", s.Q},
        {"q_definition", rf::qDefinitionName(s.qDefinition)},
        {"cout_F", s.cout_F},
        {"conduction_deg", s.conductionDeg},
        {"plate_V", optional(s.plateV)},
        {"plate_mA", s.plateA ? Json(*s.plateA * 1e3) : Json()},
        {"class", s.amplifierClass ? Json(rf::amplifierClassName(*s.amplifierClass)) : Json()},
        {"power_W", optional(s.power_W)}};
    if (s.topology == &rf::tankPiL()) tank["R_mid_ohm"] = s.Rmid;
    const auto range = [](const rf::CapacitorRange& r) {
        return Json{{"min_F", r.min}, {"max_F", r.max}};
    };
    tank["ranges"] = {{"tune", range(run.ranges.tune)}, {"load", range(run.ranges.load)}};
    Json bands = Json::array();
    for (const TankBand& b : run.bands)
        bands.push_back(bandJson(run, b, shared));
    tank["bands"] = std::move(bands);
    // A sweep asked for is the same for all bands, so the first band's frequencies serve them all.
    if (run.bands.front().run.plan.sweep.asked) {
        Json f = Json::array();
        for (double hz : run.bands.front().run.sweepHz)
            f.push_back(hz / 1e6);
        tank["sweep_f_MHz"] = std::move(f);
    }
    doc["tank"] = std::move(tank);
    return doc;
}

// Writes one of two tables. With --sweep there is a row per frequency and two columns per band;
// without it a row per band with parts, edges, harmonics and efficiency.
std::string tankCsv(const TankRun& run) {
    std::string text;
    const TankBand& first = run.bands.front();
    if (first.run.plan.sweep.asked) {
        text = "f_MHz";
        // Two bands, 40m and 20m, give f_MHz,40m_G_dB,40m_RL_dB,20m_G_dB,20m_RL_dB. The rows below
        // follow the same order.
        for (const TankBand& b : run.bands)
            text += "," + b.band.name + "_G_dB," + b.band.name + "_RL_dB";
        text += "\n";
        // Point i of each band lies at sweepHz[i] of the first, so the bands' sweeps must have the
        // same length and frequencies.
        for (std::size_t i = 0; i < first.run.sweepHz.size(); ++i) {
            text += shortest(first.run.sweepHz[i] / 1e6);
            for (const TankBand& b : run.bands) {
                const rf::PointAnalysis& p = b.analysed().sweep->points[i];
                text += ',';
                text += shortest(p.G_dB);
                text += ',';
                text += shortest(p.RL_dB);
            }
            text += "\n";
        }
        return text;
    }
    // Values are in farads and henries, unlike the report's pF and uH, and in the digits shortest
    // gives, so they suit further calculation. The return loss is given for both edges, not just
    // the worse one.
    text = "band,f_MHz,low_MHz,high_MHz";
    for (const rf::PartSlot& p : run.settings.topology->parts)
        text += format(",%s_%s", p.name, p.kind == rf::PartKind::capacitor ? "F" : "H");
    text += ",tune_low_F,tune_high_F,load_low_F,load_high_F,RL_low_dB,RL_high_dB";
    for (int n = 2; n <= rf::kHighestHarmonic; ++n)
        text += format(",H%d_dBc", n);
    text += ",efficiency,flagged\n";
    const double cout = run.settings.cout_F;
    for (const TankBand& b : run.bands) {
        text += b.band.name + "," + shortest(b.fMHz()) + "," + shortest(b.band.low_Hz / 1e6) + "," +
                shortest(b.band.high_Hz / 1e6);
        for (const rf::Part& p : b.analysed().built.parts) {
            text += ',';
            text += shortest(p.value);
        }
        // An edge without a match leaves its fields empty; the commas are written regardless, so
        // the later columns keep their places.
        const auto edge = [](const rf::Retune& r, double v) {
            return r.matched ? shortest(v) : std::string();
        };
        const rf::Retune &lo = b.retune.low, &hi = b.retune.high;
        text += "," + edge(lo, lo.C1 - cout) + "," + edge(hi, hi.C1 - cout) + "," +
                edge(lo, lo.C2) + "," + edge(hi, hi.C2) + "," + shortest(lo.RL_dB) + "," +
                shortest(hi.RL_dB);
        for (const rf::HarmonicLevel& h : b.harmonics) {
            text += ',';
            // The comma is already out, so a harmonic absent from the pulse leaves an empty field
            // here.
            if (!std::isinf(h.dBc)) text += shortest(h.dBc);
        }
        text += "," + shortest(b.power.efficiency) + "," +
                (flagged(run, b.band.name) ? "yes" : "no") + "\n";
    }
    return text;
}

namespace {

// What the plot draws of one point: the input reflection normalised to R1, G and RL.
plot::CurveSample curveSample(const rf::PointAnalysis& p, double R1) {
    // Zin equal to R1 gives 0, the chart's centre; three times R1 gives 0.5, and a short circuit
    // gives -1.
    return {std::complex<double>((p.Zin - R1) / (p.Zin + R1)), p.G_dB, p.RL_dB};
}

// The plot's frequencies: the bands' sweep with each band's design frequency
// and harmonics added, refined where any band's curve bends. The CSV keeps
// the sweep as asked.
std::vector<double> tankPlotHz(const TankRun& run, std::vector<plot::FrequencyMark> marks) {
    // The first band's grid stands for all of them: commonSweep or --sweep gives each band the
    // same one.
    const SweepPlan& grid = run.bands.front().run.plan.sweep;
    // The marks were passed by value, so these unnamed ones add a frequency to the curve without
    // appearing among the caller's labels. Marks are in MHz, while the sweep and the list returned
    // are in Hz.
    for (const TankBand& b : run.bands)
        marks.emplace_back("", b.fMHz());
    std::vector<double> f = plot::plotFrequencies(
        rf::sweepFrequencies(grid.startHz, grid.stopHz, grid.points, grid.linear), marks);
    const double R1 = run.settings.R1;
    // Returns the curves of all bands at one frequency, so that the refinement adds a point where
    // any one of them needs it and the bands still share a single list.
    const auto sample = [&](double fHz) {
        std::vector<plot::CurveSample> s;
        for (const TankBand& b : run.bands)
            s.push_back(curveSample(
                rf::analysePoint(b.analysed().built, fHz, b.run.terms, b.run.losses, {}), R1));
        return s;
    };
    return plot::refinedFrequencies(std::move(f), grid.linear, sample);
}

} // namespace

// Feeds both the plot by itself and the one on the report page. The marks must be complete before
// the frequencies are chosen, as the curves get a point at each mark.
plot::PlotInput tankPlotInput(const TankRun& run) {
    const TankSettings& s = run.settings;
    plot::PlotInput input;
    input.title = format("Tank %s: R1 %g \u03a9 to R2 %g \u03a9, Q %g (%s)", s.topology->legend,
                         s.R1, s.R2, s.Q, rf::qDefinitionName(s.qDefinition));
    input.subtitle = plot::designSubtitle("", run.bands.front().run.losses);
    input.smithTitle = "Input at the plate, normalised to R1";
    input.linear = run.bands.front().run.plan.sweep.linear;
    // The second harmonic of a 20m band designed for 14.2 MHz is marked "20m 2f" at 28.4 MHz, with
    // the band's name to tie it to its curve.
    for (const TankBand& b : run.bands)
        for (const rf::HarmonicLevel& h : b.harmonics)
            input.marks.push_back(
                {format("%s %df", b.band.name.c_str(), h.n), h.n * b.fMHz(), b.band.name});
    const std::vector<double> plotHz = tankPlotHz(run, input.marks);
    for (double hz : plotHz)
        input.fMHz.push_back(hz / 1e6);
    const std::size_t count = run.bands.size();
    for (std::size_t k = 0; k < count; ++k) {
        const TankBand& b = run.bands[k];
        // Hues round the wheel from red to violet, lowest band first.
        const double hue =
            0.8 * static_cast<double>(k) / static_cast<double>(std::max<std::size_t>(count - 1, 1));
        // A cosine shifted by a third of a turn per channel keeps each between 0.05 and 0.85. Hue
        // 0 gives 0.85 red with 0.25 green and blue.
        const auto channel = [&](double offset) {
            return 0.45 + 0.4 * std::cos(2 * M_PI * (hue - offset));
        };
        plot::NetworkTrace t;
        t.name = b.band.name;
        t.colour = {channel(0), channel(1.0 / 3), channel(2.0 / 3), 1};
        // The curves are those of the built parts, held in the trace's ideal set. They are
        // computed at plotHz, so each point matches input.fMHz by index.
        for (const rf::PointAnalysis& p :
             rf::sweepNetwork(b.analysed().built, plotHz, b.run.terms, b.run.losses, {}).points) {
            const plot::CurveSample c = curveSample(p, s.R1);
            t.ideal.G.push_back(c.G);
            t.ideal.RL.push_back(c.RL);
            t.ideal.gamma.push_back(c.gamma);
        }
        input.networks.push_back(std::move(t));
    }
    return input;
}

// file serves only to choose the format by its ending; the bytes are returned, not written. The
// ending must be one formatOfName knows, which TankOptions::checkOutputs makes sure of beforehand.
std::string tankPlot(const TankRun& run, const std::string& file) {
    const plot::Plot drawing = plot::buildPlot(tankPlotInput(run), plot::cairoTextWidth()).plot;
    std::string bytes = plot::renderPlot(drawing, *plot::formatOfName(file));
    // Comes after the rendering, which still uses the fonts.
    plot::releaseFontCaches();
    return bytes;
}

namespace {

// The page's counterpart of bandTable, with the harmonics in a section of their own. Here too the
// header and the rows are filled separately and must keep the same order.
plot::ReportSection bandSection(const TankRun& run) {
    const rf::Topology& t = *run.settings.topology;
    plot::ReportSection s{"Parts by band", {{"band", "f MHz"}, {}, {}}, {}};
    for (const rf::PartSlot& p : t.parts)
        s.table.header.emplace_back(p.name);
    if (run.settings.coil)
        for (const rf::PartSlot& p : t.parts)
            if (p.kind == rf::PartKind::inductor)
                s.table.header.push_back(std::string(p.name) + " turns/mm");
    s.table.header.insert(s.table.header.end(), {"tune pF", "load pF", "RL dB", "eff %"});
    for (const TankBand& b : run.bands) {
        std::vector<std::string> row{b.band.name, format("%.4f", b.fMHz())};
        for (const rf::Part& p : b.analysed().built.parts)
            row.push_back(siValue(p));
        // As in the text table, the empty places of parts without a coil are passed over, to agree
        // with the header's inductors.
        if (run.settings.coil)
            for (const auto& c : b.coils)
                if (c)
                    row.push_back(format("%.1f/%.0f%s", c->turns, c->length_mm,
                                         c->withinWheelerRange ? "" : "~"));
        // Same edge texts as in the report: cout taken off for the tune capacitor, nothing for the
        // load.
        const rf::Retune &lo = b.retune.low, &hi = b.retune.high;
        row.push_back(edgeText(lo, hi, run.settings.cout_F, true));
        row.push_back(edgeText(lo, hi, 0, false));
        row.push_back(format("%.1f", std::min(lo.RL_dB, hi.RL_dB)));
        row.push_back(format("%.2f", 100 * b.power.efficiency));
        s.table.rows.push_back(std::move(row));
    }
    s.notes.push_back("tune and load pF: retuned at the band's low and high edge with the coils "
                      "held; RL the worse edge's");
    if (run.settings.coil)
        s.notes.push_back(format("coils: %g mm diameter, %g mm pitch (Wheeler; ~ a coil shorter "
                                 "than 0.4 diameter, which reads low)",
                                 run.settings.coil->d_mm, run.settings.coil->pitch_mm));
    return s;
}

// The columns from H2 up rely on b.harmonics being in that order; the limit closes the row.
plot::ReportSection harmonicSection(const TankRun& run) {
    plot::ReportSection s{"Harmonics at the load, dBc (* above the limit)", {{"band"}, {}, {}}, {}};
    for (int n = 2; n <= rf::kHighestHarmonic; ++n)
        s.table.header.push_back(format("H%d", n));
    s.table.header.push_back("limit");
    for (const TankBand& b : run.bands) {
        std::vector<std::string> row{b.band.name};
        for (const rf::HarmonicLevel& h : b.harmonics)
            row.push_back(levelText(h));
        // The limit is stored as a positive distance below the fundamental and printed with its
        // sign turned, so that it compares with the levels: 43 shows as -43.
        row.push_back(format("%.0f", -b.spurLimitDb));
        s.table.rows.push_back(std::move(row));
    }
    return s;
}

// Every part's most over the bands (and over the SWR's phases), and the
// rating that stands it.
std::optional<plot::ReportSection> tankStressSection(const TankRun& run) {
    const TankSettings& st = run.settings;
    // Without a power there is no stress to list, and the page leaves the section out.
    if (!st.power_W) return std::nullopt;
    const rf::Topology& t = *st.topology;
    plot::ReportSection s{
        format("Stress at %g W into the load, the most over the bands%s; ratings to buy "
               "(%.1f \u00d7 it)",
               *st.power_W, st.swr ? format(" and SWR %g", *st.swr).c_str() : "",
               rf::kRatingMargin),
        {{"part", "V peak", "I rms", "on band", "buy"}, {}, {}},
        {}};
    // Kept outside the loop over the parts because the blocking capacitor is not one of the
    // network's; each pass over the bands finds the same maximum again.
    double blocking = 0;
    for (std::size_t i = 0; i < t.parts.size(); ++i) {
        double V = 0, I = 0;
        std::string band;
        for (const TankBand& b : run.bands) {
            if (!b.stress) continue;
            double v = b.stress->parts[i].Vpeak, a = b.stress->parts[i].Irms;
            // Takes the greater of the matched figure and the one at the SWR, so the rating covers
            // both.
            if (b.worst) {
                v = std::max(v, b.worst->parts[i].Vpeak.value);
                a = std::max(a, b.worst->parts[i].Irms.value);
            }
            const bool capacitor = t.parts[i].kind == rf::PartKind::capacitor;
            if (capacitor ? v > V : a > I) band = b.band.name;
            // The two maxima are kept apart and can come from different bands, while the band
            // named belongs to the one that counts for the part's kind.
            V = std::max(V, v);
            I = std::max(I, a);
            blocking = std::max(
                blocking, b.worst ? std::max(b.stress->blockingVpeak, b.worst->blockingVpeak.value)
                                  : b.stress->blockingVpeak);
        }
        s.table.rows.push_back({t.parts[i].name, format("%.4g V", V), format("%.4g A", I), band,
                                ratingText(t.parts[i].kind, V, I)});
    }
    // A peak of zero means there is nothing to rate, so no row is added. No band or current is
    // given for this part.
    if (blocking > 0)
        s.table.rows.push_back({"blocking C", format("%.4g V", blocking), "", "",
                                ratingText(rf::PartKind::capacitor, blocking, 0)});
    return s;
}

} // namespace

// Lays out the page from the same pieces as the other outputs: the plot's input, the report's
// heading and the sections above. Both the file's ending and the paper's name are expected to have
// passed TankOptions::checkOutputs.
std::string tankReportPage(const TankRun& run, const std::string& file, const std::string& paper,
                           const std::vector<std::string>& commandLine) {
    const TankSettings& s = run.settings;
    const plot::PaperSize size = paperNamed(paper);
    plot::ReportPageInput page;
    page.width = size.width;
    page.height = size.height;
    page.plot = tankPlotInput(run);
    // The plot's title becomes the page's and is then cleared, so it is not printed twice; the
    // copy has to come before the clearing.
    page.title = page.plot->title;
    page.plot->title.clear();
    page.plot->subtitle.clear();
    std::ostringstream heading;
    reportHeading(run, heading);
    // Cuts the heading into the page's lines, without the newlines.
    std::istringstream lines(heading.str());
    for (std::string line; std::getline(lines, line);)
        page.lines.push_back(line);
    plot::ReportNetwork net{s.topology->title, {0.1, 0.1, 0.1, 1}, {}, {}};
    net.schematic = {s.topology, {}, format("R1 %g \u03a9", s.R1), format("R2 %g \u03a9", s.R2)};
    // The schematic is labelled with the parts' names alone, since one drawing serves all bands
    // and the values differ; those are in the table by band.
    for (const rf::PartSlot& p : s.topology->parts)
        net.schematic.labels.push_back({p.name});
    net.sections = {bandSection(run), harmonicSection(run)};
    // The section is moved out of the optional, and is absent when no power was given.
    if (auto stress = tankStressSection(run)) net.sections.push_back(std::move(*stress));
    page.networks.push_back(std::move(net));
    page.footer = {reportFooter(commandLine)};
    return renderReport(page, *plot::formatOfName(file));
}

} // namespace vorb::tools
