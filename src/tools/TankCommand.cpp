// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// vorb-design tank: the tank's own options, the analysis options it shares
// with the pair (losses, standard values, tolerances, the sweep), a run per
// band, and the report and files of all of them.
#include "tools/TankCommand.h"

#include "base/ExitStatus.h"
#include "tools/DeclaredCommandLine.h"
#include "tools/Features.h"
#include "tools/OptionValues.h"
#include "tools/OutputFile.h"
#include "tools/ReportText.h"
#include "tools/SpiceNetlist.h"
#include "tools/TankOutputs.h"
#include "tools/TextFormat.h"
#include "tools/plot/CairoRenderer.h"

#include <algorithm>

namespace vorb::tools {

namespace {

// Stands in for the program's name when the arguments are parsed, and heads the messages of a
// failed run.
constexpr const char* kProgram = "vorb-design tank";
constexpr double kDefaultQ = 12;
constexpr double kFaradsPerPicofarad = 1e-12;
constexpr double kAmperesPerMilliampere = 1e-3;
// Without --sweep, the sweeps cover every band and its fifth harmonic.
constexpr double kSweepBelowLowestBand = 0.5;
// Six times the top edge leaves room above the fifth harmonic: for a band ending at 14.35 MHz the
// sweep stops at 86.1 MHz, and the harmonic lies at 71.75 MHz.
constexpr double kSweepAboveHighestBand = 6;
constexpr int kSweepPoints = 801;

// The analysis options the tank shares with the pair, each band's run
// prepared by them in turn; `parts` is the one that reads the bands' names.
Features sharedFeatures(NetworkPartsFeature*& parts) {
    Features f;
    // The order is part of the contract: tankReport takes the first feature for the losses and
    // prints it once, and tankDocument leaves out the last one, the sweep. A new feature belongs
    // between the two.
    f.push_back(lossesFeature());
    f.push_back(standardValuesFeature());
    std::unique_ptr<NetworkPartsFeature> own = bandPartsFeature();
    // The plain pointer is taken before the move. The list owns the object, which stays where it
    // is on the heap, so the pointer holds as long as the list does.
    parts = own.get();
    f.push_back(std::move(own));
    f.push_back(toleranceFeature());
    f.push_back(sweepFeature());
    return f;
}

// Holds the tank's options as typed and turns them into settings and output files. add must run
// before the parse; after it, checkOutputs and settings check the texts, wantsSweep and
// wantsDocument tell the analysis what the outputs need, and outputs builds them from the finished
// run.
class TankOptions {
public:
    void add(OptionDeclarations& options) {
        // Numbers are taken as text and parsed in settings, where an error can name its option and
        // unit. The handle returned tells whether the option was given; it is dropped where the
        // text itself shows that.
        const auto number = [&](const char* name, std::string& text, const char* type,
                                const char* help) {
            return options.text(name, text, help, type, "Tank");
        };
        r1_ = number("--r1", r1Text_, "OHM", "the plate load resistance, ohm");
        r2_ = number("--r2", r2Text_, "OHM", "the load, ohm (default 50)");
        plateV_ = number("--plate-v", plateVText_, "V",
                         "DC plate voltage: with --plate-ma and --class gives R1; also the DC "
                         "on the blocking capacitor");
        plateMa_ = number("--plate-ma", plateMaText_, "MA", "DC plate current, mA");
        number("--class", classText_, "A|AB|B|C",
               "the amplifier's class: R1 = V / (K I) with K 1.3, 1.5, 1.57, 2.0; the "
               "conduction angle");
        power_ = number("--power", powerText_, "W",
                        "RF power delivered to the load: the tank's loss and every part's stress");
        swr_ = number("--swr", swrText_, "S", "also the worst stress over phase at this SWR");
        number("--topology", topologyText_, "pi|pi-l", "the network (default pi)");
        rMid_ = number("--r-mid", rMidText_, "OHM",
                       "pi-l: the resistance between the pi and the L (default sqrt(R1 R2))");
        q_ = number("--q", qText_, "Q", "the loaded Q (default 12)");
        number("--q-def", qDefText_, "r1|total",
               "r1 (default): Q = R1 / X(C1); total: Q = Q1 + Q2 of the pi");
        cout_ = number("--cout", coutText_, "PF",
                       "the valve's output capacitance and strays, part of C1 (default 0)");
        number("--bands", bandsText_, "LIST",
               "band names (160m 80m 60m 40m 30m 20m 17m 15m 12m 10m 6m) or ranges in MHz "
               "LOW-HIGH, by blanks or commas (default 160m to 10m)");
        conduction_ = number("--conduction", conductionText_, "DEG",
                             "the plate current's conduction angle (default by class: A 360, AB "
                             "220, B 180, C 120)");
        spur_ = number("--spur-limit", spurText_, "DB",
                       "harmonics' limit, dB below the fundamental (default 43 under 30 MHz, "
                       "60 from 30 MHz)");
        coilD_ = number("--coil-d", coilDText_, "MM", "a single-layer air coil's diameter, mm");
        coilPitch_ = number("--coil-pitch", coilPitchText_, "MM", "its winding pitch, mm");
        options.text("--json", json_, "write the JSON document (- for standard output)", "FILE",
                     "Outputs");
        options.text("--csv", csv_,
                     "write the band table, or with --sweep every band's G and RL over it "
                     "(- for standard output)",
                     "FILE", "Outputs");
        options.text("--spice", spice_, "write a netlist per band, PREFIX-BAND.cir", "PREFIX",
                     "Outputs");
        options.text("--plot", plot_,
                     "draw every band's G and RL with its harmonics marked: PNG, SVG or PDF",
                     "FILE", "Outputs");
        options.text("--report", report_,
                     "the tank on one page: the schematic, every band's parts, coils, "
                     "harmonics and stress, the ratings to buy and the plot: PDF, SVG or PNG",
                     "FILE", "Outputs");
        paper_ = options.text("--paper", paperText_, "with --report: a4 (default) or letter",
                              "SIZE", "Outputs");
    }

    // The steps build on each other: the plate's figures come before R1, R1 and R2 before the
    // middle resistance, and the power before the SWR that needs it. The first value that fails
    // throws a UsageError naming its option.
    TankSettings settings() const {
        TankSettings s;
        if (plateV_.count()) s.plateV = positive("--plate-v", plateVText_, kVolts);
        if (plateMa_.count())
            s.plateA = positive("--plate-ma", plateMaText_, kMilliamperes) * kAmperesPerMilliampere;
        // An empty text counts as no class given, which is why --class keeps no handle.
        if (!classText_.empty()) {
            s.amplifierClass = rf::amplifierClassNamed(classText_);
            if (!s.amplifierClass)
                throw UsageError("--class", "'" + classText_ + "' is not A, AB, B or C");
        }
        // Reads plateV, plateA and amplifierClass from s, so those must be set by now.
        s.R1 = plateLoad(s);
        s.R2 = r2_.count() ? positive("--r2", r2Text_, kOhms) : 50;
        // The analysis holds the terminations in single precision; the
        // design takes them as it does.
        s.R1 = static_cast<float>(s.R1);
        s.R2 = static_cast<float>(s.R2);
        s.topology = topology();
        // Topologies are told apart by address, here and in the reports, so s.topology must point
        // at the objects that tankPi and tankPiL return.
        if (rMid_.count() && s.topology != &rf::tankPiL())
            throw UsageError("--r-mid", "only a pi-l has a middle resistance (--topology pi-l)");
        if (s.topology == &rf::tankPiL()) {
            s.Rmid = rMid_.count() ? positive("--r-mid", rMidText_, kOhms)
                                   : rf::defaultMiddleResistance(s.R1, s.R2);
            // This tests the default as well: by sqrt(R1 R2), 1500 ohm and 50 ohm give about 274
            // ohm, which passes, while an R1 at or below R2 gives a value that is refused here.
            if (!(s.Rmid > s.R2))
                throw UsageError("--r-mid",
                                 format("%g ohm must lie above R2 %g ohm", s.Rmid, s.R2));
        }
        s.Q = q_.count() ? positive("--q", qText_, kUnitless) : kDefaultQ;
        // Rounded like R1 and R2, so that design and analysis work from the same number; 12.1
        // becomes about 12.1000004.
        s.Q = static_cast<float>(s.Q);
        if (qDefText_ == "r1")
            s.qDefinition = rf::QDefinition::r1;
        else if (qDefText_ == "total")
            s.qDefinition = rf::QDefinition::total;
        else
            throw UsageError("--q-def", "'" + qDefText_ + "' is neither r1 nor total");
        // Zero is allowed here, so parseNumber is used rather than positive. The value is held in
        // farads: 100 pF becomes 1e-10.
        if (cout_.count()) {
            s.cout_F = parseNumber("--cout", coutText_, kPicofarads) * kFaradsPerPicofarad;
            if (s.cout_F < 0) throw UsageError("--cout", "must not be below 0 pF");
        }
        // The band parser knows nothing of options; its invalid_argument becomes a usage error
        // that names --bands.
        try {
            s.bands = bandsText_.empty() ? rf::defaultHfBands() : rf::parseBands(bandsText_);
        } catch (const std::invalid_argument& e) {
            throw UsageError("--bands", e.what());
        }
        // An angle typed in wins over the class's own. With neither, the angle is class AB's,
        // while s.amplifierClass stays unset, so the outputs claim no class.
        s.conductionDeg =
            conduction_.count()
                ? parseNumber("--conduction", conductionText_, kDegrees)
                : rf::conductionAngleDeg(s.amplifierClass.value_or(rf::AmplifierClass::AB));
        if (!(s.conductionDeg > 0 && s.conductionDeg <= 360))
            throw UsageError("--conduction",
                             format("%g degrees must lie above 0 and up to 360", s.conductionDeg));
        // Without the option spurLimitDb stays empty, which stands for the limits that depend on
        // frequency. The number is typed as a positive distance below the fundamental.
        if (spur_.count()) {
            s.spurLimitDb = parseNumber("--spur-limit", spurText_, kDecibels);
            if (!(*s.spurLimitDb > 0))
                throw UsageError("--spur-limit", "dB below the fundamental must be above 0");
        }
        if (power_.count()) s.power_W = positive("--power", powerText_, kWatts);
        // The stress at an SWR is worked out from the power, so --swr alone is refused. An SWR of
        // 1, a matched load, is accepted.
        if (swr_.count()) {
            if (!s.power_W) throw UsageError("--swr", "needs --power");
            s.swr = parseNumber("--swr", swrText_);
            if (!(*s.swr >= 1)) throw UsageError("--swr", format("%g is below 1", *s.swr));
        }
        // The error names the option that is missing, not the one given: --coil-d alone is
        // answered with --coil-pitch.
        if (coilD_.count() != coilPitch_.count())
            throw UsageError(coilD_.count() ? "--coil-pitch" : "--coil-d",
                             "a coil needs both --coil-d and --coil-pitch");
        if (coilD_.count())
            s.coil = CoilForm{positive("--coil-d", coilDText_, kMillimetres),
                              positive("--coil-pitch", coilPitchText_, kMillimetres)};
        return s;
    }

    // Refuses a plot name the renderer has no format for, before any work.
    void checkOutputs() const {
        // An empty name means no plot was asked for. tankPlot later dereferences the format found
        // for the name without a test, so this check has to come first.
        if (!plot_.empty() && !plot::formatOfName(plot_))
            throw UsageError("--plot", "'" + plot_ + "' ends in neither .png, .svg nor .pdf");
        // paperText_ starts as "a4" and cannot show whether --paper was typed, so the option's
        // count is passed along with it.
        checkReportOptions(report_, paper_.count() > 0, paperText_);
    }

    // To be asked once the features have prepared the plan, since sweep.asked is set there. A plot
    // or report wants the sweep in any case; CSV and JSON want it only with --sweep, as they
    // otherwise hold no curve.
    bool wantsSweep(const RunPlan& plan) const {
        return !plot_.empty() || !report_.empty() || (!csv_.empty() && plan.sweep.asked) ||
               (!json_.empty() && plan.sweep.asked);
    }
    bool wantsDocument() const { return !json_.empty(); }

    // Builds each output's contents in memory and writes nothing, so a failure on the way leaves
    // no output half done.
    std::vector<OutputFile> outputs(const TankRun& run, const Features& shared,
                                    const std::vector<std::string>& commandLine) const {
        std::vector<OutputFile> files;
        if (!json_.empty()) files.push_back({json_, tankDocument(run, shared).dump(2) + "\n"});
        if (!csv_.empty()) files.push_back({csv_, tankCsv(run)});
        // The band's name keeps the netlists apart: the prefix "tank" and the band 20m give
        // tank-20m.cir.
        if (!spice_.empty())
            for (const TankBand& b : run.bands)
                files.push_back({spice_ + "-" + b.band.name + ".cir", spiceNetlist(b.run)});
        if (!plot_.empty()) files.push_back({plot_, tankPlot(run, plot_)});
        if (!report_.empty())
            files.push_back({report_, tankReportPage(run, report_, paperText_, commandLine)});
        return files;
    }

private:
    // Returns the value in the option's own unit, not in SI; the caller converts, as settings does
    // for the plate current. The negated test refuses NaN along with zero and negative numbers.
    static double positive(const char* option, const std::string& text, const AskedUnit& unit) {
        const double v = parseNumber(option, text, unit);
        if (!(v > 0))
            throw UsageError(
                option, format("must be above 0 %s (is %g)", std::string(unit.name).c_str(), v));
        return v;
    }

    // --r1 wins over the valve's figures. Without it all three figures are needed: 2500 V, 0.5 A
    // and class AB, whose K is 1.5, give 2500 / 0.75, about 3333 ohm.
    double plateLoad(const TankSettings& s) const {
        if (r1_.count()) return positive("--r1", r1Text_, kOhms);
        // With neither voltage nor current, perhaps only a class, the user is asked for --r1
        // first.
        if (!s.plateV && !s.plateA)
            throw UsageError("--r1", "give the plate load in ohm, or --plate-v, --plate-ma and "
                                     "--class to work it out from the valve's figures");
        // Names the first figure that is missing, in the order voltage, current, class, so the
        // three dereferences below find their values.
        const char* missing = !s.plateV ? "--plate-v" : !s.plateA ? "--plate-ma" : nullptr;
        if (!missing && !s.amplifierClass) missing = "--class";
        if (missing)
            throw UsageError(missing, "the plate load from the valve's figures needs --plate-v, "
                                      "--plate-ma and --class (or give --r1)");
        return rf::plateLoadResistance(*s.plateV, *s.plateA, *s.amplifierClass);
    }

    const rf::Topology* topology() const {
        if (topologyText_ == "pi") return &rf::tankPi();
        if (topologyText_ == "pi-l") return &rf::tankPiL();
        throw UsageError("--topology", "'" + topologyText_ + "' is neither pi nor pi-l");
    }

    std::string r1Text_, r2Text_, plateVText_, plateMaText_, classText_, powerText_, swrText_;
    // The defaults "pi" and "r1" pass through the same tests as typed text, so they must stay
    // among the names those tests accept.
    std::string topologyText_ = "pi", rMidText_, qText_, qDefText_ = "r1", coutText_, bandsText_;
    std::string conductionText_, spurText_, coilDText_, coilPitchText_;
    std::string json_, csv_, spice_, plot_, report_, paperText_ = "a4";
    DeclaredOption paper_;
    DeclaredOption r1_, r2_, plateV_, plateMa_;
    DeclaredOption power_, swr_, rMid_, q_;
    DeclaredOption cout_, conduction_, spur_;
    DeclaredOption coilD_, coilPitch_;
};

// The sweep every band shares when none is asked for.
void commonSweep(const TankSettings& s, SweepPlan& sweep) {
    // Runs after the sweep feature's prepare, which sets asked and fills in a default around the
    // band's own fo. That default would differ from band to band, and the plot and tables need one
    // grid for all.
    if (sweep.asked) return;
    // Needs at least one band. The bands may be listed in any order, so both ends are searched
    // for.
    double low = s.bands.front().low_Hz, high = s.bands.front().high_Hz;
    for (const rf::Band& b : s.bands) {
        low = std::min(low, b.low_Hz);
        high = std::max(high, b.high_Hz);
    }
    // Bands of 7.0 to 7.3 MHz and 14.0 to 14.35 MHz give a sweep from 3.5 to 86.1 MHz.
    sweep.startHz = kSweepBelowLowestBand * low;
    sweep.stopHz = kSweepAboveHighestBand * high;
    sweep.points = kSweepPoints;
}

// Designs the networks of all bands first, then prepares and analyses the bands one by one, and
// last draws the ranges and flags from the whole set. The shared features are used again for each
// band, so each gets a plan of its own.
TankRun runTank(const TankOptions& options, const Features& shared, NetworkPartsFeature& parts) {
    options.checkOutputs();
    TankRun run;
    run.settings = options.settings();
    // Held by pointer, so the addresses collected in topologies stay good while this vector grows.
    std::vector<std::unique_ptr<BandNetwork>> networks;
    Topologies topologies;
    for (const rf::Band& band : run.settings.bands) {
        networks.push_back(bandNetwork(run.settings, band));
        topologies.push_back(&networks.back()->topology);
    }
    // The parts feature reads names by band, so it must know all the networks before the first
    // prepare.
    parts.setNetworks(topologies);
    for (std::size_t k = 0; k < networks.size(); ++k) {
        const rf::Band& band = run.settings.bands[k];
        RunPlan plan = bandPlan(run.settings, band);
        for (const auto& f : shared)
            f->prepare(plan);
        // Must follow the loop above, or the sweep feature's default would overwrite the common
        // sweep.
        commonSweep(run.settings, plan.sweep);
        // Set after the features' turn because wantsSweep reads whether a sweep was asked for.
        plan.needs.wholeSweep = options.wantsSweep(plan);
        plan.needs.document = options.wantsDocument();
        // Hands the network over; networks[k] is null from here on.
        run.bands.push_back(analyseBand(run.settings, band, plan, std::move(networks[k])));
    }
    // A capacitor's range spans the bands, so this waits for the last of them.
    run.ranges = tankRanges(run.settings, run.bands);
    return run;
}

// The tank's options and the values they are read into.
struct TankDeclarations {
    // The tank's options are declared first, then those of the shared features in list order. The
    // declarations refer to members of this object and of the features, which must therefore live
    // as long as the parser.
    TankDeclarations() {
        options.add(declared);
        for (const auto& f : shared)
            f->addOptions(declared);
        declared.flag("-q,--quiet", quiet, "leave out the report on standard output");
    }

    TankOptions options;
    // Must stay above shared: members are initialised in the order they are declared, and
    // sharedFeatures fills this pointer. Placed below, its own initialiser would set it back to
    // null.
    NetworkPartsFeature* parts = nullptr;
    const Features shared = sharedFeatures(parts);
    bool quiet = false;
    OptionDeclarations declared;
};

// The tank's parser over them.
class TankCommandLine final : public TankDeclarations, public DeclaredCommandLine {
public:
    // TankDeclarations is the first base, so it is fully built, with declared filled, when
    // DeclaredCommandLine receives it. Swapping the bases would hand over an object not yet
    // constructed.
    TankCommandLine()
        : DeclaredCommandLine(
              kProgram,
              "Designs a valve amplifier's output tank, a pi or a pi-L from the plate load R1 to "
              "R2, for each band: retuned to the band's edges with the coils held, the capacitor "
              "ranges, the harmonics at the load, the efficiency, the parts' stress and the "
              "coils.",
              declared) {}
};

} // namespace

std::unique_ptr<CLI::App> tankCommandLine() {
    return std::make_unique<TankCommandLine>();
}

int runTankCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   FileOperations& files) {
    TankCommandLine app;
    const TankOptions& options = app.options;
    const Features& shared = app.shared;
    // The arguments after "tank", behind the program's name.
    std::vector<std::string> tankArgs{std::string(kProgram)};
    // Skips the program's name and "tank", so args must hold at least those two: vorb-design tank
    // --r1 1500 becomes "vorb-design tank", "--r1", "1500".
    tankArgs.insert(tankArgs.end(), args.begin() + 2, args.end());
    // A status from the parser ends the run here; without one the options are filled and the work
    // starts.
    if (const std::optional<int> status = app.read(tankArgs, out, err)) return *status;
    const bool quiet = app.quiet;
    try {
        const TankRun run = runTank(options, shared, *app.parts);
        // All contents are complete before the first is written, so a failed analysis or drawing
        // writes no file.
        const std::vector<OutputFile> outputs = options.outputs(run, shared, args);
        writeOutputs(outputs, out, files);
        // When an output goes to standard output, the report is left out, so that what reads the
        // document or table finds nothing else mixed in.
        const bool outputTaken =
            std::any_of(outputs.begin(), outputs.end(),
                        [](const OutputFile& o) { return o.path == kStandardOutput; });
        if (!quiet && !outputTaken) writeStandardOutput(out, tankReport(run, shared));
        return kExitSuccess;
    } catch (...) {
        // The exception is not passed on as an argument; reportFailure can reach it only as the
        // one being handled, so the call must stay inside this block.
        return reportFailure(kProgram, err);
    }
}

} // namespace vorb::tools
