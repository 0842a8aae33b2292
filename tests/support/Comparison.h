#pragma once
// Comparing whole runs: a saved-inputs record that reads back to the very
// same floats, and a description of where two screens differ.
#include "calc/Inputs.h"
#include "device/Screen.h"

#include <optional>
#include <string>

namespace vorb::test {

// fo, fx, R1, R2 and Q1 with nine significant digits, which every float
// needs to read back as itself, and CR LF.
std::string exactRecord(const Inputs& inputs);

// Nothing when the screens are the same pixel for pixel and entry for entry
// of the palette; otherwise where they first differ, with the text of that
// row on both.
std::optional<std::string> screenDifference(const Screen& actual, const Screen& expected);

} // namespace vorb::test
