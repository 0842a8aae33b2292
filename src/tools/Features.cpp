// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/Features.h"

namespace vorb::tools {

// The order they act in: the design first, then what changes its parts and
// their analysis, then what reports it, then the files. A new feature adds
// its line here.
Features makeFeatures() {
    Features f;
    f.push_back(inputsFeature());
    f.push_back(lossesFeature());
    f.push_back(loadFeature());
    f.push_back(standardValuesFeature());
    f.push_back(networksFeature());
    f.push_back(sweepFeature());
    f.push_back(toleranceFeature());
    f.push_back(stressFeature());
    f.push_back(jsonOutput());
    f.push_back(csvOutput());
    f.push_back(touchstoneOutput());
    f.push_back(spiceOutput());
    f.push_back(plotOutput());
    return f;
}

} // namespace vorb::tools
