// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "support/ScreenText.h"

#include "device/Cp437.h"
#include "device/Font.h"

#include <map>
#include <stdexcept>

namespace vorb::test {

namespace {

// Recognises characters by their shape. A cell's non-zero pixels are packed into the layout of a
// font glyph and looked up in a reverse map of the VGA font; charAt does this for one cell, and
// textAt and rowText build on it. Colour is read separately, straight from the pixels, and plays
// no part in the match. The last two functions convert between UTF-8 and code page 437, for
// expectations and failure messages.
constexpr int kRows = 30, kColumns = 80;

void checkCell(int row, int column) {
    if (row < 1 || row > kRows || column < 1 || column > kColumns) {
        throw std::out_of_range("no text cell at row " + std::to_string(row) + ", column " +
                                std::to_string(column));
    }
}

Font::Glyph cellPattern(const Screen& screen, int row, int column) {
    Font::Glyph pattern{};
    // Cells count from 1 and pixels from 0: with cells of 8 by 16, row 3, column 75 starts at x =
    // 74 * 8 = 592 and y = 2 * 16 = 32.
    const int x0 = (column - 1) * Font::kGlyphWidth, y0 = (row - 1) * Font::kGlyphHeight;
    for (int y = 0; y < Font::kGlyphHeight; ++y) {
        std::uint8_t bits = 0;
        for (int x = 0; x < Font::kGlyphWidth; ++x) {
            // The leftmost pixel ends up in bit 7, so a line with only its first pixel set gives
            // 0x80. This has to agree with the bit order of the font's glyphs, or no cell would
            // match.
            bits = static_cast<std::uint8_t>(bits << 1 | (screen.pixel(x0 + x, y0 + y) != 0));
        }
        pattern[static_cast<std::size_t>(y)] = bits;
    }
    return pattern;
}

// Where glyphs look alike, the first code in this order wins: the blank,
// then printable ASCII, then the rest of the code page, then the picture
// characters of the control codes.
const std::map<Font::Glyph, std::uint8_t>& codeOfGlyph() {
    static const std::map<Font::Glyph, std::uint8_t> codes = [] {
        std::map<Font::Glyph, std::uint8_t> m;
        const Font& font = Font::vga();
        auto add = [&](int first, int last) {
            for (int code = first; code <= last; ++code) {
                // try_emplace keeps an entry that is already there, so the order of the add calls
                // below decides which code a shared shape gets.
                m.try_emplace(font.glyph(static_cast<std::uint8_t>(code)),
                              static_cast<std::uint8_t>(code));
            }
        };
        add(32, 126);
        add(128, 255);
        add(127, 127);
        add(1, 31);
        return m;
    }();
    return codes;
}

} // namespace

std::optional<std::uint8_t> charAt(const Screen& screen, int row, int column) {
    checkCell(row, column);
    const auto& codes = codeOfGlyph();
    const auto found = codes.find(cellPattern(screen, row, column));
    if (found == codes.end()) return std::nullopt;
    return found->second;
}

std::string textAt(const Screen& screen, int row, int column, int length) {
    checkCell(row, column);
    // From column 78, length 3 ends at 80 and passes, while length 4 would end at 81 and throws.
    // Length 0 gives an empty string.
    if (length < 0 || column + length - 1 > kColumns) {
        throw std::out_of_range("text runs off row " + std::to_string(row));
    }
    std::string text;
    for (int c = column; c < column + length; ++c) {
        const std::optional<std::uint8_t> code = charAt(screen, row, c);
        text.push_back(code ? static_cast<char>(*code) : kUnreadable);
    }
    return text;
}

std::string rowText(const Screen& screen, int row) {
    return textAt(screen, row, 1, kColumns);
}

int colourAt(const Screen& screen, int row, int column) {
    checkCell(row, column);
    int colour = 0;
    const int x0 = (column - 1) * Font::kGlyphWidth, y0 = (row - 1) * Font::kGlyphHeight;
    for (int y = y0; y < y0 + Font::kGlyphHeight; ++y) {
        for (int x = x0; x < x0 + Font::kGlyphWidth; ++x) {
            const int p = screen.pixel(x, y);
            if (p == 0) continue;
            // Colour 0 can double as "none seen yet" because zero pixels were skipped above.
            if (colour != 0 && p != colour) return -1;
            colour = p;
        }
    }
    return colour;
}

std::string cp437(std::string_view utf8) {
    std::optional<std::string> codes = cp437FromUtf8(utf8);
    if (!codes) throw std::invalid_argument("not code page 437 text: " + std::string(utf8));
    return *codes;
}

std::string utf8FromCp437(std::string_view codes) {
    std::string utf8;
    for (char code : codes) {
        const char32_t c =
            code == kUnreadable ? U'\uFFFD' : unicodeFromCp437(static_cast<std::uint8_t>(code));
        if (c < 0x80) {
            utf8.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            utf8.push_back(static_cast<char>(0xC0 | (c >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            // For U+2550 the three bytes are 0xE0 | 0x2, 0x80 | 0x15 and 0x80 | 0x10, that is E2
            // 95 90.
            utf8.push_back(static_cast<char>(0xE0 | (c >> 12)));
            utf8.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return utf8;
}

} // namespace vorb::test
