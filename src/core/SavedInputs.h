#pragma once
// The five inputs kept from one run to the next: one line of text holding
// fo, fx, R1, R2 and Q1, separated by commas and ended by CR LF.
#include "calc/Inputs.h"
#include "core/PosixFileOperations.h"

#include <filesystem>
#include <string>

namespace vorb {

// Both go through `files`, the program's own file system unless a platform
// keeps the record elsewhere.

// Reads the five values in order. The reader is lenient: values may be
// separated by commas, blanks or CR LF line ends, and a field that holds no
// number reads as 0. Throws RuntimeFailure (naming the file and the reason)
// when the file cannot be opened or read, ends before the fifth value, or a
// value lies beyond the float range; `inputs` is then left unchanged.
void loadInputs(const std::filesystem::path& file, Inputs& inputs,
                FileOperations& files = posixFileOperations());

// Replaces the file with the record of `inputs` (see replaceFile): the old
// file stays whole when anything fails. Throws RuntimeFailure (naming the file and the
// reason) on failure.
void saveInputs(const std::filesystem::path& file, const Inputs& inputs,
                FileOperations& files = posixFileOperations());

} // namespace vorb
