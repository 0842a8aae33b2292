// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The graphics viewport (the pixel rectangle all drawing is clipped to) and
// the world window mapped onto it, with y pointing up.
#include <cstdint>

namespace vorb {

class Screen;

struct PixelPoint {
    std::int16_t x = 0, y = 0;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

struct WorldPoint {
    float x = 0, y = 0;
};

class Viewport {
public:
    explicit Viewport(Screen& screen) : screen_(screen) { reset(); }

    // The whole screen and no world window, as after a mode set.
    void reset();

    // Corners in pixels, in either order. A fill or border colour of -1
    // means none; the border lies one pixel outside the viewport.
    void setViewport(int x1, int y1, int x2, int y2, int fillColour, int borderColour);
    void setWorldWindow(float wx1, float wy1, float wx2, float wy2);

    PixelPoint worldToPixel(float wx, float wy) const;
    // The world point that lands on a pixel.
    WorldPoint pixelToWorld(PixelPoint pixel) const;

    bool contains(int x, int y) const { return x >= x1_ && x <= x2_ && y >= y1_ && y <= y2_; }
    PixelPoint centre() const;
    int left() const { return x1_; }
    int top() const { return y1_; }
    int right() const { return x2_; }
    int bottom() const { return y2_; }
    bool worldWindowOn() const { return worldWindowOn_; }
    double scaleX() const { return sx_; }
    double scaleY() const { return sy_; }
    // Rises with every setViewport, so graphics state tied to the old
    // viewport can tell it has gone.
    std::uint32_t viewportChanges() const { return changes_; }

private:
    Screen& screen_;
    int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    bool worldWindowOn_ = false;
    float wx1_ = 0, wy1_ = 0, wx2_ = 0, wy2_ = 0;
    double sx_ = 1.0, sy_ = 1.0;
    std::uint32_t changes_ = 0;
};

// Nearest integer, halves to the even neighbour; throws "Overflow" when the
// result leaves the 16-bit range.
std::int16_t roundToPixel(double v);

} // namespace vorb
