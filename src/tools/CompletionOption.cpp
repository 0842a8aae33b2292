// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// --completion in the command's table, apart from the scripts (and their
// parser), which the page's module leaves out.
#include "tools/Features.h"
#include "tools/OptionValues.h"

namespace vorb::tools {

namespace {

class CompletionOption final : public Feature {
public:
    void addOptions(OptionDeclarations& options) override {
        option_ = options.text(kCompletionOption, shell_,
                               "print the shell's completion script and exit; alone",
                               kCompletionShells, "Other");
    }

    void prepare(RunPlan& plan) override {
        (void)plan;
        if (option_.count())
            throw UsageError(kCompletionOption, std::string("takes the shell alone: ") +
                                                    kCompletionOption + " " + kCompletionShells);
    }

private:
    std::string shell_;
    DeclaredOption option_;
};

} // namespace

std::unique_ptr<Feature> completionOption() {
    return std::make_unique<CompletionOption>();
}

} // namespace vorb::tools
