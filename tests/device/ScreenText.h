#pragma once
// Reads text back from the screen's pixels: the character whose glyph a cell
// shows, lit pixels taken as ink whatever their colour.
#include "device/Font.h"
#include "device/Screen.h"

#include <cstdint>
#include <string>

namespace vorb::test {

// The character a cell shows, or '?' when it matches no glyph.
inline char cellChar(const Screen& screen, int row, int column) {
    const Font& font = Font::vga();
    for (int code = 32; code < 256; ++code) {
        bool same = true;
        for (int y = 0; y < 16 && same; ++y) {
            for (int x = 0; x < 8 && same; ++x) {
                const bool lit = screen.pixel((column - 1) * 8 + x, (row - 1) * 16 + y) != 0;
                same = lit == font.pixelSet(static_cast<std::uint8_t>(code), x, y);
            }
        }
        if (same) return static_cast<char>(code);
    }
    return '?';
}

inline std::string rowText(const Screen& screen, int row, int column, int length) {
    std::string text;
    for (int c = column; c < column + length; ++c)
        text += cellChar(screen, row, c);
    return text;
}

} // namespace vorb::test
