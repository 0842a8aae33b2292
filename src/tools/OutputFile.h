#pragma once
// Output files are replaced whole or not at all: the text goes to a new file
// beside the target, is synced, and is renamed over it.
#include "tools/Feature.h"

#include <ostream>

namespace vorb::tools {

// Writes the text to standard output for "-", else replaces the file.
// Throws OutputError naming the file and the reason.
void writeOutput(const OutputFile& file, std::ostream& standardOutput);

} // namespace vorb::tools
