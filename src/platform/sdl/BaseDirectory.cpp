// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "platform/sdl/BaseDirectory.h"

namespace vorb {

namespace {

// Chooses by the first character alone, so a null, empty or relative value falls through to the
// next choice; the disk is not consulted.
bool isAbsolute(const char* value) {
    return value != nullptr && value[0] == '/';
}

} // namespace

std::optional<std::filesystem::path> baseDirectory(const char* variable, const char* home,
                                                   const char* underHome) {
    if (isAbsolute(variable)) return std::filesystem::path(variable);
    if (isAbsolute(home)) return std::filesystem::path(home) / underHome;
    return std::nullopt;
}

} // namespace vorb
