// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Replacing a file so that it is always either the old file or the new one,
// whole: the bytes go to a temporary file next to it, which is made durable
// and then renamed into its place.
#include "base/FileOperations.h"

#include <filesystem>
#include <string_view>

namespace vorb {

// Replaces `file` with `bytes` through `files`. A link named `file` is kept
// as a link and the file it leads to is replaced, as an ordinary overwrite
// would do; the replacement keeps that file's permissions. Throws
// RuntimeFailure (naming the file and the reason) when the file may not be
// written or any step fails, and then leaves nothing behind but the old file.
void replaceFile(const std::filesystem::path& file, std::string_view bytes, FileOperations& files);

} // namespace vorb
