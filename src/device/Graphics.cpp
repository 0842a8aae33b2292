// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "device/Graphics.h"

#include "base/RuntimeFailure.h"
#include "device/Screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vorb {

namespace {

constexpr float kLargestAngle = 6.2831855f;
constexpr float kFourOverPi = 1.2732395f;
constexpr float kHalfRootTwo = 0.70710677f;

int nearest(double v) {
    return static_cast<int>(std::nearbyint(v));
}

std::uint8_t inkFor(int colour, int foreground) {
    if (colour == -1) colour = foreground;
    if (colour < 0 || colour >= Screen::kColours) throw RuntimeFailure(kIllegalFunctionCall);
    return static_cast<std::uint8_t>(colour);
}

void checkAngle(float angle) {
    if (!(std::fabs(angle) <= kLargestAngle)) throw RuntimeFailure(kIllegalFunctionCall);
}

// The eight pixels of one step of the circle, as multiples of the step's
// (x, y), and where each lies along the circle: counter-clockwise on the
// screen from 3 o'clock, in octant lengths plus or minus x.
struct OctantPixel {
    int dxOfX, dxOfY, dyOfX, dyOfY;
    int octants, sign;
};
constexpr OctantPixel kOctantPixels[] = {
    {0, 1, -1, 0, 0, +1},  // (cx + y, cy - x)
    {1, 0, 0, -1, 2, -1},  // (cx + x, cy - y)
    {-1, 0, 0, -1, 2, +1}, // (cx - x, cy - y)
    {0, -1, -1, 0, 4, -1}, // (cx - y, cy - x)
    {0, -1, 1, 0, 4, +1},  // (cx - y, cy + x)
    {-1, 0, 0, 1, 6, -1},  // (cx - x, cy + y)
    {1, 0, 0, 1, 6, +1},   // (cx + x, cy + y)
    {0, 1, 1, 0, 8, -1},   // (cx + y, cy + x)
};

// Where an angle falls along the circle, in the same units as the pixels:
// the octant's start or end, corrected by the sine or cosine of the angle.
// Negative angles count as their size.
int arcPosition(float angle, int R, int L) {
    struct Octant {
        int octants, sign;
        bool cosine;
    };
    static constexpr Octant kOctants[] = {{0, +1, false}, {2, -1, true},  {2, +1, true},
                                          {4, -1, false}, {4, +1, false}, {6, -1, true},
                                          {6, +1, true},  {8, -1, false}, {8, +1, false}};
    const double a = std::fabs(static_cast<double>(angle));
    const int k = std::clamp(static_cast<int>(a * static_cast<double>(kFourOverPi)), 0, 8);
    const Octant& o = kOctants[k];
    const double s = o.cosine ? std::fabs(std::cos(a)) : std::fabs(std::sin(a));
    return nearest(o.octants * L + o.sign * s * R);
}

// The stretch of positions an arc covers; it may run through 3 o'clock.
struct ArcSpan {
    int from, to;
    bool contains(int p) const { return from <= to ? p >= from && p <= to : p <= to || p >= from; }
};

} // namespace

void Graphics::reset() {
    drawingColour_ = 15;
    moveToViewportCentre();
}

void Graphics::moveToViewportCentre() {
    pen_ = viewport_.centre();
    worldCursor_ = viewport_.pixelToWorld(pen_);
    blankPending_ = false;
}

void Graphics::plotPoint(GraphicsPoint point, int colour, int foreground) {
    const std::uint8_t ink = inkFor(colour, foreground);
    const PixelPoint p = evaluate(point);
    drawingColour_ = ink;
    plot(p.x, p.y, ink);
}

void Graphics::drawLine(GraphicsPoint from, GraphicsPoint to, int colour, int foreground) {
    const std::uint8_t ink = inkFor(colour, foreground);
    const PixelPoint a = evaluate(from);
    const PixelPoint b = evaluate(to);
    drawingColour_ = ink;
    rasterLine(a, b, ink);
}

void Graphics::drawArc(GraphicsPoint centre, float radius, int colour, int foreground,
                       std::optional<ArcAngles> angles) {
    const std::uint8_t ink = inkFor(colour, foreground);
    if (!(radius >= 0)) throw RuntimeFailure(kIllegalFunctionCall);
    if (angles) {
        checkAngle(angles->start);
        checkAngle(angles->end);
    }
    const PixelPoint c = evaluate(centre);
    drawingColour_ = ink;

    const int R = roundToPixel(static_cast<double>(radius) * viewport_.scaleX());
    const int L = nearest(R * static_cast<double>(kHalfRootTwo));
    std::optional<ArcSpan> span;
    if (angles) span = ArcSpan{arcPosition(angles->start, R, L), arcPosition(angles->end, R, L)};

    // Midpoint circle over one octant; each step gives eight pixels.
    int x = 0, y = R, d = 1 - R;
    for (;;) {
        for (const OctantPixel& o : kOctantPixels) {
            if (span && !span->contains(o.octants * L + o.sign * x)) continue;
            plot(c.x + o.dxOfX * x + o.dxOfY * y, c.y + o.dyOfX * x + o.dyOfY * y, ink);
        }
        if (x >= y) break;
        if (d >= 0) {
            d += 2 - 2 * y;
            --y;
        }
        d += 2 * x + 3;
        ++x;
    }
}

void Graphics::drawMacro(std::string_view text, MacroVariables variables) {
    MacroReader reader(text, variables);
    while (const std::optional<MacroCommand> command = reader.next())
        run(*command);
}

PixelPoint Graphics::evaluate(GraphicsPoint point) {
    if (point.relative) {
        worldCursor_.x += point.x;
        worldCursor_.y += point.y;
    } else {
        worldCursor_ = {point.x, point.y};
    }
    pen_ = viewport_.worldToPixel(worldCursor_.x, worldCursor_.y);
    return pen_;
}

void Graphics::plot(int x, int y, std::uint8_t colour) {
    if (viewport_.contains(x, y)) screen_.setPixel(x, y, colour);
}

void Graphics::rasterLine(PixelPoint from, PixelPoint to, std::uint8_t colour) {
    // Bresenham; the program's own lines are all horizontal or vertical, for
    // which this covers every pixel between the ends, both included.
    int x = from.x, y = from.y;
    const int dx = std::abs(to.x - x), dy = -std::abs(to.y - y);
    const int stepX = x < to.x ? 1 : -1, stepY = y < to.y ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        plot(x, y, colour);
        if (x == to.x && y == to.y) return;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y += stepY;
        }
    }
}

void Graphics::run(const MacroCommand& command) {
    if (const auto* by = std::get_if<MacroMoveBy>(&command)) {
        movePen(pen_.x + by->dx, pen_.y + by->dy);
    } else if (const auto* to = std::get_if<MacroMoveTo>(&command)) {
        movePen(to->x, to->y);
    } else if (std::holds_alternative<MacroBlank>(command)) {
        blankPending_ = true;
        blankViewport_ = viewport_.viewportChanges();
    } else {
        const int colour = std::get<MacroColour>(command).colour;
        if (colour < 0 || colour >= Screen::kColours) throw RuntimeFailure(kIllegalFunctionCall);
        drawingColour_ = static_cast<std::uint8_t>(colour);
    }
}

void Graphics::movePen(int x, int y) {
    const PixelPoint to{roundToPixel(x), roundToPixel(y)};
    if (!blankPending()) rasterLine(pen_, to, drawingColour_);
    pen_ = to;
    blankPending_ = false;
}

bool Graphics::blankPending() const {
    return blankPending_ && blankViewport_ == viewport_.viewportChanges();
}

} // namespace vorb
