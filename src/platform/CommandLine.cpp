// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "platform/CommandLine.h"

#include "base/Version.h"

#include <iostream>

namespace vorb {

namespace {

// CLI11's messages are one line as a rule; this keeps the refusal one line
// whatever a message holds.
std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

} // namespace

void addStandardFlags(CLI::App& app) {
    app.set_version_flag("--version", app.get_name() + " " + kVersion,
                         "Print the version and exit");
    app.set_help_flag("-h,--help", "Print this help and exit");
}

std::optional<int> parseCommandLine(CLI::App& app, int argc, const char* const* argv) {
    try {
        app.parse(argc, argv);
        return std::nullopt;
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::CallForVersion&) {
        std::cout << app.version() << "\n";
        return 0;
    } catch (const CLI::ParseError& error) {
        std::cerr << app.get_name() << ": " << oneLine(error.what()) << " (see " << app.get_name()
                  << " --help)\n";
        return kStatusBadCommandLine;
    }
}

} // namespace vorb
