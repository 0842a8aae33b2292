// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Screenshots: the screen as an 8-bit indexed PNG whose pixels are the colour
// indices and whose 16-entry palette is the screen's.
#include <filesystem>
#include <stdexcept>

namespace vorb {

class Screen;

class PngWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Creates or replaces the file; throws PngWriteError naming the file and the
// cause, and leaves no partial regular file behind.
void writePng(const Screen& screen, const std::filesystem::path& file);

} // namespace vorb
