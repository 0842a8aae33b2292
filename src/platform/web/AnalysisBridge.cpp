// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The analysis panel's module (vorb-analysis.js and .wasm), apart from the
// program's so that the program's page starts as fast as it did without it:
// the page loads it after the program's first frame.
#include "platform/web/PageAnalysis.h"

#include <emscripten.h>
#include <string>

namespace {
std::string lastResult;
}

// The arguments after the program's name, one a line; the result stays
// valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vorbAnalyse(const char* argumentLines) {
    lastResult = vorb::runPageAnalysisText(argumentLines);
    return lastResult.c_str();
}
