// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "device/Screen.h"

#include "device/Font.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vorb {

namespace {

// For each font byte, the 8 pixels of its row as a mask: 0xFF where the bit
// is set, the most significant bit in the first (lowest-addressed) byte.
// Masked with the ink repeated eight times it is the row, background 0.
constexpr std::array<std::uint64_t, 256> kRowMasks = [] {
    std::array<std::uint64_t, 256> masks{};
    for (unsigned bits = 0; bits < 256; ++bits) {
        std::uint64_t mask = 0;
        for (unsigned x = 0; x < 8; ++x)
            if (bits & (0x80u >> x)) mask |= std::uint64_t{0xFF} << (8 * x);
        masks[bits] = mask;
    }
    return masks;
}();

constexpr std::uint64_t kEveryByte = 0x0101010101010101u;
constexpr std::uint64_t kEveryLane = 0x0001000100010001u;

// Four bytes (the first in the lowest) as four 16-bit lanes.
constexpr std::uint64_t widenedToLanes(std::uint32_t bytes) {
    std::uint64_t x = bytes;
    x = (x | x << 16) & 0x0000FFFF0000FFFFu;
    return (x | x << 8) & 0x00FF00FF00FF00FFu;
}
static_assert(widenedToLanes(0x44332211u) == 0x0044003300220011u);

static_assert(std::endian::native == std::endian::little,
              "the row masks put the leftmost pixel in the lowest byte");

} // namespace

const Screen::Palette& Screen::defaultPalette() {
    static const Palette palette = {{
        {0, 0, 0},
        {0, 0, 42},
        {0, 42, 0},
        {0, 42, 42},
        {42, 0, 0},
        {42, 0, 42},
        {42, 21, 0},
        {42, 42, 42},
        {21, 21, 21},
        {21, 21, 63},
        {21, 63, 21},
        {21, 63, 63},
        {63, 21, 21},
        {63, 21, 63},
        {63, 63, 21},
        {63, 63, 63},
    }};
    return palette;
}

Screen::Screen() {
    // The pixels are not known yet; from here on every change of a pixel
    // keeps solidRows_ true, so a reset of a screen already clear is cheap.
    solidRows_.fill(kMixed);
    reset();
}

void Screen::reset() {
    fillRect(0, 0, kWidth - 1, kHeight - 1, 0);
    palette_ = defaultPalette();
    touchAll();
}

// Row by row: a fill of one row stays within what the C library does with
// vector stores, where a fill of the whole screen at once turns into a string
// instruction that takes one step per byte.
void Screen::fillRect(int x1, int y1, int x2, int y2, std::uint8_t colour) {
    const auto width = static_cast<std::size_t>(x2 - x1 + 1);
    const std::uint8_t filled = width == kWidth ? colour : kMixed;
    int firstChanged = y2 + 1, lastChanged = y1 - 1;
    for (int y = y1; y <= y2; ++y) {
        std::uint8_t& solid = solidRows_[static_cast<std::size_t>(y)];
        if (solid == colour) continue;
        std::memset(&pixels_[index(x1, y)], colour, width);
        solid = filled;
        firstChanged = std::min(firstChanged, y);
        lastChanged = y;
    }
    if (firstChanged <= lastChanged) touchCells(x1, firstChanged, x2, lastChanged);
}

void Screen::moveRowsUp(int firstRow, int lastRow, int distance) {
    int firstChanged = lastRow + 1, lastChanged = firstRow - 1;
    for (int y = firstRow; y + distance <= lastRow; ++y) {
        const auto to = static_cast<std::size_t>(y);
        const std::uint8_t from = solidRows_[to + static_cast<std::size_t>(distance)];
        if (from != kMixed && from == solidRows_[to]) continue; // one colour onto the same
        std::memcpy(&pixels_[index(0, y)], &pixels_[index(0, y + distance)], kWidth);
        solidRows_[to] = from;
        firstChanged = std::min(firstChanged, y);
        lastChanged = y;
    }
    if (firstChanged > lastChanged) return;
    // A move by whole rows of cells carries what the cells show along with
    // their pixels; any other move leaves the cells it crosses unknown.
    const bool wholeCells = firstRow % kCellHeight == 0 && (lastRow + 1) % kCellHeight == 0 &&
                            distance % kCellHeight == 0;
    if (!wholeCells) {
        touchCells(0, firstChanged, kWidth - 1, lastChanged);
        return;
    }
    const int firstCellRow = firstRow / kCellHeight;
    const int lastCellRow = lastRow / kCellHeight;
    const int cellDistance = distance / kCellHeight;
    for (int row = firstCellRow; row + cellDistance <= lastCellRow; ++row) {
        std::copy_n(&shadow_[cellIndex(row + cellDistance, 0)], kCellColumns,
                    &shadow_[cellIndex(row, 0)]);
    }
    const int vacated = std::max(firstCellRow, lastCellRow - cellDistance + 1);
    // The end may be one past the last cell row, so the pointers come from data().
    std::fill(shadow_.data() + cellIndex(vacated, 0),
              shadow_.data() + cellIndex(lastCellRow + 1, 0), kUnknownCell);
    markChanged(0, firstChanged, kWidth - 1, lastChanged);
}

void Screen::paintGlyph(int row, int column, const Font& font, std::uint8_t code,
                        std::uint8_t ink) {
    if (&font != shadowFont_) {
        shadow_.fill(kUnknownCell);
        shadowFont_ = &font;
    }
    const std::size_t cell = cellIndex(row - 1, column - 1);
    shadow_[cell] = shadowOf(code, ink);
    const std::uint64_t inkBytes = ink * kEveryByte;
    const int y0 = (row - 1) * kCellHeight;
    std::uint8_t* target = &pixels_[index((column - 1) * kCellWidth, y0)];
    for (std::uint8_t bits : font.glyph(code)) {
        const std::uint64_t pixels = kRowMasks[bits] & inkBytes;
        std::memcpy(target, &pixels, sizeof pixels);
        target += kWidth;
    }
    std::fill_n(&solidRows_[static_cast<std::size_t>(y0)], kCellHeight, kMixed);
    ++generation_;
    cellChanged_[cell] = generation_;
    rowChanged_[static_cast<std::size_t>(row - 1)] = generation_;
}

void Screen::paintCells(int row, int column, const Font& font, std::string_view text,
                        std::uint8_t ink) {
    const std::uint16_t* shadow = &shadow_[cellIndex(row - 1, column - 1)];
    std::size_t i = 0;
    if (&font == shadowFont_) {
        // Most of a print puts back what the cells show: four cells at a
        // time compared with their shadow in one 64-bit word, each code
        // widened to its 16-bit lane beside the ink.
        const std::uint64_t inkLanes = std::uint64_t{shadowOf(0, ink)} * kEveryLane;
        for (; i + 4 <= text.size(); i += 4) {
            std::uint32_t codes;
            std::memcpy(&codes, text.data() + i, sizeof codes);
            std::uint64_t shown;
            std::memcpy(&shown, shadow + i, sizeof shown);
            if (shown == (inkLanes | widenedToLanes(codes))) continue;
            for (std::size_t k = i; k < i + 4; ++k)
                paintCell(row, column + static_cast<int>(k), font,
                          static_cast<std::uint8_t>(text[k]), ink);
        }
    }
    for (; i < text.size(); ++i)
        paintCell(row, column + static_cast<int>(i), font, static_cast<std::uint8_t>(text[i]), ink);
}

void Screen::setPaletteEntry(int index, Rgb6 colour) {
    palette_[static_cast<std::size_t>(index)] = colour;
    ++generation_;
    allChanged_ = generation_;
}

void Screen::touchCells(int x1, int y1, int x2, int y2) {
    const int firstColumn = x1 / kCellWidth, lastColumn = x2 / kCellWidth;
    // Through data(): the end of the last row is one past the array.
    if (x1 == 0 && x2 == kWidth - 1) { // whole rows lie end to end
        std::fill(shadow_.data() + cellIndex(y1 / kCellHeight, 0),
                  shadow_.data() + cellIndex(y2 / kCellHeight + 1, 0), kUnknownCell);
    } else {
        for (int row = y1 / kCellHeight; row <= y2 / kCellHeight; ++row) {
            std::fill(shadow_.data() + cellIndex(row, firstColumn),
                      shadow_.data() + cellIndex(row, lastColumn + 1), kUnknownCell);
        }
    }
    markChanged(x1, y1, x2, y2);
}

void Screen::markChanged(int x1, int y1, int x2, int y2) {
    // A clear of the whole screen changes everything, which needs no record
    // cell by cell.
    if (x1 == 0 && y1 == 0 && x2 == kWidth - 1 && y2 == kHeight - 1) {
        touchAll();
        return;
    }
    ++generation_;
    const int firstColumn = x1 / kCellWidth, lastColumn = x2 / kCellWidth;
    for (int row = y1 / kCellHeight; row <= y2 / kCellHeight; ++row) {
        std::fill(cellChanged_.data() + cellIndex(row, firstColumn),
                  cellChanged_.data() + cellIndex(row, lastColumn + 1), generation_);
        rowChanged_[static_cast<std::size_t>(row)] = generation_;
    }
}

void Screen::touchAll() {
    ++generation_;
    allChanged_ = generation_;
}

ChangedArea Screen::changedSince(std::uint64_t generation) const {
    ChangedArea area;
    if (allChanged_ > generation) {
        area.whole = true;
        area.rects[0] = {0, 0, kWidth - 1, kHeight - 1};
        area.count = 1;
        return area;
    }
    // Cells unchanged between two runs that are not worth a rectangle of
    // their own.
    constexpr int kJoinedGap = 2;
    for (int row = 0; row < kCellRows; ++row) {
        if (rowChanged_[static_cast<std::size_t>(row)] <= generation) continue;
        const std::uint64_t* cells = &cellChanged_[cellIndex(row, 0)];
        int last = kCellColumns - 1;
        while (cells[last] <= generation)
            --last;
        int runs = 0;
        for (int column = 0; column <= last;) {
            if (cells[column] <= generation) {
                ++column;
                continue;
            }
            const int first = column;
            int end = column; // the run's last changed cell
            if (++runs == ChangedArea::kRunsPerRow) {
                end = last;
            } else {
                for (int gap = 0; column <= last && gap <= kJoinedGap; ++column) {
                    if (cells[column] > generation) {
                        end = column;
                        gap = 0;
                    } else {
                        ++gap;
                    }
                }
            }
            column = end + 1;
            area.rects[static_cast<std::size_t>(area.count++)] = {
                first * kCellWidth, row * kCellHeight, (end + 1) * kCellWidth - 1,
                (row + 1) * kCellHeight - 1};
        }
    }
    return area;
}

} // namespace vorb
