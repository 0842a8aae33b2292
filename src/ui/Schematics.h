// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The two circuit drawings of the main screen, made of symbols placed on a
// grid. Every symbol takes its grid point, then the scale (pixels per grid
// unit) and the colour by reference.
#include <cstdint>

namespace vorb {

class ScreenDevice;

// Draws both networks at the look's grid scale and in its schematic colour.
void drawSchematics(ScreenDevice& device);

// Capacitor across the line, with a lead on each side.
void drawSeriesCapacitor(ScreenDevice& device, std::int16_t gx, std::int16_t gy,
                         const std::int16_t& scale, const std::int16_t& colour);
// Capacitor standing upright, with a lead above and below.
void drawShuntCapacitor(ScreenDevice& device, std::int16_t gx, std::int16_t gy,
                        const std::int16_t& scale, const std::int16_t& colour);
void drawGround(ScreenDevice& device, std::int16_t gx, std::int16_t gy, const std::int16_t& scale,
                const std::int16_t& colour);
// Coil of three half circles along the line, with a lead on each side.
void drawSeriesInductor(ScreenDevice& device, std::int16_t gx, std::int16_t gy,
                        const std::int16_t& scale, const std::int16_t& colour);
// Coil of three half circles standing upright, with a lead above and below.
void drawShuntInductor(ScreenDevice& device, std::int16_t gx, std::int16_t gy,
                       const std::int16_t& scale, const std::int16_t& colour);
void drawWire(ScreenDevice& device, std::int16_t gx1, std::int16_t gy1, std::int16_t gx2,
              std::int16_t gy2, const std::int16_t& scale, const std::int16_t& colour);
// Small junction ring.
void drawNode(ScreenDevice& device, std::int16_t gx, std::int16_t gy, const std::int16_t& scale,
              const std::int16_t& colour);

} // namespace vorb
