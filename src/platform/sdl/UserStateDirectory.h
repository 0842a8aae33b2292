// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Where `vorb --user-state` keeps vorb1.dat: the user's state directory of
// the XDG base directories, $XDG_STATE_HOME/vorb, or ~/.local/state/vorb
// when that is unset. A program started from the desktop has no working
// directory of the user's choosing, so it keeps its inputs there.
#include <filesystem>
#include <stdexcept>

namespace vorb {

class UserStateUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The directory from the two environment values (either may be null). A
// relative XDG_STATE_HOME counts as unset, as the base directory rules say.
// Throws UserStateUnavailable when neither gives an absolute directory.
std::filesystem::path userStateDirectory(const char* xdgStateHome, const char* home);

// The same from this process's environment, made (with its parents) if it is
// not there; throws UserStateUnavailable naming the directory when it cannot be.
std::filesystem::path makeUserStateDirectory();

} // namespace vorb
