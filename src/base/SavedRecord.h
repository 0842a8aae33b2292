// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The record of the five inputs kept from one run to the next: one line of
// text holding fo, fx, R1, R2 and Q1, separated by commas and ended by CR LF.
// Every program that takes the saved inputs reads them here.
#include "base/PosixFileOperations.h"

#include <array>
#include <filesystem>

namespace vorb {

inline constexpr int kSavedValues = 5;

// Reads the five values in order. The reader is lenient: values may be
// separated by commas, blanks or CR LF line ends, and a field that holds no
// number reads as 0. Throws RuntimeFailure (naming the file and the reason)
// when the file cannot be opened or read, ends before the fifth value, or a
// value lies beyond the float range. The file is read through `files`.
std::array<float, kSavedValues> readSavedRecord(const std::filesystem::path& file,
                                                FileOperations& files = posixFileOperations());

} // namespace vorb
