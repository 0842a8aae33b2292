// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Points, lines, circles and arcs in world coordinates, and drawing macros
// in screen pixels, all clipped to the viewport.
#include "device/GraphicsMacro.h"
#include "device/Viewport.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace vorb {

class Screen;

// A point handed to a graphics operation: the world point (x, y), or with
// relative set, that far from the world cursor.
struct GraphicsPoint {
    float x = 0, y = 0;
    bool relative = false;

    static constexpr GraphicsPoint absolute(float x, float y) { return {x, y, false}; }
    static constexpr GraphicsPoint offset(float dx, float dy) { return {dx, dy, true}; }
};

// Counted counter-clockwise from 3 o'clock, in radians.
struct ArcAngles {
    float start = 0, end = 0;
};

class Graphics {
public:
    Graphics(Screen& screen, Viewport& viewport) : screen_(screen), viewport_(viewport) { reset(); }

    // As after a mode set: cursor and pen at the viewport centre.
    void reset();
    // What a clear of the viewport or the screen does to the graphics cursor.
    void moveToViewportCentre();

    // A colour of -1 stands for foreground, the console's text colour.
    void plotPoint(GraphicsPoint point, int colour, int foreground);
    void drawLine(GraphicsPoint from, GraphicsPoint to, int colour, int foreground);
    // Without angles, a full circle. The radius is in world x units.
    void drawArc(GraphicsPoint centre, float radius, int colour, int foreground,
                 std::optional<ArcAngles> angles = std::nullopt);
    // Runs a macro from the pen; it moves the pen only, never the world cursor.
    void drawMacro(std::string_view text, MacroVariables variables = {});

    WorldPoint worldCursor() const { return worldCursor_; }
    PixelPoint pen() const { return pen_; }
    int drawingColour() const { return drawingColour_; }

private:
    PixelPoint evaluate(GraphicsPoint point);
    void plot(int x, int y, std::uint8_t colour);
    void rasterLine(PixelPoint from, PixelPoint to, std::uint8_t colour);
    void run(const MacroCommand& command);
    void movePen(int x, int y);
    bool blankPending() const;

    Screen& screen_;
    Viewport& viewport_;
    WorldPoint worldCursor_{};
    PixelPoint pen_{};
    std::uint8_t drawingColour_ = 15;
    bool blankPending_ = false;
    // The viewport a pending blank prefix was set under; a new one drops it.
    std::uint32_t blankViewport_ = 0;
};

} // namespace vorb
