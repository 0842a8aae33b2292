// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The five inputs: the saved record (--inputs, else ./vorb1.dat when it is
// there, else the defaults), each overridden by its option, checked, and the
// design the calculation makes of them.
#include "base/RuntimeFailure.h"
#include "base/SavedRecord.h"
#include "calc/SectionDesign.h"
#include "tools/Features.h"
#include "tools/OptionValues.h"
#include "tools/PartText.h"
#include "tools/TextFormat.h"

#include <filesystem>

namespace vorb::tools {

namespace {

struct InputOption {
    const char* name;
    const char* inFile; // the value's name in the saved record
    const AskedUnit* unit;
    const char* typeName;
    const char* help;
    float Inputs::*field;
    bool positive; // must lie above 0 (Q1 is raised or refused by the design instead)
};

constexpr InputOption kInputOptions[] = {
    {"--fo", "fo", &kMegahertz, "MHZ", "design frequency, MHz", &Inputs::fo, true},
    {"--fx", "fx", &kMegahertz, "MHZ", "frequency of the extra row and of RL, MHz", &Inputs::fx,
     true},
    {"--r1", "R1", &kOhms, "OHM", "source-end termination, ohm (R1 >= R2)", &Inputs::R1, true},
    {"--r2", "R2", &kOhms, "OHM", "load-end termination, ohm", &Inputs::R2, true},
    {"--q", "Q1", &kUnitless, "Q1", "working Q of the R1 side", &Inputs::Q1, false},
};

// The row of the option that sets the field.
constexpr std::size_t optionOf(float Inputs::*field) {
    std::size_t i = 0;
    while (kInputOptions[i].field != field)
        ++i;
    return i;
}

class InputsFeature final : public Feature {
public:
    void addOptions(OptionDeclarations& options) override {
        options.text("--inputs", file_,
                     "saved-inputs file to start from (default: ./vorb1.dat when it exists, "
                     "else 100, 200, 50, 50, 1)",
                     "FILE", "Inputs");
        for (std::size_t i = 0; i < std::size(kInputOptions); ++i) {
            const InputOption& o = kInputOptions[i];
            given_[i] = options.text(o.name, texts_[i],
                                     std::string(o.help) + " (default: from the saved inputs)",
                                     o.typeName, "Inputs");
        }
        options.flag("--min-q", minQ_, "Q1 = the least Q that R1/R2 allows (min-Q mode)", "Inputs");
    }

    void prepare(RunPlan& plan) override {
        if (minQ_ && given_[optionOf(&Inputs::Q1)].count())
            throw UsageError("--min-q", "sets Q1 itself: give --q or --min-q, not both");
        plan.inputs = savedInputs();
        for (std::size_t i = 0; i < std::size(kInputOptions); ++i) {
            if (!given_[i].count()) continue;
            const InputOption& o = kInputOptions[i];
            plan.inputs.*o.field =
                o.positive ? parsePositiveInput(o.name, texts_[i], *o.unit)
                           : static_cast<float>(parseNumber(o.name, texts_[i], *o.unit));
        }
        // A new fo with nothing else to go on takes its harmonic as fx.
        fxIsTwiceFo_ = source_.empty() && given_[optionOf(&Inputs::fo)].count() &&
                       !given_[optionOf(&Inputs::fx)].count();
        if (fxIsTwiceFo_) plan.inputs.fx = 2 * plan.inputs.fo;
        plan.minQ = minQ_;
        for (std::size_t i = 0; i < std::size(kInputOptions); ++i)
            plan.inputOrigins[i] = source(i);
        check(plan.inputs);
        design(plan);
    }

    void report(const Analysis& run, std::ostream& out) const override {
        const Inputs& in = run.state().inputs;
        out << format("Inputs: fo %g MHz (%s), fx %g MHz (%s), R1 %g ohm (%s), R2 %g ohm (%s), "
                      "Q1 %g (%s)\n",
                      decimalOf(in.fo), source(0).c_str(), decimalOf(in.fx), source(1).c_str(),
                      decimalOf(in.R1), source(2).c_str(), decimalOf(in.R2), source(3).c_str(),
                      decimalOf(in.Q1), source(4).c_str());
        const SectionDesign& d = run.state().design;
        // With equal terminations the least Q is the calculation's guard
        // value, not a figure of any network.
        if (in.R1 == in.R2)
            out << format("R1 = R2: the terminations are already matched and no network is "
                          "needed; the parts shown are those at Q1 %g (Q2 %.4g, Rv %.4g ohm)\n",
                          decimalOf(in.Q1), decimalOf(d.Q2), decimalOf(d.Rv));
        else
            out << format("Least Q for R1/R2 %.4g, Q2 %.4g, Rv %.4g ohm\n", decimalOf(d.minQ),
                          decimalOf(d.Q2), decimalOf(d.Rv));
    }

    void addJson(const Analysis& run, Json& doc) const override {
        const Inputs& in = run.state().inputs;
        doc["inputs"] = {{"fo_MHz", decimalOf(in.fo)},
                         {"fx_MHz", decimalOf(in.fx)},
                         {"R1_ohm", decimalOf(in.R1)},
                         {"R2_ohm", decimalOf(in.R2)},
                         {"Q1", decimalOf(in.Q1)}};
        Json from;
        for (std::size_t i = 0; i < std::size(kInputOptions); ++i)
            from[kInputOptions[i].inFile] = source(i);
        doc["inputs_from"] = std::move(from);
        const SectionDesign& d = run.state().design;
        doc["design"] = {{"min_q_mode", run.plan.minQ},
                         {"terminations_matched", in.R1 == in.R2},
                         {"least_Q", decimalOf(d.minQ)},
                         {"Q2", decimalOf(d.Q2)},
                         {"Rv_ohm", decimalOf(d.Rv)}};
    }

private:
    Inputs savedInputs() {
        source_ = file_;
        if (source_.empty()) {
#ifdef __EMSCRIPTEN__
            // The web page's command has no working directory to look in:
            // the page gives it every input.
            return DefaultInputs;
#endif
            // No file (or a link to none) means the defaults; a name that
            // cannot even be looked at is for the reader to refuse.
            std::error_code error;
            const auto status = std::filesystem::status(kSavedRecordName, error);
            if (status.type() == std::filesystem::file_type::not_found) return DefaultInputs;
            source_ = kSavedRecordName;
        }
        try {
            return inputsFromRecord(readSavedRecord(source_));
        } catch (const RuntimeFailure& e) {
            throw file_.empty() ? UsageError(e.what()) : UsageError("--inputs", e.what());
        }
    }

    // Where the value came from, for the report: the option, the saved
    // file by its path, twice fo, or the default.
    std::string source(std::size_t i) const {
        if (i == optionOf(&Inputs::Q1) && minQ_) return "--min-q";
        if (given_[i].count()) return kInputOptions[i].name;
        if (i == optionOf(&Inputs::fx) && fxIsTwiceFo_) return "2 fo";
        return source_.empty() ? "default" : source_;
    }

    // The option that set a value, or where it came from.
    std::string origin(std::size_t i) const {
        if (given_[i].count()) return kInputOptions[i].name;
        const std::string file = file_.empty() ? kSavedRecordName : file_;
        return std::string(kInputOptions[i].inFile) + " in " + file;
    }

    void check(const Inputs& in) const {
        for (std::size_t i = 0; i < std::size(kInputOptions); ++i) {
            const InputOption& o = kInputOptions[i];
            if (o.positive && !(in.*o.field > 0))
                throw UsageError(origin(i),
                                 format("must be above 0 %s (is %g)",
                                        std::string(o.unit->name).c_str(), decimalOf(in.*o.field)));
        }
        constexpr std::size_t r1 = optionOf(&Inputs::R1), r2 = optionOf(&Inputs::R2);
        if (in.R1 < in.R2)
            throw UsageError(origin(given_[r1].count() || !given_[r2].count() ? r1 : r2),
                             format("R1 %g ohm must not be below R2 %g ohm", decimalOf(in.R1),
                                    decimalOf(in.R2)));
        if (minQ_) return;
        Inputs raised = in;
        SectionDesign design;
        bool mode = false;
        try {
            updateMinimumQ(raised, design, mode);
        } catch (const RuntimeFailure& e) {
            throw UsageError("inputs", std::string("the design fails (") + e.what() + ")");
        }
        if (mode)
            throw UsageError(origin(optionOf(&Inputs::Q1)),
                             format("Q1 %g is below %.6g, the least Q that R1/R2 allows "
                                    "(--min-q designs with it)",
                                    decimalOf(in.Q1), decimalOf(design.minQ)));
    }

    // The calculation's design, here so that inputs it cannot design are
    // refused before any other option is looked at.
    void design(RunPlan& plan) const {
        try {
            plan.state = calculateSection(plan.inputs, plan.minQ);
        } catch (const RuntimeFailure& e) {
            throw UsageError(culprit(plan),
                             format("the calculation fails (%s) with fo %g MHz, "
                                    "fx %g MHz, R1 %g ohm, R2 %g ohm, Q1 %g",
                                    e.what(), decimalOf(plan.inputs.fo), decimalOf(plan.inputs.fx),
                                    decimalOf(plan.inputs.R1), decimalOf(plan.inputs.R2),
                                    decimalOf(plan.inputs.Q1)));
        }
    }

    // Where a design that fails went wrong: the one value (fo, fx, R1, R2,
    // Q1) that fails in the default design too, else the options given.
    std::string culprit(const RunPlan& plan) const {
        for (std::size_t i = 0; i < std::size(kInputOptions); ++i) {
            Inputs one = DefaultInputs;
            one.*kInputOptions[i].field = plan.inputs.*kInputOptions[i].field;
            if (i == optionOf(&Inputs::fo)) one.fx = 2 * one.fo;
            if (i == optionOf(&Inputs::R2)) one.R1 = std::max(one.R1, one.R2);
            try {
                (void)calculateSection(one, plan.minQ);
            } catch (const RuntimeFailure&) {
                return origin(i);
            }
        }
        std::vector<std::string> given;
        for (std::size_t i = 0; i < std::size(kInputOptions); ++i)
            if (given_[i].count()) given.emplace_back(kInputOptions[i].name);
        return given.empty() ? "inputs" : listed(given);
    }

    std::string file_;
    std::array<std::string, std::size(kInputOptions)> texts_;
    std::array<DeclaredOption, std::size(kInputOptions)> given_{};
    bool minQ_ = false;
    std::string source_; // the saved record read, none for the defaults
    bool fxIsTwiceFo_ = false;
};

} // namespace

std::unique_ptr<Feature> inputsFeature() {
    return std::make_unique<InputsFeature>();
}

} // namespace vorb::tools
