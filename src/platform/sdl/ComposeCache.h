// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Opening the window's input method, Xlib reads the locale's Compose table,
// which gives dead keys and compose sequences their characters: half a
// megabyte of text for a UTF-8 locale, some 11 ms of a 50 ms start in the
// window. Xlib keeps a compiled copy of the table in the directory named by
// XCOMPOSECACHE, or in ~/.compose-cache when that directory exists, and reads
// the copy instead while it is newer than the table and less than a day old;
// for root it keeps none. The program names a directory of its own in the
// user's cache directory unless the user keeps such a copy already, so that
// a start after the first reads the copy, with every dead key kept.
#include <filesystem>
#include <optional>

namespace vorb {

// The directory to name in XCOMPOSECACHE, from the environment's values
// (any may be null): none when XCOMPOSECACHE is set already, for root, or
// when neither XDG_CACHE_HOME nor HOME is absolute; else vorb/compose in the
// user's cache directory ($XDG_CACHE_HOME, or ~/.cache).
std::optional<std::filesystem::path> composeCacheDirectory(const char* xcomposeCache,
                                                           const char* xdgCacheHome,
                                                           const char* home, bool root);

// Makes that directory for this process's user (readable by the user alone,
// as Xlib asks) and names it in XCOMPOSECACHE, before the display opens.
// Leaves the environment alone where there is no such directory, where the
// user keeps ~/.compose-cache, and where the directory cannot be made: the
// start then only takes longer.
void keepComposeTableCached();

} // namespace vorb
