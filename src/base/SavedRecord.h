// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The record of the five inputs kept from one run to the next: one line of
// text holding fo, fx, R1, R2 and Q1, separated by commas and ended by CR LF.
// Every program that takes or keeps the saved inputs reads and writes them
// here, through `files`: the program's own file system unless a platform
// keeps the record elsewhere.
#include "base/PosixFileOperations.h"

#include <array>
#include <filesystem>
#include <string>

namespace vorb {

// The record's name, in the directory it is kept in.
inline constexpr const char* kSavedRecordName = "vorb1.dat";
inline constexpr int kSavedValues = 5;
// fo, fx, R1, R2 and Q1, in the record's order.
using SavedValues = std::array<float, kSavedValues>;

// Reads the five values in order. The reader is lenient: values may be
// separated by commas, blanks or CR LF line ends, and a field that holds no
// number reads as 0. Throws RuntimeFailure (naming the file and the reason)
// when the file cannot be opened or read, ends before the fifth value, holds
// more than 16 MiB before the fifth value ends (nothing further is read), or
// a value lies beyond the float range. The file is read through `files`.
SavedValues readSavedRecord(const std::filesystem::path& file,
                            FileOperations& files = posixFileOperations());

// Replaces the file with the record of `values` (see replaceFile): the old
// file stays whole when anything fails. Throws RuntimeFailure (naming the
// file and the reason) on failure, a value that is no finite number
// included.
void writeSavedRecord(const std::filesystem::path& file, const SavedValues& values,
                      FileOperations& files = posixFileOperations());

// How a value is written into the record: seven significant digits of its
// exact decimal value (the eighth digit rounds half up), fixed notation
// while it stays short, otherwise a mantissa with "E+nn" or "E-nn". Throws
// RuntimeFailure for an infinity or NaN, which no input can hold.
std::string numberText(float value);

} // namespace vorb
