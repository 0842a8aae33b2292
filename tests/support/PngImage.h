// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// A PNG file decoded as it is stored, for checking the driver's screenshots.
#include "device/Screen.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace vorb::test {

using Rgb8 = vorb::Rgb8;

struct PngImage {
    std::uint32_t width = 0, height = 0;
    int colourType = -1; // 3 for an indexed image
    int bitDepth = 0;
    std::vector<Rgb8> palette;
    std::vector<std::uint8_t> rows; // the stored bytes, row after row

    std::size_t rowBytes() const { return height == 0 ? 0 : rows.size() / height; }
    // The colour index of an 8-bit indexed image.
    std::uint8_t index(int x, int y) const {
        return rows[static_cast<std::size_t>(y) * rowBytes() + static_cast<std::size_t>(x)];
    }
};

// Throws std::runtime_error when the file is missing or no PNG.
PngImage readPng(const std::filesystem::path& file);

// The screen that a 640 x 480 8-bit indexed screenshot shows, palette back in
// 6-bit components, so the text helpers can read it; throws
// std::runtime_error for any other image.
Screen screenFromPng(const PngImage& image);

} // namespace vorb::test
