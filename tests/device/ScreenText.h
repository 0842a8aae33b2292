// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Reads text back from the screen's pixels: the character whose glyph a cell
// shows, lit pixels taken as ink whatever their colour.
#include "device/Screen.h"
#include "support/ScreenText.h"

#include <cstdint>
#include <string>

namespace vorb::test {

// The character a cell shows, or '?' when it matches no glyph.
inline char cellChar(const Screen& screen, int row, int column) {
    const auto c = charAt(screen, row, column);
    return c ? static_cast<char>(*c) : '?';
}

} // namespace vorb::test
