// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// --touchstone PREFIX and --touchstone2 PREFIX: the S-parameters of every
// built network over the sweep, Touchstone 1.x at one reference resistance
// (--ref) and 2.0 at R1 and R2.
#include "rf/Figures.h"
#include "tools/Features.h"
#include "tools/OptionValues.h"
#include "tools/PartText.h"
#include "tools/SweepChunks.h"
#include "tools/TextFormat.h"

namespace vorb::tools {

namespace {

// f, then S11, S21, S12, S22 as real and imaginary parts, at one row.
void dataLine(TextWriter& out, double f, const rf::SParameters& s) {
    // The frequency comes in hertz and is written in MHz, the unit both option lines name, so
    // 7100000 becomes 7.1. Change the divisor and those headers together.
    out.number(f / 1e6);
    // S21 goes before S12. This is the two-port order of Touchstone 1.x and the one version2
    // declares as 21_12; swapping them would exchange forward and reverse transmission for a
    // reader.
    for (rf::Complex z : {s.S11, s.S21, s.S12, s.S22}) {
        out.put(' ');
        out.number(z.real());
        out.put(' ');
        out.number(z.imag());
    }
    out.put('\n');
}

// Room for one line of dataLine at its longest: nine numbers (the frequency and four complex
// values), each followed by a space or the newline, and one character over. Another column needs a
// larger count here.
constexpr std::size_t kLineChars = 9 * (kShortestChars + 1) + 1;

std::string heading(const Analysis& run, const NetworkAnalysis& n) {
    const rf::Ladder& ladder = n.built;
    const Inputs& in = run.state().inputs;
    // A plan with a design text shows it in place of the fo, R1, R2 and Q1 figures. Each line of
    // the heading begins with "!", which marks a comment in Touchstone.
    std::string text =
        run.plan.designText.empty()
            ? format("! vorb-design: %s network, fo %g MHz, R1 %g ohm, R2 %g ohm, Q1 %g\n",
                     n.topology().name, decimalOf(in.fo), decimalOf(in.R1), decimalOf(in.R2),
                     decimalOf(in.Q1))
            : format("! vorb-design: %s network, %s\n", n.topology().name,
                     run.plan.designText.c_str());
    text += "! parts from the R1 end:";
    for (std::size_t i = 0; i < ladder.parts.size(); ++i)
        text += format(" %s %.6g %s", rf::partName(ladder, i), ladder.parts[i].value,
                       unitOf(ladder.parts[i]));
    text += "\n";
    // The loss line appears only for lossy parts, so a file without it was worked out with
    // lossless ones.
    if (lossy(run.losses))
        text += format("! %s, %s law\n", lossesText(run.losses).c_str(),
                       run.losses.law == rf::QLaw::fixed ? "fixed" : "constant");
    return text;
}

// One Touchstone file: its text before and after the data lines, and the
// network and references of its lines.
struct TouchstoneFile {
    std::string path, head, tail;
    // Not owned: it points at an element of the run's networks, so the run must outlive every copy
    // of this struct.
    const NetworkAnalysis* network;
    rf::Reference ref;
};

// The option line of Touchstone 1.x holds a single resistance, so both ports get the same
// reference, in the text and in the pair that the S-parameters are worked out with.
TouchstoneFile version1(const std::string& path, const Analysis& run, const NetworkAnalysis& n,
                        double ref) {
    std::string text = heading(run, n);
    text += format("! S-parameters referred to %g ohm at both ports\n", ref);
    text += "# MHZ S RI R " + shortest(ref) + "\n";
    text += "! f S11re S11im S21re S21im S12re S12im S22re S22im\n";
    return {path, text, "", &n, {ref, ref}};
}

// The references come from the run's terminations and may differ between the ports, which the
// [Reference] line can express. The text and the returned pair must name the same two values in
// the same port order.
TouchstoneFile version2(const std::string& path, const Analysis& run, const NetworkAnalysis& n) {
    const double R1 = run.terms.R1, R2 = run.terms.R2;
    std::string text = heading(run, n);
    text += "! S-parameters referred to R1 at port 1 and R2 at port 2\n";
    text += "[Version] 2.0\n";
    text += "# MHz S RI R " + shortest(R1) + "\n";
    text += "[Number of Ports] 2\n";
    text += "[Two-Port Data Order] 21_12\n";
    // This count is written before any data line, so it must equal the number of rows the sweep
    // goes on to give.
    text += "[Number of Frequencies] " + std::to_string(run.plan.sweep.points) + "\n";
    // Both ports' references stand here because the option line has room only for R1. In 2.0 this
    // line takes precedence over the option line's R.
    text += "[Reference] " + shortest(R1) + " " + shortest(R2) + "\n";
    text += "[Network Data]\n";
    text += "! f S11re S11im S21re S21im S12re S12im S22re S22im\n";
    return {path, text, "[End]\n", &n, {R1, R2}};
}

// Every file in one pass over the sweep: each chunk's lines of every file
// worked out on the run's threads, each file written by a thread of its own.
void writeTogether(const Analysis& run, const std::vector<TouchstoneFile>& files,
                   const std::vector<ByteSink>& sinks) {
    // Kernels, files and sinks share one index: entry i of each belongs to the same output file.
    // The kernels are all built before the rows start, since the row callback looks them up by
    // file number.
    std::vector<rf::LadderFigures> kernels;
    kernels.reserve(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        kernels.emplace_back(files[i].network->built, run.terms, run.losses);
        // The head must reach the sink before the first data line, so it is sent here, ahead of
        // the sweep.
        sinks[i](files[i].head);
    }
    writeSweepRows(
        run,
        [&](std::size_t file, std::size_t begin, std::size_t end, std::string& text) {
            // Sized for the whole chunk at the longest line: rows 200 to 300 ask for 100 times
            // kLineChars.
            TextWriter out(text, (end - begin) * kLineChars);
            for (std::size_t i = begin; i < end; ++i)
                dataLine(out, run.sweep[i],
                         kernels[file].sParameters(run.sweep[i], files[file].ref));
        },
        sinks);
    // The closing text may go out only after the last data line. Version 1 files have an empty
    // tail and get nothing here.
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!files[i].tail.empty()) sinks[i](files[i].tail);
}

// "PREFIX-lowpass.s2p and PREFIX-highpass.s2p"
std::string fileNames(const Topologies& topologies, const char* ending) {
    // Builds names for the help text only, with the literal word PREFIX. The real paths are put
    // together in addOutputs by the same pattern, so the two must change together.
    std::vector<std::string> names;
    for (const rf::Topology* t : topologies)
        names.push_back(std::string("PREFIX-") + t->name + ending);
    return listed(names);
}

class TouchstoneOutput final : public Feature {
public:
    explicit TouchstoneOutput(const Topologies& topologies)
        : v1Files_(fileNames(topologies, ".s2p")), v2Files_(fileNames(topologies, ".ts")) {}

    void addOptions(OptionDeclarations& options) override {
        v1_ = options.text("--touchstone", prefix1_,
                           "write " + v1Files_ +
                               " (Touchstone 1.x over the sweep, referred to --ref)",
                           "PREFIX", "Outputs");
        v2_ = options.text("--touchstone2", prefix2_,
                           "write " + v2Files_ +
                               " (Touchstone 2.0 over the sweep, referred to R1 and R2)",
                           "PREFIX", "Outputs");
        refOption_ = options.text("--ref", refText_,
                                  "reference resistance of --touchstone, ohm (default: 50)", "OHM",
                                  "Outputs");
    }

    // Runs after the options are read and before the analysis: it settles ref_ and tells the plan
    // which S-parameters the run has to provide. addOutputs later relies on that same ref_.
    void prepare(RunPlan& plan) override {
        if (refOption_.count()) {
            ref_ = parseNumber("--ref", refText_, kOhms);
            // The S-parameters take the product of the two references.
            if (!(ref_ >= 1e-3 && ref_ <= 1e9))
                throw UsageError("--ref", "the reference must be from 0.001 to 1e9 ohm");
        }
        // Only an option that was given is checked. Its prefix becomes the start of one file name
        // per network, so neither an empty text nor the name for standard output can serve.
        for (const auto& [option, prefix] : {std::pair{v1_, prefix1_}, {v2_, prefix2_}})
            if (option.count() && (prefix.empty() || prefix == kStandardOutput))
                throw UsageError(option.name(), "needs a file prefix");
        if (v1_.count()) plan.needs.sAtReference = ref_;
        if (v2_.count()) plan.needs.sAtTerminations = true;
    }

    void addOutputs(const Analysis& run, const Assembly& assembly,
                    std::vector<OutputFile>& outputs) const override {
        (void)assembly;
        std::vector<TouchstoneFile> files;
        // Must bind by reference: version1 and version2 keep the address of n, and a copy made per
        // turn would be gone before the files are written.
        for (const NetworkAnalysis& n : run.networks) {
            const std::string name = n.topology().name;
            if (v1_.count())
                files.push_back(version1(prefix1_ + "-" + name + ".s2p", run, n, ref_));
            if (v2_.count()) files.push_back(version2(prefix2_ + "-" + name + ".ts", run, n));
        }
        if (files.empty()) return;
        auto together = std::make_shared<OutputsTogether>();
        // The file list is copied into the closure because it outlives this call, while the run is
        // held by reference and has to stay alive until the outputs are written.
        together->source = [&run, files](const std::vector<ByteSink>& sinks) {
            writeTogether(run, files, sinks);
        };
        for (const TouchstoneFile& file : files)
            together->paths.push_back(file.path);
        // Each file is offered in two ways: through the shared group, which fills all of them in
        // one sweep, or through a source of its own. The group's source must be set by now, as
        // each closure takes a copy of it.
        for (std::size_t i = 0; i < files.size(); ++i) {
            // Alone: the others' bytes let go.
            ByteSource alone = [source = together->source, i,
                                all = files.size()](const ByteSink& sink) {
                // writeTogether expects a sink for every file, so the others get one that drops
                // its bytes. Writing one file alone therefore still works out the lines of all.
                std::vector<ByteSink> sinks(all, [](std::string_view) {});
                sinks[i] = sink;
                source(sinks);
            };
            outputs.push_back({files[i].path, {}, std::move(alone), together});
        }
    }

private:
    std::string v1Files_, v2Files_;
    std::string prefix1_, prefix2_, refText_;
    // In ohms; stays 50 unless --ref is given.
    double ref_ = 50;
    DeclaredOption v1_;
    DeclaredOption v2_;
    DeclaredOption refOption_;
};

} // namespace

std::unique_ptr<Feature> touchstoneOutput(const Topologies& topologies) {
    return std::make_unique<TouchstoneOutput>(topologies);
}

} // namespace vorb::tools
