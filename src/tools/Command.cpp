// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/Command.h"

#include "base/ExitStatus.h"
#include "base/Version.h"
#include "tools/Features.h"
#include "tools/OptionValues.h"
#include "tools/OutputFile.h"
#include "tools/PartText.h"

#ifdef __EMSCRIPTEN__
#include "tools/PageArguments.h"
#else
#include "tools/Completion.h"
#include "tools/DeclaredCommandLine.h"
#include "tools/FilterCommand.h"
#include "tools/TankCommand.h"
#endif

#include <algorithm>
#include <optional>
#include <sstream>

namespace vorb::tools {

namespace {

// Turns an argument list into a finished run and an exit status. The features declare their
// options, the arguments are read into those, and each feature then fills in its part of one plan.
// The plan is analysed once, and the same features make the output files, the report and the JSON
// document from the result. One feature list has to serve all these steps, because the option
// values reach the plan only through it. The first word after the program name can divert to
// another command before any of this starts.
constexpr const char* kProgram = "vorb-design";

// The report and the document of one run, each put together when first
// asked for, from every feature in turn.
class RunAssembly final : public Assembly {
public:
    RunAssembly(const Analysis& run, const Features& features) : run_(run), features_(features) {}

    // Composed on the first call and kept in a mutable member, so a quiet run whose outputs never
    // ask for the report does not build it. The reference returned is into this object and lasts
    // no longer than it does.
    const std::string& report() const override {
        if (!report_) {
            std::ostringstream text;
            for (const auto& f : features_)
                f->report(run_, text);
            report_ = text.str();
        }
        return *report_;
    }

    const Json& document() const override {
        if (!document_) {
            Json doc = Json::object();
            doc["program"] = {{"name", kProgram}, {"version", kVersion}};
            for (const auto& f : features_)
                f->addJson(run_, doc);
            // The networks come after the features' run-wide entries and are keyed by topology
            // name, so a name has to differ from the other networks' names and from the top-level
            // keys already set.
            for (const NetworkAnalysis& n : run_.networks) {
                Json net = {{"topology", n.topology().key}};
                for (const auto& f : features_)
                    f->addNetworkJson(run_, n, net);
                doc[n.topology().name] = std::move(net);
            }
            // Stored only once complete: if a feature throws on the way, the member stays empty
            // and a later call starts again from nothing.
            document_ = std::move(doc);
        }
        return *document_;
    }

private:
    // Held by reference, so the analysis and the features must outlive the assembly, as they do in
    // design().
    const Analysis& run_;
    const Features& features_;
    mutable std::optional<std::string> report_;
    mutable std::optional<Json> document_;
};

// Carries one run from the parsed options to the written outputs. Errors leave as exceptions for
// the caller to turn into a status.
void design(const Features& features, const Topologies& topologies, bool quiet,
            const std::vector<std::string>& args, std::ostream& out, FileOperations& files) {
    RunPlan plan;
    plan.commandLine = args;
    // Every feature must have filled in its part before analyse(), which works from the plan as it
    // stands and is called once.
    for (const auto& f : features)
        f->prepare(plan);
    const Analysis run = analyse(plan, topologies);
    const RunAssembly assembly(run, features);
    std::vector<OutputFile> outputs;
    // The outputs are all collected before writeOutputs() is called, so a feature that throws here
    // ends the run before that step.
    for (const auto& f : features)
        f->addOutputs(run, assembly, outputs);
    writeOutputs(outputs, out, files);
    // An output directed to standard output takes the report's place, so that the two are not
    // mixed in one stream.
    const bool outputTaken = std::any_of(outputs.begin(), outputs.end(), [](const OutputFile& o) {
        return o.path == kStandardOutput;
    });
    if (!quiet && !outputTaken) writeStandardOutput(out, assembly.report());
}

#ifndef __EMSCRIPTEN__
// vorb-design --completion SHELL: the script from every command's table.
int printCompletion(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        // The three are the program's name, the option and the shell, so a further word after the
        // shell is refused as well.
        if (args.size() != 3)
            throw UsageError(kCompletionOption, "takes the shell alone: --completion " +
                                                    std::string(kCompletionShells));
        const Topologies& pair = rf::pairTopologies();
        const Features features = makeFeatures(pair);
        FeatureOptions options(features);
        const DeclaredCommandLine app(kProgram, "", options.declared);
        const std::unique_ptr<CLI::App> tank = tankCommandLine();
        const std::unique_ptr<CLI::App> filter = filterCommandLine();
        const std::optional<std::string> script = completionScript(
            args[2], kProgram,
            {{"", &app}, {"tank", tank.get()}, {kFilterSubcommand, filter.get()}}, pair);
        if (!script)
            throw UsageError(kCompletionOption, "'" + args[2] + "' is not bash, zsh or fish");
        out << *script;
        return kExitSuccess;
    } catch (...) {
        // No exception is passed on: the call has to stay inside the handler, where the current
        // exception can still be reached.
        return reportFailure(kProgram, err);
    }
}

#endif

} // namespace

// The page's module runs the pair's command alone (platform/web/PageAnalysis).
#ifndef __EMSCRIPTEN__
int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               FileOperations& files) {
    // Only the word right after the program's name selects a command, so "vorb-design -q tank"
    // goes on to the pair's own command line. The size is tested first because the arguments may
    // be the name alone.
    if (args.size() > 1 && args[1] == kCompletionOption) return printCompletion(args, out, err);
    if (args.size() > 1 && args[1] == kFilterSubcommand)
        return runFilterCommand(args, out, err, files);
    if (args.size() > 1 && args[1] == "tank") return runTankCommand(args, out, err, files);
    return runCommand(args, out, err, rf::pairTopologies(), files);
}
#endif

int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const Topologies& topologies, FileOperations& files) {
    std::vector<std::string> networks;
    for (const rf::Topology* t : topologies)
        networks.push_back(std::string("the ") + t->legend);
    return runFeatures(args, out, err,
                       {kProgram,
                        "Designs " + listed(networks) +
                            " between R1 and R2 at fo, as vorb does, and analyses "
                            "them: report, sweeps and files for other tools. Numbers "
                            "are in MHz and ohm as the options say, or carry an SI "
                            "prefix and their unit: 7.1M, 7100kHz, 2k5, 1.5kW, "
                            "220pF.",
                        ""},
                       makeFeatures(topologies), topologies, files);
}

// The flag writes into this object's own member, so the object must stay in place until the
// arguments have been read.
FeatureOptions::FeatureOptions(const Features& features) {
    for (const auto& f : features)
        f->addOptions(declared);
    declared.flag("-q,--quiet", quiet, "leave out the report on standard output");
}

std::optional<int> readArguments(const CommandText& text, OptionDeclarations& options,
                                 const std::vector<std::string>& args, std::ostream& out,
                                 std::ostream& err) {
#ifdef __EMSCRIPTEN__
    (void)out;
    return readPageCommandLine(text.name, options, args, err);
#else
    DeclaredCommandLine app(text.name, text.description, options);
    return app.read(args, out, err);
#endif
}

int runFeatures(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const CommandText& text, const Features& features, const Topologies& topologies,
                FileOperations& files) {
    FeatureOptions options(features);
    // Tests whether there is a status, not its value: a status of 0, as after --help, also ends
    // the command here.
    if (const std::optional<int> status = readArguments(text, options.declared, args, out, err))
        return *status;
    try {
        // The command as it was typed, for the pages that show it.
        std::vector<std::string> typed = args;
        // The arguments come without the subcommand's word, so it goes back in second place:
        // "vorb-design --fo 7.1M" with "filter" becomes "vorb-design filter --fo 7.1M". This needs
        // at least the program's name in the list.
        if (!text.subcommand.empty()) typed.insert(typed.begin() + 1, text.subcommand);
        design(features, topologies, options.quiet, typed, out, files);
        return kExitSuccess;
    } catch (...) {
        return reportFailure(text.name, err);
    }
}

} // namespace vorb::tools
