// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// One feature of the command: the options it adds, what it checks and asks
// for in the plan, its part of the readable report and of the JSON document,
// and the files it writes, all read from the one analysis of the run.
// Features.cpp lists them all in the order they act.
#include "base/FileReplacement.h"
#include "tools/Analysis.h"
#include "tools/OptionDeclarations.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace vorb::tools {

using Json = nlohmann::ordered_json;

// The report and the document of the whole run, made when first needed.
class Assembly {
public:
    virtual ~Assembly() = default;
    virtual const std::string& report() const = 0;
    virtual const Json& document() const = 0;
};

// Files worked out in one pass and written side by side.
struct OutputsTogether {
    std::vector<std::string> paths;
    JointSource source;
};

// A file's text, or for a long one what writes it as it is worked out.
struct OutputFile {
    std::string path;
    std::string text;
    ByteSource source = {}; // when set, the text is left empty
    // When set, the file is one of these (and `source` writes it alone).
    std::shared_ptr<const OutputsTogether> together = {};
};

inline constexpr const char* kStandardOutput = "-";

class Feature {
public:
    virtual ~Feature() = default;
    // Declares its options.
    virtual void addOptions(OptionDeclarations& options) = 0;
    // After parsing, in the order of the list: refuses bad values with a
    // UsageError naming the option, and fills in its part of the plan.
    virtual void prepare(RunPlan& plan) { (void)plan; }
    // Its section of the readable report.
    virtual void report(const Analysis& analysis, std::ostream& out) const {
        (void)analysis;
        (void)out;
    }
    // Its keys at the top of the JSON document.
    virtual void addJson(const Analysis& analysis, Json& doc) const {
        (void)analysis;
        (void)doc;
    }
    // Its keys in one network's object of the document.
    virtual void addNetworkJson(const Analysis& analysis, const NetworkAnalysis& network,
                                Json& object) const {
        (void)analysis;
        (void)network;
        (void)object;
    }
    // The files it writes ("-" is standard output). Every feature forms
    // its files before any is written, so a refusal leaves nothing behind.
    virtual void addOutputs(const Analysis& analysis, const Assembly& assembly,
                            std::vector<OutputFile>& outputs) const {
        (void)analysis;
        (void)assembly;
        (void)outputs;
    }
};

using Features = std::vector<std::unique_ptr<Feature>>;
// The networks a run designs, in the order it shows them.
using Topologies = std::vector<const rf::Topology*>;

// Every feature, in the order they act, for a run of these networks.
Features makeFeatures(const Topologies& topologies);

} // namespace vorb::tools
