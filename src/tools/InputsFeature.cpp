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
#include "tools/TextFormat.h"

#include <filesystem>

namespace vorb::tools {

namespace {

struct InputOption {
    const char* name;
    const char* inFile; // the value's name in the saved record
    const char* unit;
    const char* typeName;
    const char* help;
    float Inputs::*field;
    bool positive; // must lie above 0 (Q1 is raised or refused by the design instead)
};

constexpr InputOption kInputOptions[] = {
    {"--fo", "fo", "MHz", "MHZ", "design frequency, MHz", &Inputs::fo, true},
    {"--fx", "fx", "MHz", "MHZ", "frequency of the extra row and of RL, MHz", &Inputs::fx, true},
    {"--r1", "R1", "ohm", "OHM", "source-end termination, ohm (R1 >= R2)", &Inputs::R1, true},
    {"--r2", "R2", "ohm", "OHM", "load-end termination, ohm", &Inputs::R2, true},
    {"--q", "Q1", "", "Q1", "working Q of the R1 side", &Inputs::Q1, false},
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
    void addOptions(CLI::App& app) override {
        app.add_option("--inputs", file_,
                       "saved-inputs file to start from (default: ./vorb1.dat when it exists, "
                       "else 100, 200, 50, 50, 1)")
            ->type_name("FILE")
            ->group("Inputs");
        for (std::size_t i = 0; i < std::size(kInputOptions); ++i) {
            const InputOption& o = kInputOptions[i];
            given_[i] = app.add_option(o.name, texts_[i],
                                       std::string(o.help) + " (default: from the saved inputs)")
                            ->type_name(o.typeName)
                            ->group("Inputs");
        }
        app.add_flag("--min-q", minQ_, "Q1 = the least Q that R1/R2 allows (min-Q mode)")
            ->group("Inputs");
    }

    void prepare(RunPlan& plan) override {
        plan.inputs = savedInputs();
        for (std::size_t i = 0; i < std::size(kInputOptions); ++i) {
            if (!given_[i]->count()) continue;
            const InputOption& o = kInputOptions[i];
            plan.inputs.*o.field = o.positive ? parsePositiveInput(o.name, texts_[i], o.unit)
                                              : static_cast<float>(parseNumber(o.name, texts_[i]));
        }
        plan.minQ = minQ_;
        for (std::size_t i = 0; i < std::size(kInputOptions); ++i)
            plan.inputOrigins[i] = shownOrigin(i);
        check(plan.inputs);
        design(plan);
    }

    void report(const Analysis& run, std::ostream& out) const override {
        const Inputs& in = run.state().inputs;
        out << format("Inputs: fo %g MHz, fx %g MHz, R1 %g ohm, R2 %g ohm, Q1 %g%s\n",
                      decimalOf(in.fo), decimalOf(in.fx), decimalOf(in.R1), decimalOf(in.R2),
                      decimalOf(in.Q1), run.plan.minQ ? " (min-Q mode)" : "");
        const SectionDesign& d = run.state().design;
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
        const SectionDesign& d = run.state().design;
        doc["design"] = {{"min_q_mode", run.plan.minQ},
                         {"least_Q", decimalOf(d.minQ)},
                         {"Q2", decimalOf(d.Q2)},
                         {"Rv_ohm", decimalOf(d.Rv)}};
    }

private:
    Inputs savedInputs() {
        std::string source = file_;
        if (source.empty()) {
            // No file (or a link to none) means the defaults; a name that
            // cannot even be looked at is for the reader to refuse.
            std::error_code error;
            const auto status = std::filesystem::status(kSavedRecordName, error);
            if (status.type() == std::filesystem::file_type::not_found) {
                defaults_ = true;
                return DefaultInputs;
            }
            source = kSavedRecordName;
        }
        try {
            return inputsFromRecord(readSavedRecord(source));
        } catch (const RuntimeFailure& e) {
            throw file_.empty() ? UsageError(e.what()) : UsageError("--inputs", e.what());
        }
    }

    // Where a value came from, as the report shows it.
    std::string shownOrigin(std::size_t i) const {
        if (kInputOptions[i].field == &Inputs::Q1 && minQ_) return "--min-q";
        if (given_[i]->count()) return kInputOptions[i].name;
        if (defaults_) return "the defaults";
        return file_.empty() ? kSavedRecordName : file_;
    }

    // The option that set a value, or where it came from.
    std::string origin(std::size_t i) const {
        if (given_[i]->count()) return kInputOptions[i].name;
        const std::string file = file_.empty() ? kSavedRecordName : file_;
        return std::string(kInputOptions[i].inFile) + " in " + file;
    }

    void check(const Inputs& in) const {
        for (std::size_t i = 0; i < std::size(kInputOptions); ++i) {
            const InputOption& o = kInputOptions[i];
            if (o.positive && !(in.*o.field > 0))
                throw UsageError(origin(i), format("must be above 0 %s (is %g)", o.unit,
                                                   decimalOf(in.*o.field)));
        }
        constexpr std::size_t r1 = optionOf(&Inputs::R1), r2 = optionOf(&Inputs::R2);
        if (in.R1 < in.R2)
            throw UsageError(origin(given_[r1]->count() || !given_[r2]->count() ? r1 : r2),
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
            throw UsageError("inputs", std::string("the design fails (") + e.what() + ")");
        }
    }

    std::string file_;
    std::array<std::string, std::size(kInputOptions)> texts_;
    std::array<CLI::Option*, std::size(kInputOptions)> given_{};
    bool minQ_ = false;
    bool defaults_ = false; // no saved record: the defaults
};

} // namespace

std::unique_ptr<Feature> inputsFeature() {
    return std::make_unique<InputsFeature>();
}

} // namespace vorb::tools
