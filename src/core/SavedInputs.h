// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The five inputs kept from one run to the next: one line of text holding
// fo, fx, R1, R2 and Q1, separated by commas and ended by CR LF. Both calls go
// through `files`, the program's own file system unless a platform keeps the
// record elsewhere.
#include "base/PosixFileOperations.h"
#include "calc/Inputs.h"

#include <filesystem>

namespace vorb {

// Reads the five values in order, as readSavedRecord does. Throws
// RuntimeFailure (naming the file and the reason) when the record cannot be
// read; `inputs` is then left unchanged.
void loadInputs(const std::filesystem::path& file, Inputs& inputs,
                FileOperations& files = posixFileOperations());

// Replaces the file with the record of `inputs` (see replaceFile): the old
// file stays whole when anything fails. Throws RuntimeFailure (naming the
// file and the reason) on failure.
void saveInputs(const std::filesystem::path& file, const Inputs& inputs,
                FileOperations& files = posixFileOperations());

} // namespace vorb
