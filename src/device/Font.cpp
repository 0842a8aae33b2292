// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "device/Font.h"

#include <cstddef>
#include <stdexcept>

namespace vorb {

extern const std::uint8_t kFontFileData[];
extern const std::size_t kFontFileSize;

namespace {

// PSF version 1: two magic bytes, a mode byte and the glyph height, then the
// glyphs; a Unicode table may follow, which the program does not need.
constexpr std::uint8_t kPsf1Magic0 = 0x36, kPsf1Magic1 = 0x04;
constexpr std::size_t kHeaderSize = 4;

} // namespace

const Font& Font::vga() {
    static const Font font = [] {
        if (kFontFileSize < kHeaderSize + 256 * kGlyphHeight || kFontFileData[0] != kPsf1Magic0 ||
            kFontFileData[1] != kPsf1Magic1 || kFontFileData[3] != kGlyphHeight) {
            throw std::logic_error("embedded font is not an 8x16 PSF1 font");
        }
        Font f;
        for (std::size_t code = 0; code < 256; ++code) {
            for (std::size_t row = 0; row < kGlyphHeight; ++row) {
                f.glyphs_[code][row] = kFontFileData[kHeaderSize + code * kGlyphHeight + row];
            }
        }
        return f;
    }();
    return font;
}

} // namespace vorb
