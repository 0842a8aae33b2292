// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// vorb-design's arguments read by the command line's parser and by the web
// page's reader over the same declarations, for the tests and the fuzz
// target that hold the two side by side.
#include "rf/Topology.h"
#include "tools/Command.h"
#include "tools/DeclaredCommandLine.h"
#include "tools/Features.h"
#include "tools/PageArguments.h"

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace vorb::tools {

// What a reader made of the arguments: the status to end with (nothing when
// the command runs), what it said, and each declared option's count and value.
struct Reading {
    std::optional<int> status;
    std::string said;
    std::vector<std::string> options;
};

inline std::vector<std::string> snapshot(const OptionDeclarations& declared) {
    std::vector<std::string> out;
    for (const OptionDeclaration& d : declared.all()) {
        std::string one = d.name() + " x" + std::to_string(d.count) + ":";
        if (d.text) one += " " + *d.text;
        if (d.list)
            for (const std::string& v : *d.list)
                one += " [" + v + "]";
        if (d.flag) one += *d.flag ? " on" : " off";
        out.push_back(std::move(one));
    }
    return out;
}

inline std::vector<std::string> commandLine(const std::vector<std::string>& args) {
    std::vector<std::string> all{"vorb-design"};
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

inline Reading byCommandLine(const std::vector<std::string>& args) {
    const Features features = makeFeatures(rf::pairTopologies());
    FeatureOptions options(features);
    DeclaredCommandLine parser("vorb-design", "", options.declared);
    std::ostringstream out, err;
    Reading r;
    r.status = parser.read(commandLine(args), out, err);
    r.said = out.str() + err.str();
    r.options = snapshot(options.declared);
    return r;
}

inline Reading byPage(const std::vector<std::string>& args) {
    const Features features = makeFeatures(rf::pairTopologies());
    FeatureOptions options(features);
    std::ostringstream err;
    Reading r;
    r.status = readPageCommandLine("vorb-design", options.declared, commandLine(args), err);
    r.said = err.str();
    r.options = snapshot(options.declared);
    return r;
}

} // namespace vorb::tools
