// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The software screen: 640 x 480 colour indices and a 16-entry palette of
// 6-bit components. Pixels keep indices, so a palette change recolours
// everything at once; the frame is resolved through the palette only when it
// is presented.
//
// The screen also remembers, per 8 x 16 text cell, which glyph it last
// painted there and when the cell last changed. The first lets a repeated
// print of the same text cost a comparison per cell; the second lets a
// presenter send only the cells that changed since the frame it showed last.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vorb {

class Font;

struct Rgb6 {
    std::uint8_t red = 0, green = 0, blue = 0; // each 0..63
    friend bool operator==(const Rgb6&, const Rgb6&) = default;
};

// A rectangle of pixels, both corners included.
struct PixelRect {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// What changed after a given generation: in each band of 16 pixel rows, the
// runs of changed cells (up to kRunsPerRow, the last one taking in the rest
// of the row), top to bottom and left to right; a palette change counts as
// all of the screen.
struct ChangedArea {
    static constexpr int kRunsPerRow = 4;
    static constexpr int kMaxRects = 30 * kRunsPerRow;
    std::array<PixelRect, kMaxRects> rects{};
    int count = 0;
    bool whole = false; // everything, the palette included, is to be shown again

    const PixelRect* begin() const { return rects.data(); }
    const PixelRect* end() const { return rects.data() + count; }
};

// A colour as a platform shows it.
struct Rgb8 {
    std::uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

// A 6-bit palette component as an 8-bit one: round(v * 255 / 63).
constexpr std::uint8_t eightBitComponent(std::uint8_t v) {
    return static_cast<std::uint8_t>((v * 255 + 31) / 63);
}

constexpr Rgb8 eightBitColour(const Rgb6& c) {
    return {eightBitComponent(c.red), eightBitComponent(c.green), eightBitComponent(c.blue)};
}

class Screen {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    static constexpr int kColours = 16;
    static constexpr int kCellWidth = 8;
    static constexpr int kCellHeight = 16;
    static constexpr int kCellColumns = kWidth / kCellWidth;
    static constexpr int kCellRows = kHeight / kCellHeight;
    using Palette = std::array<Rgb6, kColours>;

    static const Palette& defaultPalette();

    Screen();

    // All pixels 0 and the default palette.
    void reset();

    std::uint8_t pixel(int x, int y) const { return pixels_[index(x, y)]; }
    void setPixel(int x, int y, std::uint8_t colour) {
        pixels_[index(x, y)] = colour;
        solidRows_[static_cast<std::size_t>(y)] = kMixed;
        touchCell(y / kCellHeight, x / kCellWidth);
    }
    // Fills the rectangle with both corners included; the caller keeps it on
    // the screen.
    void fillRect(int x1, int y1, int x2, int y2, std::uint8_t colour);
    // Moves pixel rows [firstRow + distance, lastRow] up by distance rows,
    // across the whole width; rows [lastRow - distance + 1, lastRow] are left
    // for the caller to fill.
    void moveRowsUp(int firstRow, int lastRow, int distance);
    // Paints the cell (1-based row and column) with the font's glyph for the
    // code: set bits in ink, the rest colour 0.
    void paintCell(int row, int column, const Font& font, std::uint8_t code, std::uint8_t ink) {
        // Most prints of the main screen put back what a cell already shows.
        if (&font == shadowFont_ && shadow_[cellIndex(row - 1, column - 1)] == shadowOf(code, ink))
            return;
        paintGlyph(row, column, font, code, ink);
    }
    // paintCell for each character of the text, from the column on along
    // the row; the caller keeps the text within the row.
    void paintCells(int row, int column, const Font& font, std::string_view text, std::uint8_t ink);

    const Rgb6& paletteEntry(int index) const { return palette_[index]; }
    const Palette& palette() const { return palette_; }
    void setPaletteEntry(int index, Rgb6 colour);

    const std::uint8_t* pixels() const { return pixels_.data(); }

    // Rises on every change of a pixel or a palette entry, so a presenter can
    // skip frames that have not changed.
    std::uint64_t generation() const { return generation_; }
    // Where the pixels changed after the generation a presenter showed last.
    ChangedArea changedSince(std::uint64_t generation) const;

private:
    static constexpr std::size_t index(int x, int y) {
        return static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x);
    }
    static constexpr std::size_t cellIndex(int cellRow, int cellColumn) {
        return static_cast<std::size_t>(cellRow) * kCellColumns +
               static_cast<std::size_t>(cellColumn);
    }

    // A cell changed by anything but paintCell: what it shows is no glyph.
    void touchCell(int cellRow, int cellColumn) {
        ++generation_;
        const std::size_t i = cellIndex(cellRow, cellColumn);
        shadow_[i] = kUnknownCell;
        cellChanged_[i] = generation_;
        rowChanged_[static_cast<std::size_t>(cellRow)] = generation_;
    }
    // Cells under the pixel rectangle: changed, and touchCells also forgets
    // their glyphs.
    void touchCells(int x1, int y1, int x2, int y2);
    void paintGlyph(int row, int column, const Font& font, std::uint8_t code, std::uint8_t ink);
    void markChanged(int x1, int y1, int x2, int y2);
    void touchAll();

    // What paintCell last put in a cell, while nothing else has touched it:
    // the code and the ink, from shadowFont_; 0 when not known.
    static constexpr std::uint16_t kUnknownCell = 0;
    static constexpr std::uint16_t shadowOf(std::uint8_t code, std::uint8_t ink) {
        return static_cast<std::uint16_t>(0x8000u | ink << 8 | code);
    }
    // A pixel row's colour when all of it has one colour, else kMixed; a fill
    // of a row that already has the fill's colour changes nothing.
    static constexpr std::uint8_t kMixed = 0xFF;

    std::array<std::uint8_t, kWidth * kHeight> pixels_;
    Palette palette_{};
    std::uint64_t generation_ = 0;
    std::array<std::uint8_t, kHeight> solidRows_{};
    std::array<std::uint16_t, kCellRows * kCellColumns> shadow_{};
    const Font* shadowFont_ = nullptr;
    // The generation of each cell's last change, and of each row of cells'.
    std::array<std::uint64_t, kCellRows * kCellColumns> cellChanged_{};
    std::array<std::uint64_t, kCellRows> rowChanged_{};
    std::uint64_t allChanged_ = 0; // the last palette change or reset
};

} // namespace vorb
