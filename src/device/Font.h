// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The 8 x 16 VGA glyphs for code page 437, compiled into the program.
#include <array>
#include <cstdint>

namespace vorb {

class Font {
public:
    static constexpr int kGlyphWidth = 8;
    static constexpr int kGlyphHeight = 16;
    // One byte per pixel row, the most significant bit the leftmost pixel.
    using Glyph = std::array<std::uint8_t, kGlyphHeight>;

    // The built-in font; fails loudly at start if the embedded file is damaged.
    static const Font& vga();

    const Glyph& glyph(std::uint8_t code) const { return glyphs_[code]; }
    bool pixelSet(std::uint8_t code, int x, int y) const {
        return (glyphs_[code][static_cast<std::size_t>(y)] >> (7 - x)) & 1;
    }

private:
    Font() = default;
    std::array<Glyph, 256> glyphs_{};
};

} // namespace vorb
