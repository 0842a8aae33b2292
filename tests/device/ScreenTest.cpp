// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The screen's fast paths against a plain reference: cells painted a pixel at
// a time from the font's bits, every fill and move done on every pixel, no
// cell ever skipped. Any sequence of operations must leave the same pixels,
// and the changed area must hold every pixel that changed.
#include "device/Screen.h"

#include "device/Font.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace vorb {
namespace {

class ReferenceScreen {
public:
    ReferenceScreen() : pixels_(Screen::kWidth * Screen::kHeight, 0) {}

    std::uint8_t& at(int x, int y) {
        return pixels_[static_cast<std::size_t>(y * Screen::kWidth + x)];
    }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    void fill(int x1, int y1, int x2, int y2, std::uint8_t c) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                at(x, y) = c;
    }
    void moveUp(int first, int last, int distance) {
        for (int y = first; y + distance <= last; ++y)
            for (int x = 0; x < Screen::kWidth; ++x)
                at(x, y) = at(x, y + distance);
    }
    void paint(int row, int column, std::uint8_t code, std::uint8_t ink) {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x)
                at((column - 1) * 8 + x, (row - 1) * 16 + y) =
                    Font::vga().pixelSet(code, x, y) ? ink : 0;
    }

private:
    std::vector<std::uint8_t> pixels_;
};

std::vector<std::uint8_t> pixelsOf(const Screen& screen) {
    return {screen.pixels(), screen.pixels() + Screen::kWidth * Screen::kHeight};
}

// Few codes, inks and places, so that repeats (which the screen skips) and
// paints over fills and moves are common.
class RandomOperations {
public:
    explicit RandomOperations(unsigned seed) : random_(seed) {}

    void applyOne(Screen& screen, ReferenceScreen& reference) {
        const int kind = pick(0, 12);
        if (kind == 12) {
            screen.reset();
            reference.fill(0, 0, Screen::kWidth - 1, Screen::kHeight - 1, 0);
        } else if (kind >= 10) {
            // A run of cells, as the console prints: long enough for whole
            // four-cell blocks and a tail, over cells painted one by one.
            const int row = pick(1, 4), column = pick(1, 6);
            std::string text(static_cast<std::size_t>(pick(1, 11)), ' ');
            for (char& c : text)
                c = "A  _\xDB\xB0"[pick(0, 5)];
            const auto ink = static_cast<std::uint8_t>(pick(0, 2) * 7);
            screen.paintCells(row, column, Font::vga(), text, ink);
            for (std::size_t i = 0; i < text.size(); ++i)
                reference.paint(row, column + static_cast<int>(i),
                                static_cast<std::uint8_t>(text[i]), ink);
        } else if (kind <= 5) {
            const int row = pick(1, 4), column = pick(1, 6);
            const auto code = static_cast<std::uint8_t>("A  _\xDB\xB0"[pick(0, 5)]);
            const auto ink = static_cast<std::uint8_t>(pick(0, 2) * 7);
            screen.paintCell(row, column, Font::vga(), code, ink);
            reference.paint(row, column, code, ink);
        } else if (kind == 6) {
            // Now and then the whole width or the whole screen, as a clear
            // does.
            const int shape = pick(0, 7);
            int x1 = pick(0, 60), y1 = pick(0, 70);
            int x2 = pick(x1, x1 + 8) == x1 ? 639 : pick(x1, 70), y2 = pick(y1, 75);
            if (shape <= 1) x1 = 0, x2 = 639;
            if (shape == 0) y1 = 0, y2 = 479;
            const auto c = static_cast<std::uint8_t>(pick(0, 2) * 7);
            screen.fillRect(x1, y1, x2, y2, c);
            reference.fill(x1, y1, x2, y2, c);
        } else if (kind == 7) {
            const int x = pick(0, 50), y = pick(0, 70);
            const auto c = static_cast<std::uint8_t>(pick(0, 15));
            screen.setPixel(x, y, c);
            reference.at(x, y) = c;
        } else {
            // Scrolls by whole rows of cells, as the text window does (now
            // and then down to the screen's last row), and by odd amounts.
            const bool cells = kind == 8;
            const int first = cells ? 16 * pick(0, 2) : pick(0, 40);
            const int last = cells ? (pick(0, 3) == 0 ? Screen::kHeight - 1 : 16 * pick(3, 5) - 1)
                                   : pick(first + 1, 79);
            const int distance = cells ? 16 * pick(1, 2) : pick(1, 20);
            screen.moveRowsUp(first, last, distance);
            reference.moveUp(first, last, distance);
        }
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    std::mt19937 random_;
};

TEST(ScreenTest, AnySequenceOfOperationsLeavesThePixelsOfThePlainReference) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        Screen screen;
        ReferenceScreen reference;
        RandomOperations operations(seed);
        for (int step = 0; step < 300; ++step) {
            operations.applyOne(screen, reference);
            ASSERT_EQ(pixelsOf(screen), reference.pixels()) << "seed " << seed << " step " << step;
        }
    }
}

TEST(ScreenTest, TheChangedAreaHoldsEveryChangedPixel) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        Screen screen;
        ReferenceScreen reference;
        RandomOperations operations(seed);
        std::vector<std::uint8_t> shown = pixelsOf(screen);
        std::uint64_t shownGeneration = screen.generation();
        for (int step = 0; step < 200; ++step) {
            operations.applyOne(screen, reference);
            if (step % 3 != 0) continue; // a presenter that skips some frames
            const ChangedArea area = screen.changedSince(shownGeneration);
            const std::vector<std::uint8_t> now = pixelsOf(screen);
            for (int y = 0; y < Screen::kHeight; ++y) {
                for (int x = 0; x < Screen::kWidth; ++x) {
                    const std::size_t i = static_cast<std::size_t>(y * Screen::kWidth + x);
                    if (now[i] == shown[i]) continue;
                    const bool inside =
                        std::any_of(area.begin(), area.end(), [&](const PixelRect& r) {
                            return x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2;
                        });
                    ASSERT_TRUE(inside) << "pixel " << x << "," << y << " seed " << seed;
                }
            }
            shown = now;
            shownGeneration = screen.generation();
        }
    }
}

TEST(ScreenTest, RepaintingWhatACellShowsChangesNothingAndAPaletteChangeIsEverything) {
    Screen screen;
    screen.paintCell(3, 5, Font::vga(), 'A', 7);
    const std::uint64_t painted = screen.generation();
    screen.paintCell(3, 5, Font::vga(), 'A', 7);
    EXPECT_EQ(screen.generation(), painted);
    EXPECT_EQ(screen.changedSince(painted).count, 0);

    screen.paintCell(3, 5, Font::vga(), 'B', 7);
    const ChangedArea one = screen.changedSince(painted);
    ASSERT_EQ(one.count, 1);
    EXPECT_EQ(one.rects[0], (PixelRect{32, 32, 39, 47}));
    EXPECT_FALSE(one.whole);

    // Changes far apart in a row are sent apart.
    screen.paintCell(3, 60, Font::vga(), 'C', 7);
    screen.paintCell(3, 61, Font::vga(), 'D', 7);
    const ChangedArea two = screen.changedSince(painted);
    ASSERT_EQ(two.count, 2);
    EXPECT_EQ(two.rects[1], (PixelRect{59 * 8, 32, 61 * 8 - 1, 47}));

    const std::uint64_t before = screen.generation();
    screen.setPaletteEntry(2, {1, 2, 3});
    EXPECT_TRUE(screen.changedSince(before).whole);
}

} // namespace
} // namespace vorb
