// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "ui/Schematics.h"

#include "base/Pi.h"
#include "base/RuntimeFailure.h"
#include "device/ScreenDevice.h"
#include "ui/Look.h"

#include <initializer_list>
#include <limits>
#include <string_view>

namespace vorb {

namespace {

constexpr float kCoilRadius = 5.0f;
constexpr float kNodeRadius = 2.0f;
constexpr ArcAngles kUpperHalf{0.0f, kPi};
constexpr ArcAngles kLeftHalf{kPi / 2, static_cast<float>(3.0 * kPi / 2.0)};

// Grid coordinates times the scale, in 16 bits like the grid itself.
float gridToWorld(std::int16_t g, std::int16_t scale) {
    const int world = g * scale;
    if (world < std::numeric_limits<std::int16_t>::min() ||
        world > std::numeric_limits<std::int16_t>::max()) {
        throw RuntimeFailure(kOverflow);
    }
    return static_cast<float>(world);
}

GraphicsPoint gridPoint(std::int16_t gx, std::int16_t gy, std::int16_t scale) {
    return GraphicsPoint::absolute(gridToWorld(gx, scale), gridToWorld(gy, scale));
}

// Every macro-drawn symbol starts by putting the pen on its anchor and
// taking up the colour, read from the caller's variable as the macro runs.
void openSymbol(ScreenDevice& device, std::int16_t gx, std::int16_t gy, std::int16_t scale,
                const std::int16_t& colour) {
    device.plotPoint(gridPoint(gx, gy, scale), 0);
    const MacroVariable variables[] = {{"colour", &colour}};
    device.drawMacro("c=colour;", variables);
}

void drawMacros(ScreenDevice& device, std::initializer_list<std::string_view> macros) {
    for (std::string_view macro : macros)
        device.drawMacro(macro);
}

// Three half circles, each centre a step from the last, starting from the
// world cursor; -1 draws them in the foreground colour.
void drawCoilArcs(ScreenDevice& device, GraphicsPoint first, GraphicsPoint step, ArcAngles half) {
    for (GraphicsPoint centre : {first, step, step})
        device.drawArc(centre, kCoilRadius, -1, half);
}

} // namespace

void drawSeriesCapacitor(ScreenDevice& device, std::int16_t gx, std::int16_t gy,
                         const std::int16_t& scale, const std::int16_t& colour) {
    openSymbol(device, gx, gy, scale, colour);
    drawMacros(device, {"bm-2,-7 d14 bm+4,+0 u14", "bm+0,+7 r30", "bm-34,+0 l30"});
}

void drawShuntCapacitor(ScreenDevice& device, std::int16_t gx, std::int16_t gy,
                        const std::int16_t& scale, const std::int16_t& colour) {
    openSymbol(device, gx, gy, scale, colour);
    drawMacros(device, {"bm-8,-2 r16 bm+0,+4 l16", "bm+8,-0 d30", "bm+0,-34 u30"});
}

void drawGround(ScreenDevice& device, std::int16_t gx, std::int16_t gy, const std::int16_t& scale,
                const std::int16_t& colour) {
    openSymbol(device, gx, gy, scale, colour);
    drawMacros(device, {"bm-8,0 r16"});
}

void drawSeriesInductor(ScreenDevice& device, std::int16_t gx, std::int16_t gy,
                        const std::int16_t& scale, const std::int16_t& colour) {
    // The arc centres are measured from the anchor, where the world cursor
    // stays; the last arc leaves the pen on its centre for the right lead.
    openSymbol(device, gx, gy, scale, colour);
    drawMacros(device, {"bm-32,+0 r18"});
    drawCoilArcs(device, GraphicsPoint::offset(-9, 0), GraphicsPoint::offset(9, 0), kUpperHalf);
    drawMacros(device, {"bm+5,+0 r18"});
}

void drawShuntInductor(ScreenDevice& device, std::int16_t gx, std::int16_t gy,
                       const std::int16_t& scale, const std::int16_t& colour) {
    // World y points up: the first centre lies below the anchor and the
    // next two step up the screen.
    openSymbol(device, gx, gy, scale, colour);
    drawMacros(device, {"bm+0,-32 d16", "bm+0,32 d16"});
    drawCoilArcs(device, GraphicsPoint::offset(0, -10), GraphicsPoint::offset(0, 10), kLeftHalf);
}

void drawWire(ScreenDevice& device, std::int16_t gx1, std::int16_t gy1, std::int16_t gx2,
              std::int16_t gy2, const std::int16_t& scale, const std::int16_t& colour) {
    device.setTextColour(colour);
    device.drawLine(gridPoint(gx1, gy1, scale), gridPoint(gx2, gy2, scale), -1);
}

void drawNode(ScreenDevice& device, std::int16_t gx, std::int16_t gy, const std::int16_t& scale,
              const std::int16_t& colour) {
    device.setTextColour(colour);
    device.drawArc(gridPoint(gx, gy, scale), kNodeRadius, -1);
}

namespace {

enum class Symbol {
    shuntCapacitor,
    seriesCapacitor,
    seriesInductor,
    shuntInductor,
    ground,
    wire,
    node
};

// A symbol at its grid point; a wire runs on to its second point.
struct PlacedSymbol {
    Symbol symbol;
    std::int16_t gx, gy;
    std::int16_t toGx = 0, toGy = 0;
};

// Both networks in drawing order.
constexpr PlacedSymbol kSchematics[] = {
    // Lowpass: shunt C1, series Ls, shunt C2.
    {Symbol::shuntCapacitor, 10, 20},
    {Symbol::shuntCapacitor, 14, 20},
    {Symbol::seriesInductor, 12, 22},
    {Symbol::ground, 10, 18},
    {Symbol::ground, 14, 18},
    {Symbol::wire, 9, 22, 10, 22},
    {Symbol::wire, 14, 22, 15, 22},
    {Symbol::node, 10, 22},
    {Symbol::node, 14, 22},
    // Highpass: series C1, shunt Lp, series C2.
    {Symbol::seriesCapacitor, 28, 22},
    {Symbol::seriesCapacitor, 32, 22},
    {Symbol::shuntInductor, 30, 20},
    {Symbol::ground, 30, 18},
    {Symbol::node, 30, 22},
};

void drawPlaced(ScreenDevice& device, const PlacedSymbol& p, const std::int16_t& scale,
                const std::int16_t& colour) {
    switch (p.symbol) {
    case Symbol::shuntCapacitor:
        return drawShuntCapacitor(device, p.gx, p.gy, scale, colour);
    case Symbol::seriesCapacitor:
        return drawSeriesCapacitor(device, p.gx, p.gy, scale, colour);
    case Symbol::seriesInductor:
        return drawSeriesInductor(device, p.gx, p.gy, scale, colour);
    case Symbol::shuntInductor:
        return drawShuntInductor(device, p.gx, p.gy, scale, colour);
    case Symbol::ground:
        return drawGround(device, p.gx, p.gy, scale, colour);
    case Symbol::wire:
        return drawWire(device, p.gx, p.gy, p.toGx, p.toGy, scale, colour);
    case Symbol::node:
        return drawNode(device, p.gx, p.gy, scale, colour);
    }
}

} // namespace

void drawSchematics(ScreenDevice& device) {
    for (const PlacedSymbol& placed : kSchematics)
        drawPlaced(device, placed, look::kGridScale, look::kSchematicColour);
}

} // namespace vorb
