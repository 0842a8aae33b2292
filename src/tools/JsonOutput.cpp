// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// --json FILE: the whole document, inputs, parts, rows and the sweep when
// one is asked for.
#include "tools/DocumentStream.h"
#include "tools/Features.h"

namespace vorb::tools {

namespace {

class JsonOutput final : public Feature {
public:
    void addOptions(OptionDeclarations& options) override {
        option_ = options.text("--json", file_,
                               "write inputs, parts, rows and the --sweep as JSON (- for "
                               "standard output)",
                               "FILE", "Outputs");
    }

    void prepare(RunPlan& plan) override {
        if (option_.count()) plan.needs.document = true;
    }

    void addOutputs(const Analysis& run, const Assembly& assembly,
                    std::vector<OutputFile>& outputs) const override {
        if (!option_.count()) return;
        outputs.push_back({file_, {}, [&run, &assembly](const ByteSink& sink) {
                               writeDocument(assembly.document(), run, sink);
                           }});
    }

private:
    std::string file_;
    DeclaredOption option_;
};

} // namespace

std::unique_ptr<Feature> jsonOutput() {
    return std::make_unique<JsonOutput>();
}

} // namespace vorb::tools
