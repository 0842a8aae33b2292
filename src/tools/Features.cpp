// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/Features.h"

namespace vorb::tools {

// The order they act in: the design first, then what changes its parts and
// their analysis, then what reports it, then the files. A new feature adds
// its line here.
Features makeFeatures(const Topologies& topologies) {
    Features f;
    f.push_back(inputsFeature());
    f.push_back(networkChoice(topologies));
    f.push_back(lossesFeature());
    f.push_back(loadFeature());
    f.push_back(standardValuesFeature());
    f.push_back(ownPartsFeature(topologies));
    f.push_back(networksFeature());
    f.push_back(sweepFeature());
    f.push_back(toleranceFeature());
    f.push_back(stressFeature());
    f.push_back(jsonOutput());
    f.push_back(csvOutput());
    f.push_back(touchstoneOutput(topologies));
    f.push_back(spiceOutput(topologies));
    f.push_back(plotOutput(topologies));
#ifndef __EMSCRIPTEN__
    // The web page's analysis has no PDF to draw a report page in, and no
    // shell to complete for.
    f.push_back(reportOutput());
#endif
    f.push_back(zoomFeature());
    f.push_back(standardOutputCheck());
#ifndef __EMSCRIPTEN__
    f.push_back(completionOption());
#endif
    return f;
}

} // namespace vorb::tools
