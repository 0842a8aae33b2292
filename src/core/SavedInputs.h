#pragma once
// Placeholder until the saved-inputs file lands.
#include "calc/Inputs.h"

#include <filesystem>

namespace vorb {

void loadInputs(const std::filesystem::path& file, Inputs& inputs);
void saveInputs(const std::filesystem::path& file, const Inputs& inputs);

} // namespace vorb
