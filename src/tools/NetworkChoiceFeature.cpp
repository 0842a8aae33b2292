// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// --network NAME: one of the run's networks alone in the report, the
// document, the plot and every file.
#include "tools/Features.h"
#include "tools/OptionValues.h"
#include "tools/TextFormat.h"

#include <algorithm>

namespace vorb::tools {

namespace {

// Limits a run to one network, chosen by name. The constructor copies the names of the topologies
// it is given, and the help text, the check in prepare() and its error message all work from that
// list, so they cannot disagree. Without the option plan.network is left as it was.
class NetworkChoice final : public Feature {
public:
    explicit NetworkChoice(const Topologies& topologies) {
        for (const rf::Topology* t : topologies)
            names_.emplace_back(t->name);
    }

    void addOptions(OptionDeclarations& options) override {
        option_ =
            options.text("--network", name_,
                         "design, report and write only this network: " + listedAlternatives(),
                         "NAME", "Networks");
    }

    void prepare(RunPlan& plan) override {
        if (!option_.count()) return;
        // The match is exact, so upper and lower case count as different.
        if (std::find(names_.begin(), names_.end(), name_) == names_.end())
            throw UsageError("--network", "'" + name_ + "' is not a network of this run (" +
                                              listedAlternatives() + ")");
        plan.network = name_;
    }

private:
    // Names a, b and c give "a, b or c". The test for i == 0 comes first, so a single name, which
    // is also the last, gets no " or " before it.
    std::string listedAlternatives() const {
        std::string text;
        for (std::size_t i = 0; i < names_.size(); ++i)
            text += (i == 0 ? "" : i + 1 == names_.size() ? " or " : ", ") + names_[i];
        return text;
    }

    std::vector<std::string> names_;
    std::string name_;
    DeclaredOption option_;
};

} // namespace

std::unique_ptr<Feature> networkChoice(const Topologies& topologies) {
    return std::make_unique<NetworkChoice>(topologies);
}

} // namespace vorb::tools
