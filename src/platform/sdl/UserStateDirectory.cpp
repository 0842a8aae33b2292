// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "platform/sdl/UserStateDirectory.h"

#include "platform/sdl/BaseDirectory.h"

#include <cstdlib>
#include <system_error>

namespace vorb {

// Splits the work in two: the lookup takes both values as parameters, and the wrapper feeds it the
// process environment, then creates the directory it names.
std::filesystem::path userStateDirectory(const char* xdgStateHome, const char* home) {
    if (const auto state = baseDirectory(xdgStateHome, home, ".local/state")) return *state / "vorb";
    throw UserStateUnavailable(
        "neither XDG_STATE_HOME nor HOME names a directory for the saved inputs");
}

std::filesystem::path makeUserStateDirectory() {
    const std::filesystem::path directory =
        userStateDirectory(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
    // With an error_code, create_directories reports failure here instead of throwing
    // filesystem_error, so callers see UserStateUnavailable; a directory already there is no
    // error.
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        throw UserStateUnavailable("cannot make the directory " + directory.string() +
                                   " for the saved inputs: " + error.message());
    }
    return directory;
}

} // namespace vorb
