// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Helpers for tests that look at drawn pixels.
#include "base/RuntimeFailure.h"
#include "device/ScreenDevice.h"
#include "support/ScriptedPlatform.h"

#include <gtest/gtest.h>
#include <set>
#include <utility>
#include <vector>

namespace vorb::test {

using Pixel = std::pair<int, int>; // column, row
using PixelSet = std::set<Pixel>;

// Every pixel that is not background.
inline PixelSet litPixels(const Screen& screen) {
    PixelSet lit;
    for (int y = 0; y < Screen::kHeight; ++y)
        for (int x = 0; x < Screen::kWidth; ++x)
            if (screen.pixel(x, y) != 0) lit.insert({x, y});
    return lit;
}

inline PixelSet pixelsOfColour(const Screen& screen, int colour, int x1, int y1, int x2, int y2) {
    PixelSet found;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (screen.pixel(x, y) == colour) found.insert({x, y});
    return found;
}

inline PixelSet shifted(const std::vector<Pixel>& offsets, int cx, int cy) {
    PixelSet pixels;
    for (auto [dx, dy] : offsets)
        pixels.insert({cx + dx, cy + dy});
    return pixels;
}

inline void add(PixelSet& to, const PixelSet& more) {
    to.insert(more.begin(), more.end());
}

inline PixelSet rowRun(int row, int fromColumn, int toColumn) {
    PixelSet run;
    for (int x = fromColumn; x <= toColumn; ++x)
        run.insert({x, row});
    return run;
}

inline PixelSet columnRun(int column, int fromRow, int toRow) {
    PixelSet run;
    for (int y = fromRow; y <= toRow; ++y)
        run.insert({column, y});
    return run;
}

// The three shapes the schematics are drawn with, as offsets from the centre
// pixel with rows growing downwards.
inline const std::vector<Pixel> kUpperHalfRadius5 = {
    {5, 0},   {5, -1},  {5, -2},  {4, -3},  {3, -4},  {2, -5},  {1, -5}, {0, -5},
    {-1, -5}, {-2, -5}, {-3, -4}, {-4, -3}, {-5, -2}, {-5, -1}, {-5, 0}};
inline const std::vector<Pixel> kLeftHalfRadius5 = {
    {0, -5}, {-1, -5}, {-2, -5}, {-3, -4}, {-4, -3}, {-5, -2}, {-5, -1}, {-5, 0},
    {-5, 1}, {-5, 2},  {-4, 3},  {-3, 4},  {-2, 5},  {-1, 5},  {0, 5}};
inline const std::vector<Pixel> kRingRadius2 = {{2, 0}, {-2, 0}, {0, 2},  {0, -2},
                                                {1, 2}, {1, -2}, {-1, 2}, {-1, -2},
                                                {2, 1}, {2, -1}, {-2, 1}, {-2, -1}};

// A device set up as the program does it: whole-screen viewport, world window
// over the screen with y up, screen cleared.
class ProgramDevice {
public:
    ProgramDevice() {
        device.setScreenMode();
        device.setViewport(0, 0, 639, 479, 7, 15);
        device.setWorldWindow(0, 0, 639, 479);
        device.clearScreen(ClearMode::screen);
    }

    ScriptedPlatform platform;
    ScreenDevice device{platform};
};

} // namespace vorb::test
