// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The web page's reader of vorb-design's arguments beside the command line's
// parser over the same declarations, for any arguments: a refusal is one
// line, "vorb-design: ..." and status 2; and what the page's reader takes,
// the command line takes too, every option read the same. (The page's
// reader may refuse more; never less.)
//
// Input: the arguments, one per line; none holds a NUL, as no argument of a
// program can.
#include "FuzzSupport.h"
#include "base/ExitStatus.h"
#include "tools/PageReadings.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\0') return 0;
        if (data[i] == '\n')
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    if (size == 0) args.clear();
    const vorb::tools::Reading page = vorb::tools::byPage(args);
    std::string shown;
    for (const std::string& a : args)
        shown += "[" + a + "] ";
    if (page.status) {
        if (*page.status != vorb::kExitBadInput) vorb::fuzz::fail("a status not 2: " + shown);
        const std::string& said = page.said;
        if (!said.starts_with("vorb-design: ") || !said.ends_with("\n") ||
            said.find('\n') != said.size() - 1)
            vorb::fuzz::fail("a refusal not one line (" + said + "): " + shown);
        return 0;
    }
    if (!page.said.empty()) vorb::fuzz::fail("said something and went on: " + shown);
    const vorb::tools::Reading native = vorb::tools::byCommandLine(args);
    if (native.status)
        vorb::fuzz::fail("taken by the page, refused natively (" + native.said + "): " + shown);
    if (native.options != page.options) vorb::fuzz::fail("read differently: " + shown);
    return 0;
}
