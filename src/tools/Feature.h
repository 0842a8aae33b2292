// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// One feature of the command: the options it adds, what it checks and sets
// in the run, its part of the readable report and of the JSON document, and
// the files it writes. Features.cpp lists them all in the order they act.
#include "tools/DesignRun.h"

#include <CLI/CLI.hpp>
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

struct OutputFile {
    std::string path;
    std::string text;
};

inline constexpr const char* kStandardOutput = "-";

class Feature {
public:
    virtual ~Feature() = default;
    // Adds the options to the command line.
    virtual void addOptions(CLI::App& app) = 0;
    // After parsing, in the order of the list: refuses bad values with a
    // UsageError naming the option, and fills in its part of the run.
    virtual void prepare(DesignRun& run) { (void)run; }
    // Its section of the readable report.
    virtual void report(const DesignRun& run, std::ostream& out) const {
        (void)run;
        (void)out;
    }
    // Its keys in the JSON document.
    virtual void addJson(const DesignRun& run, Json& doc) const {
        (void)run;
        (void)doc;
    }
    // The files it writes ("-" is standard output). Every feature forms
    // its files before any is written, so a refusal leaves nothing behind.
    virtual void addOutputs(const DesignRun& run, const Assembly& assembly,
                            std::vector<OutputFile>& outputs) const {
        (void)run;
        (void)assembly;
        (void)outputs;
    }
};

using Features = std::vector<std::unique_ptr<Feature>>;

// Every feature, in the order they act.
Features makeFeatures();

} // namespace vorb::tools
