// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "platform/sdl/ComposeCache.h"

#include "platform/sdl/BaseDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace vorb {

// Keeps the choice of directory, which depends on the arguments alone, apart from the step that
// reads the environment, makes the directory and sets the variable.
std::optional<std::filesystem::path> composeCacheDirectory(const char* xcomposeCache,
                                                           const char* xdgCacheHome,
                                                           const char* home, bool root) {
    if (xcomposeCache != nullptr || root) return std::nullopt;
    const auto cache = baseDirectory(xdgCacheHome, home, ".cache");
    if (!cache) return std::nullopt;
    return *cache / "vorb" / "compose";
}

void keepComposeTableCached() {
    const char* home = std::getenv("HOME");
    const std::optional<std::filesystem::path> directory = composeCacheDirectory(
        std::getenv("XCOMPOSECACHE"), std::getenv("XDG_CACHE_HOME"), home, ::geteuid() == 0);
    if (!directory) return;
    std::error_code error;
    // The null variable makes baseDirectory look at HOME alone, so XDG_CACHE_HOME has no say here.
    const auto ownCache = baseDirectory(nullptr, home, ".compose-cache");
    if (ownCache && std::filesystem::is_directory(*ownCache, error))
        return; // Xlib keeps its copy there already
    std::filesystem::create_directories(directory->parent_path(), error);
    if (error) return;
    // Only the last directory is made by mkdir, which gives it mode 0700 from the start; EEXIST is
    // the normal result once an earlier run has made it.
    if (::mkdir(directory->c_str(), 0700) != 0 && errno != EEXIST) return;
    ::setenv("XCOMPOSECACHE", directory->c_str(), 0);
}

} // namespace vorb
