// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The command's features, each made by its own function.
#include "tools/Feature.h"

#include <memory>

namespace vorb::tools {

std::unique_ptr<Feature> inputsFeature();
std::unique_ptr<Feature> networkChoice(const Topologies& topologies);
std::unique_ptr<Feature> lossesFeature();
std::unique_ptr<Feature> loadFeature();
// Without the ranking (and its --band option) for ladders too long to try
// every set of neighbouring values.
std::unique_ptr<Feature> standardValuesFeature(bool rankCombinations = true);
std::unique_ptr<Feature> ownPartsFeature(const Topologies& topologies);
// The same options for networks made only once the command's own options
// are read (the tank's bands): setNetworks names them before any plan is
// prepared, and --solve may name parts of several of them, two at most of
// each.
class NetworkPartsFeature : public Feature {
public:
    virtual void setNetworks(const Topologies& networks) = 0;
};
std::unique_ptr<NetworkPartsFeature> bandPartsFeature();
std::unique_ptr<Feature> toleranceFeature();
std::unique_ptr<Feature> stressFeature();
std::unique_ptr<Feature> sweepFeature();
std::unique_ptr<Feature> networksFeature();
std::unique_ptr<Feature> jsonOutput();
std::unique_ptr<Feature> csvOutput();
std::unique_ptr<Feature> touchstoneOutput(const Topologies& topologies);
std::unique_ptr<Feature> spiceOutput(const Topologies& topologies);
std::unique_ptr<Feature> plotOutput(const Topologies& topologies);
std::unique_ptr<Feature> reportOutput();
// After the plot and the report, whose plots it draws in.
std::unique_ptr<Feature> zoomFeature();
std::unique_ptr<Feature> standardOutputCheck();

inline constexpr const char* kCompletionOption = "--completion";
inline constexpr const char* kCompletionShells = "bash|zsh|fish";
// --completion SHELL in the command's table and help. The command takes it
// only as its first and only option (runCommand sees to that); given among
// others it is refused. The scripts themselves: tools/Completion.h.
std::unique_ptr<Feature> completionOption();

} // namespace vorb::tools

namespace vorb::tools {

// True when any part has a finite unloaded Q.
bool lossy(const rf::Losses& losses);
// "QuL 80, QuC ideal": an ideal part's Q is said, not written as a number.
std::string lossesText(const rf::Losses& losses);

} // namespace vorb::tools
