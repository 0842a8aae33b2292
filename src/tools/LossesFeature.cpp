// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The unloaded Q of the parts and the law their series resistance follows.
#include "tools/Features.h"
#include "tools/OptionValues.h"
#include "tools/TextFormat.h"

#include <cmath>

namespace vorb::tools {

namespace {

// Reads the unloaded Q of the parts and the law of their series resistance into the plan, and
// reports the losses of the run. An infinite Q stands for an ideal part. The report and the
// document take the Qs from the run but the law's name from law_, which prepare() has by then
// checked.
class LossesFeature final : public Feature {
public:
    void addOptions(OptionDeclarations& options) override {
        quL_ = options.text("--qu-l", quLText_, "unloaded Q of every inductor (default: ideal)",
                            "Q", "Parts");
        quC_ = options.text("--qu-c", quCText_, "unloaded Q of every capacitor (default: ideal)",
                            "Q", "Parts");
        options.text("--q-law", law_,
                     "fixed: each part's series resistance is |X(fo)|/Qu at every frequency; "
                     "constant: Qu holds at every frequency (default: fixed)",
                     "fixed|constant", "Parts");
    }

    void prepare(RunPlan& plan) override {
        // Without its option a Q keeps the value the plan already has.
        if (quL_.count()) plan.QuL = unloadedQ("--qu-l", quLText_);
        if (quC_.count()) plan.QuC = unloadedQ("--qu-c", quCText_);
        // An inductor of 100 ohm at fo with Qu 200 has 0.5 ohm in series at every frequency under
        // fixed; under constant it has 1 ohm at twice fo, where its reactance is 200 ohm.
        if (law_ == "fixed")
            plan.law = rf::QLaw::fixed;
        else if (law_ == "constant")
            plan.law = rf::QLaw::constant;
        else
            throw UsageError("--q-law", "'" + law_ + "' is neither fixed nor constant");
    }

    void report(const Analysis& run, std::ostream& out) const override {
        if (!lossy(run.losses)) return;
        out << "Parts: " << lossesText(run.losses) << ", " << law_ << " law\n";
    }

    void addJson(const Analysis& run, Json& doc) const override {
        // JSON has no number for infinity, so an ideal part is written as null.
        const auto q = [](double Qu) { return std::isinf(Qu) ? Json(nullptr) : Json(Qu); };
        doc["losses"] = {{"QuL", q(run.losses.QuL)}, {"QuC", q(run.losses.QuC)}, {"law", law_}};
    }

private:
    // The negated comparison refuses NaN as well, which a plain Qu < 0.01 would let through.
    static double unloadedQ(const char* option, const std::string& text) {
        const double Qu = parseNumber(option, text);
        // Below this a part is mostly its resistance, and a sweep far from fo
        // takes it beyond the range of the arithmetic.
        if (!(Qu >= 0.01)) throw UsageError(option, "an unloaded Q must be 0.01 or more");
        return Qu;
    }

    // law_ starts as a valid name, so prepare() can check it without asking whether the option was
    // given.
    std::string quLText_, quCText_, law_ = "fixed";
    DeclaredOption quL_;
    DeclaredOption quC_;
};

} // namespace

// One finite Q is enough: QuL 200 with an infinite QuC is lossy, and lossesText() gives "QuL 200,
// QuC ideal".
bool lossy(const rf::Losses& losses) {
    return !std::isinf(losses.QuL) || !std::isinf(losses.QuC);
}

std::string lossesText(const rf::Losses& losses) {
    const auto q = [](const char* name, double Qu) {
        return std::isinf(Qu) ? std::string(name) + " ideal" : format("%s %g", name, Qu);
    };
    return q("QuL", losses.QuL) + ", " + q("QuC", losses.QuC);
}

std::unique_ptr<Feature> lossesFeature() {
    return std::make_unique<LossesFeature>();
}

} // namespace vorb::tools
