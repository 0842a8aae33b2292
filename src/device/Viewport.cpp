// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "device/Viewport.h"

#include "base/RuntimeFailure.h"
#include "device/Screen.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace vorb {

namespace {

// Accepts -1, meaning no colour, and the palette indices 0 to 15.
void checkColour(int colour) {
    if (colour < -1 || colour >= Screen::kColours) throw RuntimeFailure(kIllegalFunctionCall);
}

} // namespace

std::int16_t roundToPixel(double v) {
    const double n = std::nearbyint(v);
    // The test is negated so that a NaN, which fails both comparisons, throws as well. Rounding
    // comes first: 32767.4 passes as 32767, while 32767.5 becomes 32768 and overflows.
    if (!(n >= std::numeric_limits<std::int16_t>::min() &&
          n <= std::numeric_limits<std::int16_t>::max())) {
        throw RuntimeFailure(kOverflow);
    }
    return static_cast<std::int16_t>(n);
}

// Leaves changes_ alone, so viewportChanges() does not report a reset.
void Viewport::reset() {
    x1_ = 0;
    y1_ = 0;
    x2_ = Screen::kWidth - 1;
    y2_ = Screen::kHeight - 1;
    worldWindowOn_ = false;
    wx1_ = wy1_ = wx2_ = wy2_ = 0;
    sx_ = sy_ = 1.0;
}

void Viewport::setViewport(int x1, int y1, int x2, int y2, int fillColour, int borderColour) {
    // A corner beyond 16 bits overflows before it is found off the screen.
    for (int corner : {x1, y1, x2, y2})
        roundToPixel(corner);
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // Equal corners are refused, so x2_ - x1_ and y2_ - y1_ stay at least 1 and the world scales
    // derived from them cannot start from a zero extent. All checks precede the assignments, so a
    // refused call leaves the old viewport and the pixels as they were.
    if (x1 == x2 || y1 == y2 || x1 < 0 || y1 < 0 || x2 >= Screen::kWidth || y2 >= Screen::kHeight) {
        throw RuntimeFailure(kIllegalFunctionCall);
    }
    checkColour(fillColour);
    checkColour(borderColour);
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    if (fillColour >= 0) {
        screen_.fillRect(x1, y1, x2, y2, static_cast<std::uint8_t>(fillColour));
    }
    if (borderColour >= 0) {
        const auto c = static_cast<std::uint8_t>(borderColour);
        const int bx1 = x1 - 1, by1 = y1 - 1, bx2 = x2 + 1, by2 = y2 + 1;
        // Each side as a line of pixels, cut to the screen.
        auto line = [&](int lx1, int ly1, int lx2, int ly2) {
            lx1 = std::max(lx1, 0);
            ly1 = std::max(ly1, 0);
            lx2 = std::min(lx2, Screen::kWidth - 1);
            ly2 = std::min(ly2, Screen::kHeight - 1);
            // A side wholly off the screen ends up with its corners reversed and is skipped: with
            // y1 = 0 the top side has ly1 raised to 0 while ly2 stays -1.
            if (lx1 <= lx2 && ly1 <= ly2) screen_.fillRect(lx1, ly1, lx2, ly2, c);
        };
        line(bx1, by1, bx2, by1);
        line(bx1, by2, bx2, by2);
        line(bx1, by1, bx1, by2);
        line(bx2, by1, bx2, by2);
    }
    ++changes_;
    // The scales depend on the pixel extents, so the same world corners are applied again to the
    // new rectangle.
    if (worldWindowOn_) setWorldWindow(wx1_, wy1_, wx2_, wy2_);
}

void Viewport::setWorldWindow(float wx1, float wy1, float wx2, float wy2) {
    if (wx1 > wx2) std::swap(wx1, wx2);
    if (wy1 > wy2) std::swap(wy1, wy2);
    // Written so that a corner that is not a number fails too.
    if (!(wx1 < wx2) || !(wy1 < wy2)) throw RuntimeFailure(kIllegalFunctionCall);
    wx1_ = wx1;
    wy1_ = wy1;
    wx2_ = wx2;
    wy2_ = wy2;
    // Widening to double first keeps the difference of two huge floats from overflowing. A world
    // width of 10 across columns 0 to 639 gives 63.9 pixels per unit.
    sx_ = static_cast<double>(x2_ - x1_) / (static_cast<double>(wx2) - static_cast<double>(wx1));
    sy_ = static_cast<double>(y2_ - y1_) / (static_cast<double>(wy2) - static_cast<double>(wy1));
    worldWindowOn_ = true;
}

PixelPoint Viewport::worldToPixel(float wx, float wy) const {
    if (!worldWindowOn_) {
        // Without a world window, points are pixels counted from the
        // viewport's corner.
        return {roundToPixel(x1_ + static_cast<double>(wx)),
                roundToPixel(y1_ + static_cast<double>(wy))};
    }
    // The offset is rounded before the corner is added, so ties depend on the offset alone: with
    // x1_ = 1, an offset of 2.5 gives pixel 3, not 4. Measuring y down from wy2_ puts the largest
    // world y on the top row.
    return {roundToPixel(x1_ + std::nearbyint((static_cast<double>(wx) - wx1_) * sx_)),
            roundToPixel(y1_ + std::nearbyint((static_cast<double>(wy2_) - wy) * sy_))};
}

WorldPoint Viewport::pixelToWorld(PixelPoint pixel) const {
    const int column = pixel.x - x1_;
    const int row = pixel.y - y1_;
    if (!worldWindowOn_) return {static_cast<float>(column), static_cast<float>(row)};
    return {static_cast<float>(wx1_ + column / sx_), static_cast<float>(wy2_ - row / sy_)};
}

PixelPoint Viewport::centre() const {
    // The centre of an even-sized rectangle is the pixel right and below of it.
    return {static_cast<std::int16_t>((x1_ + x2_ + 1) / 2),
            static_cast<std::int16_t>((y1_ + y2_ + 1) / 2)};
}

} // namespace vorb
