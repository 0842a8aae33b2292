#pragma once
// A plot written to a file in the format its name ends with, whole or not at
// all.
#include "tools/plot/Primitives.h"

#include <filesystem>
#include <string>

namespace vorb::plot {

// Renders by the name's ending (.png, .svg, .pdf) and replaces the file
// atomically. Throws std::runtime_error naming the file and the reason; the
// file is then untouched and no temporary is left.
void writePlotFile(const Plot& plot, const std::filesystem::path& file);

// Replaces the file with the bytes: a temporary beside it, synced, renamed.
void replaceFile(const std::filesystem::path& file, const std::string& bytes);

} // namespace vorb::plot
