// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The page's analysis: vorb-design's own command run on the arguments the
// page makes from the program's inputs and the panel's controls, its files
// kept in memory. What the page shows and offers for download is what the
// command writes, byte for byte.
#include <map>
#include <string>
#include <vector>

namespace vorb {

struct PageAnalysis {
    int status = 0;
    std::string out, err;
    std::map<std::string, std::string> files; // each written file's bytes by its name
};

// `args` after the program's name.
PageAnalysis runPageAnalysis(const std::vector<std::string>& args);

// The same from the page: the arguments one a line. The result is a line of
// JSON with "status", "out", "err" and "files", each file's "name", its
// "bytes" and its "units" (its length in UTF-16 code units, as a JavaScript
// string counts it), followed by the files' texts one after the other: the
// page reads them without a JSON parser going through every character.
std::string runPageAnalysisText(const std::string& argumentLines);

} // namespace vorb
