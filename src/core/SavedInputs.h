#pragma once
// The five inputs kept from one run to the next: one line of text holding
// fo, fx, R1, R2 and Q1, separated by commas and ended by CR LF.
#include "calc/Inputs.h"

#include <filesystem>
#include <string>

namespace vorb {

// Reads the five values in order, as readSavedRecord does. Throws
// RuntimeFailure (naming the file and the reason) when the record cannot be
// read; `inputs` is then left unchanged.
void loadInputs(const std::filesystem::path& file, Inputs& inputs);

// Replaces the file with the record of `inputs`. The record is written to a
// temporary file next to it and renamed into place, so the old file stays
// whole when anything fails. Throws RuntimeFailure (naming the file and the
// reason) on failure.
void saveInputs(const std::filesystem::path& file, const Inputs& inputs);

} // namespace vorb
