// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The user's base directories, by the XDG rules the desktop follows.
#include <filesystem>
#include <optional>

namespace vorb {

// The directory a base-directory variable names when its value is absolute
// (a relative or empty one counts as unset), else the place under HOME; none
// when HOME is not absolute either. Either value may be null.
std::optional<std::filesystem::path> baseDirectory(const char* variable, const char* home,
                                                   const char* underHome);

} // namespace vorb
