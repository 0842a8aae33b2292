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
    void addOptions(OptionDeclarations& options) override { options_ = &options; }

    void prepare(RunPlan& plan) override {
        (void)plan;
        std::vector<std::string> onStandardOutput;
        for (const OptionDeclaration& o : options_->all())
            if (o.group == "Outputs" && o.count && o.text && *o.text == kStandardOutput)
                onStandardOutput.push_back(o.name());
        if (onStandardOutput.size() > 1)
            throw UsageError(onStandardOutput[1], "standard output already takes " +
                                                      onStandardOutput[0] +
                                                      "; write one of them to a file");
    }

private:
    const OptionDeclarations* options_ = nullptr;
};

} // namespace

std::unique_ptr<Feature> standardOutputCheck() {
    return std::make_unique<StandardOutputCheck>();
}

} // namespace vorb::tools
