#include "device/Screen.h"

#include <algorithm>
#include <cstring>

namespace vorb {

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
    reset();
}

void Screen::reset() {
    pixels_.fill(0);
    palette_ = defaultPalette();
    ++generation_;
}

void Screen::setPixel(int x, int y, std::uint8_t colour) {
    pixels_[index(x, y)] = colour;
    ++generation_;
}

void Screen::fillRect(int x1, int y1, int x2, int y2, std::uint8_t colour) {
    for (int y = y1; y <= y2; ++y) {
        std::uint8_t* row = &pixels_[index(x1, y)];
        std::fill(row, row + (x2 - x1 + 1), colour);
    }
    ++generation_;
}

void Screen::moveRowsUp(int firstRow, int lastRow, int distance) {
    if (lastRow - firstRow + 1 > distance) {
        std::memmove(&pixels_[index(0, firstRow)], &pixels_[index(0, firstRow + distance)],
                     static_cast<std::size_t>(lastRow - firstRow + 1 - distance) * kWidth);
    }
    ++generation_;
}

void Screen::setPaletteEntry(int index, Rgb6 colour) {
    palette_[static_cast<std::size_t>(index)] = colour;
    ++generation_;
}

} // namespace vorb
