// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "base/ExitStatus.h"
#include "tools/Command.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    vorb::ignoreFileSizeSignal();
    // This must come before any input or output on the standard streams; later, its effect is left
    // to the implementation.
    std::ios::sync_with_stdio(false);
    return vorb::tools::runCommand(std::vector<std::string>(argv, argv + argc), std::cout,
                                   std::cerr);
}
