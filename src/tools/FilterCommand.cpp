// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// vorb-design filter: the response, order, form and terminations, the cutoff
// from --fc or an amateur band, optionally the search for a design whose
// capacitors are all standard values, and the coils wound for it. The ladder
// becomes the run's one network, so every analysis of the pair (losses,
// standard values, tolerances, stress, sweep, plot, files) applies to it; the
// report adds the harmonics of the working frequency against the limit for
// spurious emissions and the windings.
#include "tools/FilterCommand.h"

#include "base/RuntimeFailure.h"
#include "rf/AmateurBands.h"
#include "rf/BuiltNetwork.h"
#include "rf/StandardFilterSearch.h"
#include "rf/Toroids.h"
#include "tools/Command.h"
#include "tools/DeclaredCommandLine.h"
#include "tools/Features.h"
#include "tools/FilterNetwork.h"
#include "tools/OptionValues.h"
#include "tools/PartText.h"
#include "tools/TextFormat.h"

#include <cmath>
#include <stdexcept>

namespace vorb::tools {

namespace {

// Hz in one MHz. Frequencies are kept in Hz inside the run; options, report, document and plot
// labels give them in MHz, so each crossing multiplies or divides by this.
constexpr double kHzPerMHz = 1e6;
// Stands in for the passband when neither --ripple nor --max-swr is given; readSpec turns it into
// a ripple in dB.
constexpr double kDefaultMaxSwr = 1.2;
constexpr double kDefaultR = 50;
constexpr int kDefaultOrder = 7;
// The usual limits for spurious emissions, dB below the fundamental.
constexpr double kSpurLimitHf = 43, kSpurLimitVhf = 60, kVhfFromMHz = 30;
// The harmonics judged run from the second up to this one: 2fo, 3fo, 4fo and 5fo.
constexpr int kHighestHarmonic = 5;

// One coil of the ladder and how it is wound. FilterFiguresFeature::prepare sets exactly one of
// toroid and air; turnsText and the report read air without a check once toroid is empty.
struct Winding {
    std::string name;
    double L = 0; // H, as built
    std::optional<rf::ToroidWinding> toroid;
    std::optional<rf::AirWinding> air;
};

// One harmonic to be judged. Its index in FilterRun::harmonics is also the index of its row in the
// analysis's spots.
struct Harmonic {
    int n = 0;
    double fHz = 0;
};

// What the filter options decided, shared by the two features that report it.
struct FilterRun {
    // The features are given a pointer to this network's topology, so it has to outlive them and
    // keep its address.
    FilterNetwork network;
    // The design in use. The report, the document and the plot read the cutoff and ripple from its
    // req, so after --standard-c they show those of the design found, not those asked for.
    rf::FilterDesign design;
    std::optional<rf::Band> band;
    double foHz = 0;      // the working frequency: harmonics, stress, the fixed law
    double spurLimit = 0; // dB below the fundamental
    std::optional<rf::StandardCapacitorDesign> standard; // --standard-c
    // Set before the search starts, so it holds a value whenever `standard` does; the report
    // relies on that.
    std::optional<rf::ESeries> standardSeries;
    // The bounds handed to the search, kept for the report and the document; they stay 0 without
    // --standard-c.
    double searchFcMin = 0, searchFcMax = 0, searchMaxSwr = 0;
    // The core and the air coil's sizes exclude each other: readCoils refuses both together. With
    // no core and a coilD of 0, no coil is wound.
    std::optional<rf::ToroidCore> core;
    double coilD = 0, coilPitch = 0; // mm, air coils
    // Filled by FilterFiguresFeature once the parts' built values are known; empty when no coils
    // were asked for.
    std::vector<Winding> windings;
    std::vector<Harmonic> harmonics;
};

// Size 50 and mix 2 give "T50-2", the form --core takes.
std::string coreName(const rf::ToroidCore& c) {
    return format("T%d-%d", c.size, c.mix);
}

// The option a synthesis problem is about, by what its text speaks of.
const char* optionOfProblem(const std::string& problem) {
    // The order matters, as the first word found decides: a text that speaks of both ripple and
    // cutoff names --ripple. The words have to match the wording of filterSpecProblem, so a
    // problem reworded there may need a change here.
    constexpr std::pair<const char*, const char*> kTopics[] = {
        {"order", "--order"},   {"arms", "--order"}, {"stopband", "--stop-db"},
        {"ripple", "--ripple"}, {"cutoff", "--fc"},  {"termination", "--r"},
    };
    for (const auto& [word, option] : kTopics)
        if (problem.find(word) != std::string::npos) return option;
    // A text with none of the words is put down to the response itself.
    return "--type";
}

double mhz(double hz) {
    return hz / kHzPerMHz;
}

// Turns the filter's options into the run's one network. addOptions binds them as raw text,
// prepare reads and checks them and fills the shared FilterRun, and the report and the document
// then read that run rather than the analysis. It has to be prepared before the other features,
// which need the network, the spot frequencies and the state it leaves in the plan.
class FilterFeature final : public Feature {
public:
    explicit FilterFeature(FilterRun& run) : run_(run) {}

    void addOptions(OptionDeclarations& options) override {
        // Declares one option under the "Filter" heading. The handle is kept below just for
        // options where being given at all matters (count()). The others are tested by their text,
        // so an empty value for --type, --order, --form, --band, --standard-c or --core reads as
        // not given.
        const auto add = [&](const char* name, std::string& text, const char* type,
                             const std::string& help) {
            return options.text(name, text, help, type, "Filter");
        };
        add("--type", type_, "TYPE", "butterworth, chebyshev or elliptic (default: chebyshev)");
        add("--order", order_, "N",
            "number of arms, 2 to 11 (chebyshev: odd; elliptic: odd, 3 to 9; default: 7)");
        fc_ = add("--fc", fcText_, "MHZ",
                  "passband edge, MHz: -3 dB for butterworth, the ripple band's edge otherwise "
                  "(default: from --band)");
        ripple_ = add("--ripple", rippleText_, "DB", "passband ripple, dB (chebyshev, elliptic)");
        maxSwr_ = add("--max-swr", swrText_, "S",
                      "largest passband SWR, in place of --ripple (default: 1.2)");
        stop_ = add("--stop-db", stopText_, "DB", "elliptic: the least stopband attenuation, dB");
        add("--form", form_, "pi|t",
            "pi: capacitor input (the first arm shunt); t: inductor input (default: pi)");
        r_ = add("--r", rText_, "OHM", "both terminations, ohm (default: 50)");
        add("--band", bandText_, "NAME",
            "amateur band (160m ... 6m, or LOW-HIGH in MHz): the cutoff 10 % above it, the "
            "harmonics of its lower edge against --spur-limit");
        fo_ = add("--fo", foText_, "MHZ",
                  "working frequency for the harmonics, stress and the fixed Q law, MHz "
                  "(default: the band's lower edge, else fc)");
        spur_ = add("--spur-limit", spurText_, "DB",
                    "least attenuation of the harmonics below the fundamental, dB (default: 43 "
                    "below 30 MHz, 60 from 30 MHz)");
        add("--standard-c", seriesText_, "E12|E24",
            "search the ripple and cutoff for a design whose capacitors are all on the series");
        add("--core", coreText_, "T50-2", "wind the coils on this iron-powder toroid");
        coilD_ = add("--coil-d", coilDText_, "MM", "wind air coils of this diameter, mm");
        coilPitch_ = add("--coil-pitch", pitchText_, "MM", "air coils' turn spacing, mm");
    }

    // The steps depend on each other: readBand completes the spec with its cutoff, the working
    // frequency may fall back on the band or that cutoff, the spurious limit follows from the
    // working frequency, and the search in design() needs it too. What comes after design() reads
    // the finished design.
    void prepare(RunPlan& plan) override {
        rf::FilterSpec req = readSpec();
        readBand(req);
        // The first of --fo, the band's lower edge and the cutoff that is there. The cutoff is the
        // one asked for: if the search then settles on another, the working frequency does not
        // move with it.
        run_.foHz = fo_.count() ? positive("--fo", foText_, kMegahertz) * kHzPerMHz
                    : run_.band ? run_.band->low_Hz
                                : req.fc;
        // Without --spur-limit the working frequency picks the limit, not the cutoff: 29 MHz gets
        // 43 dB, while exactly 30 MHz already gets 60 dB.
        run_.spurLimit = spur_.count() ? positive("--spur-limit", spurText_, kDecibels)
                         : run_.foHz < kVhfFromMHz * kHzPerMHz ? kSpurLimitHf
                                                               : kSpurLimitVhf;
        design(req);
        readCoils();
        // Must follow design(), since title() reads the finished design. The title starts with a
        // capital and the legend does not: "Chebyshev lowpass, 7 arms, pi" becomes "chebyshev
        // lowpass, 7 arms, pi".
        std::string legend = title();
        legend[0] = static_cast<char>(std::tolower(legend[0]));
        run_.network.setDesign(run_.design, legend);
        // A working frequency of 7 MHz gives 14, 21, 28 and 35 MHz.
        for (int n = 2; n <= kHighestHarmonic; ++n)
            run_.harmonics.push_back({n, n * run_.foHz});
        // FilterFiguresFeature pairs harmonics[i] with spots[i] of the analysis, so these
        // frequencies have to come first in the list and in this order. Spots added ahead of them
        // would shift every attenuation to the wrong harmonic.
        for (const Harmonic& h : run_.harmonics)
            plan.spotHz.push_back(h.fHz);
        // Takes the design's own spec rather than `req`, so that the state has the cutoff the
        // search found.
        designState(plan, run_.design.req);
        plan.plotLabels = plotLabels();
        plan.designText = designText();
        plan.fxName = "fc";
    }

    void report(const Analysis& a, std::ostream& out) const override {
        (void)a;
        const rf::FilterDesign& d = run_.design;
        const rf::FilterSpec& s = d.req;
        out << format("Filter: %s, %d arms, %s form (%s input), %g ohm at both ends\n",
                      std::string(rf::filterTypeName(s.type)).c_str(), s.order,
                      std::string(rf::filterFormName(s.form)).c_str(),
                      s.form == rf::FilterForm::pi ? "capacitor" : "inductor", s.R1);
        if (run_.band)
            out << format("Band %s: %g to %g MHz; the cutoff from %.4g MHz, %g %% above the "
                          "band's upper edge\n",
                          run_.band->name.c_str(), mhz(run_.band->low_Hz), mhz(run_.band->high_Hz),
                          mhz(rf::bandCutoff(*run_.band)), 100 * rf::kCutoffMargin);
        // The deviation is a fraction, shown here in percent: 0.015 prints as 1.50 %. The document
        // keeps the fraction.
        if (run_.standard) {
            out << format("Standard capacitors %s: searched cutoffs %.4g to %.4g MHz, SWR up to "
                          "%.4g; found one with every capacitor within %.2f %% of its value, "
                          "coils re-solved\n",
                          std::string(rf::seriesName(*run_.standardSeries)).c_str(),
                          mhz(run_.searchFcMin), mhz(run_.searchFcMax), run_.searchMaxSwr,
                          100 * run_.standard->worstDeviation);
        }
        // Butterworth's cutoff is its -3 dB point and it has no ripple to report; for the other
        // two the cutoff is where the passband leaves the ripple band.
        if (s.type == rf::FilterType::butterworth)
            out << format("Cutoff (-3 dB) %.6g MHz\n", mhz(s.fc));
        else
            out << format("Cutoff (ripple edge) %.6g MHz, ripple %.4g dB, passband SWR %.4f\n",
                          mhz(s.fc), s.rippleDb, rf::swrFromRipple(s.rippleDb));
        if (s.type == rf::FilterType::elliptic) {
            std::vector<std::string> zeros;
            for (double z : d.transmissionZeros)
                zeros.push_back(format("%.4g", mhz(z)));
            out << format("Stopband from %.6g MHz at %g dB; traps at %s MHz\n", mhz(d.fs), s.stopDb,
                          listed(zeros).c_str());
        }
        out << format("Working frequency %g MHz\n", mhz(run_.foHz));
    }

    // Keys that do not apply to the response or the options are left out rather than written as
    // null. The document keeps keys in the order they are added, so moving a line here moves its
    // key in the file.
    void addNetworkJson(const Analysis& a, const NetworkAnalysis& n, Json& net) const override {
        (void)a;
        (void)n;
        const rf::FilterDesign& d = run_.design;
        const rf::FilterSpec& s = d.req;
        net["type"] = std::string(rf::filterTypeName(s.type));
        net["order"] = s.order;
        net["fc_MHz"] = mhz(s.fc);
        net["form"] = std::string(rf::filterFormName(s.form));
        net["R_ohm"] = s.R1;
        if (s.type != rf::FilterType::butterworth) {
            net["ripple_dB"] = s.rippleDb;
            net["max_swr"] = rf::swrFromRipple(s.rippleDb);
        }
        if (s.type == rf::FilterType::elliptic) {
            Json zeros = Json::array();
            for (double z : d.transmissionZeros)
                zeros.push_back(mhz(z));
            net["stop_dB"] = s.stopDb;
            net["fs_MHz"] = mhz(d.fs);
            net["traps_MHz"] = std::move(zeros);
        }
        net["fo_MHz"] = mhz(run_.foHz);
        // The nested lists of name and value become a JSON object. The margin is a fraction here,
        // where the report prints it in percent.
        if (run_.band)
            net["band"] = {{"name", run_.band->name},
                           {"low_MHz", mhz(run_.band->low_Hz)},
                           {"high_MHz", mhz(run_.band->high_Hz)},
                           {"cutoff_margin", rf::kCutoffMargin}};
        if (run_.standard)
            net["standard_capacitors"] = {
                {"series", std::string(rf::seriesName(*run_.standardSeries))},
                {"fc_min_MHz", mhz(run_.searchFcMin)},
                {"fc_max_MHz", mhz(run_.searchFcMax)},
                {"max_swr_allowed", run_.searchMaxSwr},
                {"swr", run_.standard->swr},
                {"worst_deviation", run_.standard->worstDeviation}};
    }

private:
    // Reads a number in the asked unit and refuses 0 and below, naming the option.
    double positive(const char* option, const std::string& text, const AskedUnit& unit) const {
        const double v = parseNumber(option, text, unit);
        // Written as "not above 0" so that a NaN, which fails every comparison, is refused as
        // well.
        if (!(v > 0)) throw UsageError(option, format("must be above 0 (is %g)", v));
        return v;
    }

    // Reads everything in the spec except the cutoff, which readBand adds. Here it is checked that
    // the options fit together; whether the values make a filter is left to filterSpecProblem in
    // design().
    rf::FilterSpec readSpec() const {
        rf::FilterSpec req;
        req.type = rf::FilterType::chebyshev;
        if (!type_.empty()) {
            const auto t = rf::parseFilterType(type_);
            if (!t)
                throw UsageError("--type", "'" + type_ +
                                               "' is no response (butterworth, chebyshev or "
                                               "elliptic)");
            req.type = *t;
        }
        // Without --form the spec keeps its own default form.
        if (!form_.empty()) {
            const auto f = rf::parseFilterForm(form_);
            if (!f) throw UsageError("--form", "'" + form_ + "' is no form (pi or t)");
            req.form = *f;
        }
        // The count is just read here. Its limits depend on the response, so they are checked in
        // design() with the whole spec.
        req.order = order_.empty() ? kDefaultOrder : parseCount("--order", order_);
        // One option sets both ends, so the ladder always has equal terminations; the report and
        // the document therefore give R1 alone.
        req.R1 = req.R2 = r_.count() ? positive("--r", rText_, kOhms) : kDefaultR;
        const bool ripple = ripple_.count() > 0, swr = maxSwr_.count() > 0;
        if (ripple && swr)
            throw UsageError("--max-swr",
                             "give the passband as --ripple or as --max-swr, not both");
        const bool butterworth = req.type == rf::FilterType::butterworth;
        // At most one of the two is set by now, so the message can name the one that was typed.
        if (butterworth && (ripple || swr))
            throw UsageError(ripple ? "--ripple" : "--max-swr",
                             "the butterworth response has no ripple (use --type chebyshev)");
        // The passband ends up as a ripple in dB whichever way it was given: --ripple as it
        // stands, --max-swr converted, and the default SWR converted when neither is there.
        if (!butterworth) {
            double s = kDefaultMaxSwr;
            if (swr) {
                s = parseNumber("--max-swr", swrText_);
                // An SWR of 1 means a perfect match and so no ripple at all, which these responses
                // cannot be built from. The negated test also refuses a NaN.
                if (!(s > 1)) throw UsageError("--max-swr", format("must be above 1 (is %g)", s));
            }
            req.rippleDb =
                ripple ? positive("--ripple", rippleText_, kDecibels) : rf::rippleFromSwr(s);
        }
        // The stopband attenuation goes with the elliptic response both ways: refused for the
        // others, and demanded for it because there is no default.
        if (stop_.count()) {
            if (req.type != rf::FilterType::elliptic)
                throw UsageError("--stop-db", "the stopband attenuation is for --type elliptic "
                                              "only");
            req.stopDb = positive("--stop-db", stopText_, kDecibels);
        } else if (req.type == rf::FilterType::elliptic) {
            throw UsageError("--stop-db", "the elliptic response needs its least stopband "
                                          "attenuation");
        }
        return req;
    }

    // Gives the spec its cutoff. An --fc wins over the band, but the band is still kept: with both
    // given, the cutoff comes from --fc and the working frequency, unless --fo sets it, from the
    // band's lower edge.
    void readBand(rf::FilterSpec& req) {
        if (!bandText_.empty()) {
            // The library's exception does not know the option, so it is turned into a UsageError
            // that names it.
            try {
                run_.band = rf::parseBand(bandText_);
            } catch (const std::invalid_argument& e) {
                throw UsageError("--band", e.what());
            }
        }
        if (fc_.count())
            req.fc = positive("--fc", fcText_, kMegahertz) * kHzPerMHz;
        else if (run_.band)
            req.fc = rf::bandCutoff(*run_.band);
        else
            throw UsageError("--fc", "give the cutoff, or an amateur band with --band");
    }

    // Leaves the design in the run, either synthesized straight from the spec or found by the
    // search over standard capacitors. The spec is checked first, so both ways start from one that
    // can be built.
    void design(const rf::FilterSpec& req) {
        if (const auto problem = rf::filterSpecProblem(req)) {
            // Held as a string so that the comparison below is of text, not of pointers. A ripple
            // worked out from --max-swr is then blamed on --max-swr, the option the user gave.
            const std::string option = optionOfProblem(*problem);
            throw UsageError(option == "--ripple" && maxSwr_.count() ? "--max-swr" : option,
                             *problem);
        }
        if (seriesText_.empty()) {
            run_.design = rf::synthesizeFilter(req);
            return;
        }
        run_.standardSeries = rf::parseSeries(seriesText_);
        if (!run_.standardSeries)
            throw UsageError("--standard-c", "'" + seriesText_ + "' is no series (E12 or E24)");
        rf::StandardCapacitorQuery q;
        q.base = req;
        // The window opens at the cutoff asked for. When that came from the band, the band's own
        // window closes it; otherwise it closes the cutoff margin higher. With a margin of 10 %,
        // --fc 8 searches 8 to 8.8 MHz.
        q.fcMin = req.fc;
        q.fcMax = run_.band && !fc_.count() ? rf::bandCutoffWindow(*run_.band).fcMax
                                            : req.fc * (1 + rf::kCutoffMargin);
        // The ripple asked for becomes the largest SWR the search may use; butterworth has none,
        // so it gets 1.
        q.maxSwr = req.type == rf::FilterType::butterworth ? 1 : rf::swrFromRipple(req.rippleDb);
        q.series = *run_.standardSeries;
        // The second harmonic, the lowest one judged against the limit. This is why prepare sets
        // foHz before it calls design().
        q.rejectAt = 2 * run_.foHz;
        run_.searchFcMin = q.fcMin;
        run_.searchFcMax = q.fcMax;
        run_.searchMaxSwr = q.maxSwr;
        std::optional<rf::StandardCapacitorDesign> found;
        try {
            found = rf::searchStandardCapacitors(q);
        } catch (const std::invalid_argument& e) {
            // A query the search refuses is reported as a usage error; finding nothing is a
            // separate case, told by the empty result below.
            throw UsageError("--standard-c", e.what());
        }
        if (!found)
            throw UsageError("--standard-c",
                             format("no design has every capacitor on %s for cutoffs %.4g to "
                                    "%.4g MHz",
                                    seriesText_.c_str(), mhz(q.fcMin), mhz(q.fcMax)) +
                                 (req.type == rf::FilterType::butterworth
                                      ? std::string()
                                      : format(" and an SWR up to %.4g", q.maxSwr)));
        // The whole result is kept for its SWR and worst deviation, while its design takes the
        // place a plain synthesis would have filled.
        run_.standard = found;
        run_.design = found->design;
    }

    // Settles how coils are to be wound: on a toroid, as air coils, or not at all when none of the
    // three options is given. The winding itself waits for the built values in
    // FilterFiguresFeature.
    void readCoils() {
        if (!coreText_.empty()) {
            run_.core = rf::findToroid(coreText_);
            if (!run_.core)
                throw UsageError("--core", "'" + coreText_ +
                                               "' is no core of the table (T37 to T200, mixes 2, "
                                               "6 and 10, as T50-2)");
        }
        const bool air = coilD_.count() || coilPitch_.count();
        if (air && run_.core)
            throw UsageError("--coil-d", "give a toroid (--core) or an air coil, not both");
        if (air) {
            // Names the option that is missing, not the one that was given.
            if (!coilD_.count() || !coilPitch_.count())
                throw UsageError(coilD_.count() ? "--coil-pitch" : "--coil-d",
                                 "an air coil needs both --coil-d and --coil-pitch");
            run_.coilD = positive("--coil-d", coilDText_, kMillimetres);
            run_.coilPitch = positive("--coil-pitch", pitchText_, kMillimetres);
        }
    }

    std::string title() const {
        std::string t(rf::filterTypeName(run_.design.req.type));
        t[0] = static_cast<char>(std::toupper(t[0]));
        return format("%s lowpass, %d arms, %s", t.c_str(), run_.design.req.order,
                      std::string(rf::filterFormName(run_.design.req.form)).c_str());
    }

    // The calculation's state carries the frequencies of the rows: the
    // working frequency as fo (so 2fo and 3fo are its harmonics), the cutoff
    // as fx, both terminations as R1 and R2.
    void designState(RunPlan& plan, const rf::FilterSpec& req) const {
        // The state holds single precision, so these are rounded copies; the harmonics and the
        // report work from the doubles in the run.
        plan.inputs = Inputs{.fo = static_cast<float>(mhz(run_.foHz)),
                             .fx = static_cast<float>(mhz(req.fc)),
                             .R1 = static_cast<float>(req.R1),
                             .R2 = static_cast<float>(req.R2),
                             .Q1 = 1};
        try {
            plan.state = calculateSection(plan.inputs, 0);
        } catch (const RuntimeFailure& e) {
            // Names the option the working frequency came from, in the same order of preference as
            // in prepare.
            const char* option = fo_.count() ? "--fo" : run_.band ? "--band" : "--fc";
            throw UsageError(option,
                             std::string("the frequencies are out of range (") + e.what() + ")");
        }
    }

    // "chebyshev lowpass, 7 arms, pi, fc 8.58329 MHz, ripple 0.02057 dB, R 50 ohm, fo 7 MHz"
    std::string designText() const {
        const rf::FilterSpec& s = run_.design.req;
        std::string t = format("%s lowpass, %d arms, %s, fc %.6g MHz",
                               std::string(rf::filterTypeName(s.type)).c_str(), s.order,
                               std::string(rf::filterFormName(s.form)).c_str(), mhz(s.fc));
        if (s.type != rf::FilterType::butterworth) t += format(", ripple %.4g dB", s.rippleDb);
        if (s.type == rf::FilterType::elliptic) t += format(", stopband %g dB", s.stopDb);
        return t + format(", R %g ohm, fo %g MHz", s.R1, mhz(run_.foHz));
    }

    plot::PlotLabels plotLabels() const {
        const rf::FilterSpec& s = run_.design.req;
        plot::PlotLabels l;
        l.title = title() + format("   fc %.4g MHz   R %g \u03a9", mhz(s.fc), s.R1);
        if (run_.band) l.title += "   band " + run_.band->name;
        // The marks are fo, fc and then 2fo to 5fo, placed in MHz.
        l.marks.push_back({"fo", mhz(run_.foHz)});
        l.marks.push_back({"fc", mhz(s.fc)});
        for (const Harmonic& h : run_.harmonics)
            l.marks.push_back({format("%dfo", h.n), mhz(h.fHz)});
        // The limit is drawn from the second harmonic on, because the harmonics are what it
        // applies to. It is a positive number of dB below the fundamental.
        l.limit = plot::LimitMask{
            mhz(2 * run_.foHz), run_.spurLimit,
            format("limit for harmonics: %g dB below the fundamental", run_.spurLimit)};
        return l;
    }

    // Shared with FilterFiguresFeature and owned by FilterParts, which has to outlive both.
    FilterRun& run_;
    // The parser writes into these strings through references, so the feature must not move after
    // addOptions. The list holds features by pointer, so growing or moving the list leaves them in
    // place.
    std::string type_, order_, fcText_, rippleText_, swrText_, stopText_, form_, rText_;
    std::string bandText_, foText_, spurText_, seriesText_, coreText_, coilDText_, pitchText_;
    DeclaredOption fc_, ripple_, maxSwr_, stop_;
    DeclaredOption r_, fo_, spur_, coilD_;
    DeclaredOption coilPitch_;
};

// After the parts and the rows: the harmonics against the limit and the
// coils' windings.
class FilterFiguresFeature final : public Feature {
public:
    explicit FilterFiguresFeature(FilterRun& run) : run_(run) {}

    // Its options, the coils' and the spurious limit, are declared and read by FilterFeature.
    void addOptions(OptionDeclarations& options) override { (void)options; }

    // The coils as built (the standard values' feature has set the series by
    // now), wound as the options ask.
    void prepare(RunPlan& plan) override {
        // coilD stays 0 unless air coils were asked for, so this returns when neither kind was.
        if (!run_.core && !(run_.coilD > 0)) return;
        const rf::Ladder built =
            rf::snapLadder({&run_.network.topology(), run_.network.parts()}, plan.series);
        for (std::size_t i = 0; i < built.parts.size(); ++i) {
            const rf::Part& p = built.parts[i];
            // The index i counts all the parts, not just the coils, and goes into the plan like
            // that: in a ladder C, L, C the one coil has index 1.
            if (p.kind != rf::PartKind::inductor) continue;
            Winding w{rf::partName(built, i), p.value, std::nullopt, std::nullopt};
            if (run_.core)
                w.toroid = rf::windToroid(*run_.core, p.value);
            else
                w.air = rf::windAirCoil(p.value, run_.coilD, run_.coilPitch);
            // Must come before the move below, since turnsText still needs the winding.
            plan.windings.push_back({&run_.network.topology(), i, turnsText(w)});
            run_.windings.push_back(std::move(w));
        }
    }

    void report(const Analysis& a, std::ostream& out) const override {
        // The filter is the run's one network, so the first is the one to report.
        const NetworkAnalysis& n = a.networks.front();
        out << format("\nHarmonics of %g MHz%s: attenuation below the fundamental, limit %g dB\n",
                      mhz(run_.foHz), run_.band ? " (the band's lower edge)" : "", run_.spurLimit);
        bool pass = true;
        for (std::size_t i = 0; i < run_.harmonics.size(); ++i) {
            const double att = attenuation(n, i);
            // An attenuation exactly at the limit passes. The test uses the unrounded figure: with
            // a limit of 43 dB, 42.996 prints as 43.00 and still fails.
            const bool ok = att >= run_.spurLimit;
            pass = pass && ok;
            out << format("  %dfo %10.4g MHz %9.2f dB  %s\n", run_.harmonics[i].n,
                          mhz(run_.harmonics[i].fHz), att, ok ? "pass" : "FAIL");
        }
        // When any harmonic fails, the summary gives the shortfall of the worst: 40.5 dB against a
        // limit of 43 dB is 2.50 dB short.
        if (pass)
            out << format("Harmonics: pass, every one at least %g dB down\n", run_.spurLimit);
        else
            out << format("Harmonics: FAIL, the worst %.2f dB short of %g dB\n",
                          run_.spurLimit - worstAttenuation(n), run_.spurLimit);
        reportWindings(out);
    }

    void addNetworkJson(const Analysis& a, const NetworkAnalysis& n, Json& net) const override {
        (void)a;
        Json harmonics = Json::array();
        for (std::size_t i = 0; i < run_.harmonics.size(); ++i) {
            const double att = attenuation(n, i);
            // G_dB is the gain at the harmonic as analysed, while attenuation_dB is counted from
            // the gain at the working frequency; the two differ by the filter's gain there.
            harmonics.push_back({{"n", run_.harmonics[i].n},
                                 {"f_MHz", mhz(run_.harmonics[i].fHz)},
                                 {"G_dB", n.spots[i].G_dB},
                                 {"attenuation_dB", att},
                                 {"limit_dB", run_.spurLimit},
                                 {"pass", att >= run_.spurLimit}});
        }
        net["harmonics"] = std::move(harmonics);
        const std::vector<Winding>& w = run_.windings;
        // Without coils to wind, the document has no "coils" key at all.
        if (w.empty()) return;
        Json coils = Json::array();
        for (const Winding& c : w) {
            Json j = {{"part", c.name}, {"L_H", c.L}};
            // update() adds the winding's keys to the part's. A toroid takes whole turns, so
            // L_wound_H can differ from L_H, the value the coil was wound for.
            if (c.toroid)
                j.update({{"core", coreName(*run_.core)},
                          {"turns", c.toroid->turns},
                          {"L_wound_H", c.toroid->inductance},
                          {"wire_mm", c.toroid->wireLengthMm}});
            if (c.air)
                j.update({{"diameter_mm", run_.coilD},
                          {"pitch_mm", run_.coilPitch},
                          {"turns", c.air->turns},
                          {"length_mm", c.air->lengthMm},
                          {"wire_mm", c.air->wireLengthMm},
                          {"in_wheeler_range", c.air->inWheelerRange}});
            coils.push_back(std::move(j));
        }
        net["coils"] = std::move(coils);
    }

private:
    // "12 turns T50-2", "9.36 turns on 12 mm"
    std::string turnsText(const Winding& w) const {
        if (w.toroid) return format("%d turns %s", w.toroid->turns, coreName(*run_.core).c_str());
        return format("%.2f turns on %g mm", w.air->turns, run_.coilD);
    }

    // dB below what passes at the working frequency.
    static double attenuationOf(const NetworkAnalysis& n, std::size_t i) {
        // The filter's own loss at the working frequency weakens the fundamental too, so it is
        // taken off: a gain of -0.2 dB there and -50.2 dB at the harmonic make 50 dB.
        return n.figures.atFo.G_dB - n.spots[i].G_dB;
    }
    double attenuation(const NetworkAnalysis& n, std::size_t i) const {
        return attenuationOf(n, i);
    }
    double worstAttenuation(const NetworkAnalysis& n) const {
        // The worst is the smallest attenuation. Starting from index 0 needs at least one
        // harmonic, which FilterFeature::prepare provides.
        double worst = attenuation(n, 0);
        for (std::size_t i = 1; i < run_.harmonics.size(); ++i)
            worst = std::min(worst, attenuation(n, i));
        return worst;
    }

    // One heading serves all the coils, since they are all wound the same way.
    void reportWindings(std::ostream& out) const {
        const std::vector<Winding>& w = run_.windings;
        if (w.empty()) return;
        if (run_.core)
            out << format("\nCoils on %s cores (AL %g uH per 100 turns, OD %g mm):\n",
                          coreName(*run_.core).c_str(), run_.core->AL, run_.core->odMm);
        else
            out << format("\nAir coils, %g mm diameter, %g mm pitch (Wheeler):\n", run_.coilD,
                          run_.coilPitch);
        for (const Winding& c : w) {
            const std::string L = engineering({rf::PartKind::inductor, c.L});
            if (c.toroid)
                out << format("  %-4s%12s  %3d turns (%s)  wire %.0f mm\n", c.name.c_str(),
                              L.c_str(), c.toroid->turns,
                              engineering({rf::PartKind::inductor, c.toroid->inductance}).c_str(),
                              c.toroid->wireLengthMm);
            else
                out << format("  %-4s%12s  %6.2f turns, %.1f mm long  wire %.0f mm%s\n",
                              c.name.c_str(), L.c_str(), c.air->turns, c.air->lengthMm,
                              c.air->wireLengthMm,
                              c.air->inWheelerRange ? "" : "  (shorter than 0.4 d: rough)");
        }
    }

    FilterRun& run_;
};

// The filter's features, in the order they act, on its run and network.
Features filterFeatures(FilterRun& run, const Topologies& topologies) {
    Features features;
    // First in the list, because the features after it read the network, spots and state that it
    // prepares.
    features.push_back(std::make_unique<FilterFeature>(run));
    features.push_back(lossesFeature());
    features.push_back(loadFeature());
    // The ranking is left out together with its --band option, a name FilterFeature already uses
    // for the amateur band.
    features.push_back(standardValuesFeature(false));
    features.push_back(ownPartsFeature(topologies));
    features.push_back(networksFeature());
    // Has to come after the standard values, whose series in the plan decides the inductances the
    // coils are wound for.
    features.push_back(std::make_unique<FilterFiguresFeature>(run));
    features.push_back(sweepFeature());
    features.push_back(toleranceFeature());
    features.push_back(stressFeature());
    features.push_back(jsonOutput());
    features.push_back(csvOutput());
    features.push_back(touchstoneOutput(topologies));
    features.push_back(spiceOutput(topologies));
    features.push_back(plotOutput(topologies));
    features.push_back(reportOutput());
    features.push_back(zoomFeature());
    return features;
}

const CommandText kFilterText{
    "vorb-design filter",
    "Designs a harmonic lowpass filter (a doubly terminated LC ladder of 2 to 11 arms) and "
    "analyses it as vorb-design does the pair: report, sweeps and files for other tools. Numbers "
    "are in MHz, ohm and dB as the options say.",
    "filter"};

// The filter's run, its network and its features, made before its parser.
struct FilterParts {
    // The members are made in this order and each uses the one before: the topologies point into
    // the run's network, and the features hold references to the run. For the same reason the
    // struct has to stay where it was made; a moved one would still refer to the old run.
    FilterRun run;
    const Topologies topologies{&run.network.topology()};
    Features features = filterFeatures(run, topologies);
};

struct FilterDeclarations : FilterParts {
    FeatureOptions options{features};
};

// The filter's parser, for the completion scripts.
class FilterCommandLine final : private FilterDeclarations, public DeclaredCommandLine {
public:
    // FilterDeclarations stands first among the bases, so the run, the features and their declared
    // options exist by the time DeclaredCommandLine is built from them. Swapping the bases would
    // hand it options not yet made.
    FilterCommandLine()
        : DeclaredCommandLine(kFilterText.name, kFilterText.description, options.declared) {}
};

} // namespace

// The returned parser carries its own run and features, so it can be used without anything else
// being kept alive.
std::unique_ptr<CLI::App> filterCommandLine() {
    return std::make_unique<FilterCommandLine>();
}

// Runs the filter as a command of its own. `args` must hold at least the program's name and the
// word "filter", as the copy starts at the third entry.
int runFilterCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     FileOperations& files) {
    FilterParts parts;
    // Drops the command's name, so that the parser sees just options: "vorb-design filter --band
    // 40m" becomes "vorb-design --band 40m".
    std::vector<std::string> rest{args.front()};
    rest.insert(rest.end(), args.begin() + 2, args.end());
    return runFeatures(rest, out, err, kFilterText, parts.features, parts.topologies, files);
}

} // namespace vorb::tools
