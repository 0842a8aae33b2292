// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The program's icon, the same picture the desktop shows for it, compiled in
// as a PNG and given to the window.
#include <SDL.h>
#include <cstdint>
#include <vector>

namespace vorb {

struct IconPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // row by row, four bytes a pixel
};

// The compiled-in icon, decoded; empty (0 x 0) if it cannot be, which the
// build's own file never is.
IconPixels windowIconPixels();

// Sets the icon on the window; a window without one is no fault.
void setWindowIcon(SDL_Window* window);

} // namespace vorb
