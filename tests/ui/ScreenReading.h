// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Reading the screen back as text and colours, and running the whole program
// on a key script, for the tests of the screens around the main screen.
#include "device/Font.h"
#include "device/Screen.h"
#include "support/Keys.h"
#include "support/ScreenText.h"
#include "support/Session.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorb::test {

inline bool rowBlank(const Screen& screen, int row) {
    for (int y = (row - 1) * 16; y < row * 16; ++y) {
        for (int x = 0; x < Screen::kWidth; ++x) {
            if (screen.pixel(x, y) != 0) return false;
        }
    }
    return true;
}

// True when every lit pixel of the cells has the colour (blank cells pass).
inline bool cellsInColour(const Screen& screen, int row, int column, int length, int colour) {
    for (int y = (row - 1) * 16; y < row * 16; ++y) {
        for (int x = (column - 1) * 8; x < (column - 1 + length) * 8; ++x) {
            const int p = screen.pixel(x, y);
            if (p != 0 && p != colour) return false;
        }
    }
    return true;
}

// The whole program on the keys, one at a time, in a directory of its own.
// Runs are large (they hold the whole screen), so they live on the heap.
inline std::unique_ptr<ProgramRun> run(const std::vector<KeyEvent>& keys) {
    KeyScript script;
    for (const KeyEvent& key : keys)
        script.push_back({key});
    return std::make_unique<ProgramRun>(std::move(script));
}

} // namespace vorb::test
