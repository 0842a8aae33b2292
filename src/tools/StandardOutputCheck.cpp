// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// Standard output holds one document: two outputs sent there ("-") would
// run together into a stream no reader can take apart, so the pair is
// refused, naming both.
#include "tools/Features.h"
#include "tools/OptionValues.h"
#include "tools/TextFormat.h"

#include <vector>

namespace vorb::tools {

namespace {

class StandardOutputCheck final : public Feature {
public:
    void addOptions(CLI::App& app) override { app_ = &app; }

    void prepare(RunPlan& plan) override {
        (void)plan;
        std::vector<std::string> onStandardOutput;
        for (const CLI::Option* o : app_->get_options())
            if (o->get_group() == "Outputs" && o->count() &&
                o->as<std::string>() == kStandardOutput)
                onStandardOutput.push_back(o->get_name());
        if (onStandardOutput.size() > 1)
            throw UsageError(onStandardOutput[1], "standard output already takes " +
                                                      onStandardOutput[0] +
                                                      "; write one of them to a file");
    }

private:
    const CLI::App* app_ = nullptr;
};

} // namespace

std::unique_ptr<Feature> standardOutputCheck() {
    return std::make_unique<StandardOutputCheck>();
}

} // namespace vorb::tools
